#include "MainWindow.h"

#include "entry/EntryDialog.h"
#include "model/FileAccess.h"
#include "platform/StartupTrace.h"
#include "print/PageHeaderOptions.h"
#include "print/PrintConfirmation.h"

namespace vrk {

void CreateApplicationWindows()
{
    Services().Beep = [] { Ui().Beep(); };
    frmMain = new TfrmMain;
    StartupStep("main window built");
    frmVrkWork = new TfrmVrkWork(frmMain);
    StartupStep("entry dialog built");
    frmPrint = new TfrmPrint(frmMain);
    StartupStep("print dialog built");
    frmVrkOption = new TfrmVrkOption(frmMain);
    StartupStep("option dialog built");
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
