#include "MainWindow.h"

#include "entry/EntryDialog.h"
#include "model/FileAccess.h"
#include "platform/StartupTrace.h"
#include "print/PageHeaderOptions.h"
#include "print/PrintConfirmation.h"

namespace vrk {

void CreateMainWindow()
{
    Services().Beep = [] { Ui().Beep(); };
    frmMain = new TfrmMain;
    StartupStep("main window built");
}

void MakeDialogs()
{
    if (!frmMain)
        return;
    if (!frmVrkWork)
        frmVrkWork = new TfrmVrkWork(frmMain);
    if (!frmPrint)
        frmPrint = new TfrmPrint(frmMain);
    if (!frmVrkOption)
        frmVrkOption = new TfrmVrkOption(frmMain);
}

void CreateApplicationWindows()
{
    CreateMainWindow();
    MakeDialogs();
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
