#include "app/Vrku.h"

namespace vrk {

void TfrmMain::Content1Click() {}
void TfrmMain::About1Click() {}

} // namespace vrk
