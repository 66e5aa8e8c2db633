#include "Vrku.h"

#include "entry/VrkWork.h"
#include "model/FileAccess.h"
#include "print/VrkOption.h"
#include "print/VrkPrint.h"

namespace vrk {

void CreateApplicationWindows()
{
    Services().Beep = [] { Ui().Beep(); };
    frmMain = new TfrmMain;
    frmVrkWork = new TfrmVrkWork(frmMain);
    frmPrint = new TfrmPrint(frmMain);
    frmVrkOption = new TfrmVrkOption(frmMain);
}

void DestroyApplicationWindows()
{
    delete frmMain; // the dialogs go with it
    frmMain = nullptr;
    frmVrkWork = nullptr;
    frmPrint = nullptr;
    frmVrkOption = nullptr;
}

} // namespace vrk
