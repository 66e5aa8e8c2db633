#include "app/Vrku.h"

namespace vrk {

void TfrmMain::spbOptionClick() {}
void TfrmMain::spbFontClick() {}

} // namespace vrk
