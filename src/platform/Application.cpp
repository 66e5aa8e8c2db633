#include "platform/Application.h"

#include "platform/FontFaces.h"
#include "platform/StartupTrace.h"
#include "platform/UiServices.h"

#include <new>

namespace vrk {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    StartupStep("Qt application built");
    setApplicationName(kAppTitle);
    RegisterStandInFaces();
    StartupStep("print faces registered");
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
}

bool TApplication::DeliverGuarded(const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (...) {
        ReportException(std::current_exception());
    }
    return false;
}

void ReportException(std::exception_ptr error)
{
    if (!error)
        return;
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        text = kOutOfMemoryText;
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = kUnknownErrorText;
    }
    // The report itself must not throw back into the event loop.
    try {
        Ui().ErrorReport(text);
    } catch (...) {
    }
}

} // namespace vrk
