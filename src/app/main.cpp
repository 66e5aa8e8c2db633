#include "app/CommandLine.h"
#include "app/Recovery.h"
#include "app/Vrku.h"
#include "platform/Application.h"

int main(int argc, char** argv)
{
    if (vrk::IsCommandLineRun(argc, argv))
        return vrk::RunCommandLine(argc, argv);
    vrk::TApplication app(argc, argv);
    vrk::CreateApplicationWindows();
    vrk::frmMain->show();
    vrk::StartRecovery();
    const int result = vrk::TApplication::exec();
    vrk::StopRecovery();
    vrk::DestroyApplicationWindows();
    return result;
}
