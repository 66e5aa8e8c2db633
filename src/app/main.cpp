#include "app/CommandLine.h"
#include "app/CommandLineDocuments.h"
#include "app/MainWindow.h"
#include "app/MemoryReuse.h"
#include "app/ProgramIcon.h"
#include "app/Recovery.h"
#include "platform/Application.h"

int main(int argc, char** argv)
{
    vrk::KeepFreedMemory();
    if (vrk::IsCommandLineRun(argc, argv))
        return vrk::RunCommandLine(argc, argv);
    vrk::TApplication app(argc, argv);
    vrk::SetProgramIcon();
    vrk::CreateApplicationWindows();
    vrk::frmMain->show();
    vrk::StartRecovery();
    vrk::OpenCommandLineDocuments(vrk::TApplication::arguments().mid(1));
    const int result = vrk::TApplication::exec();
    vrk::StopRecovery();
    vrk::DestroyApplicationWindows();
    return result;
}
