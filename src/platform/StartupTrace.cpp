#include "platform/StartupTrace.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vrk {
namespace {

QElapsedTimer g_clock;
bool g_tracing = false;

class FirstPaint final : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            StartupStep("first paint of the main window");
            deleteLater();
        }
        return false;
    }
};

} // namespace

void StartStartupTrace()
{
    const char* trace = std::getenv("VRK_STARTUP_TRACE");
    g_tracing = trace != nullptr && std::strcmp(trace, "1") == 0;
    if (g_tracing)
        g_clock.start();
}

void StartupStep(const char* step)
{
    if (!g_tracing)
        return;
    std::fprintf(stderr, "vrk start: %7.1f ms %s\n", static_cast<double>(g_clock.nsecsElapsed()) / 1e6, step);
}

void TraceFirstPaint(QWidget* window)
{
    if (g_tracing)
        window->installEventFilter(new FirstPaint(window));
}

} // namespace vrk
