#include "app/Vrku.h"
#include "platform/Application.h"

int main(int argc, char** argv)
{
    vrk::TApplication app(argc, argv);
    vrk::CreateApplicationWindows();
    vrk::frmMain->show();
    const int result = vrk::TApplication::exec();
    vrk::DestroyApplicationWindows();
    return result;
}
