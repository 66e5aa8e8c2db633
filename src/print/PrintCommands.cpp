#include "app/Vrku.h"

namespace vrk {

void TfrmMain::spbPrintClick() {}
void TfrmMain::spbPrintSetupClick() {}
void TfrmMain::CalcLayout() {}
void TfrmMain::PrintReport() {}

} // namespace vrk
