#include "MainWindow.h"

#include "entry/EntryDialog.h"
#include "model/FileAccess.h"
#include "print/PageHeaderOptions.h"
#include "print/PrintConfirmation.h"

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
