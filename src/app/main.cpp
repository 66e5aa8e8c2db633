#include "app/CommandLine.h"
#include "app/CommandLineDocuments.h"
#include "app/MainWindow.h"
#include "app/MemoryReuse.h"
#include "app/ProgramIcon.h"
#include "app/Recovery.h"
#include "platform/Application.h"
#include "platform/StartupTrace.h"

int main(int argc, char** argv)
{
    vrk::StartStartupTrace();
    vrk::KeepFreedMemory();
    if (vrk::IsCommandLineRun(argc, argv))
        return vrk::RunCommandLine(argc, argv);
    // The menu bar stays in the window, as the program is laid out; a desktop
    // with a global menu would otherwise be asked for one over D-Bus at start.
    vrk::TApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    vrk::TApplication app(argc, argv);
    vrk::CreateMainWindow();
    vrk::TraceFirstPaint(vrk::frmMain);
    vrk::frmMain->show();
    vrk::StartupStep("main window shown");
    vrk::SetProgramIconAfterFirstPaint(vrk::frmMain);
    vrk::StartRecovery();
    vrk::StartupStep("recovery session open");
    vrk::OpenCommandLineDocuments(vrk::TApplication::arguments().mid(1));
    vrk::StartupStep("event loop");
    const int result = vrk::TApplication::exec();
    vrk::StopRecovery();
    vrk::DestroyApplicationWindows();
    return result;
}
