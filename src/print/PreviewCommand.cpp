#include "app/Vrku.h"

namespace vrk {

void TfrmMain::spbPreviewClick() {}

} // namespace vrk
