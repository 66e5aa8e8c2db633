#include "app/ProgramIcon.h"

#include "platform/StartupTrace.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

// The icon's resources live in a static library: without a reference the
// linker would leave them out.
static void InitProgramIconResource()
{
    Q_INIT_RESOURCE(program_icon);
}

namespace vrk {
namespace {

// Sets the icon once, on the window's first paint or its own timer, whichever
// comes first; then goes.
class IconAfterPaint final : public QObject {
  public:
    explicit IconAfterPaint(QWidget* window) : QObject(window)
    {
        window->installEventFilter(this);
        QTimer::singleShot(1000, this, [this] { Set(); });
    }

    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, this, [this] { Set(); }); // after the paint
        return false;
    }

  private:
    void Set()
    {
        if (m_done)
            return;
        m_done = true;
        SetProgramIcon();
        // A document window shown before keeps the title-bar icon it was made
        // with: only top-level windows hear of the application's new icon.
        if (auto* window = qobject_cast<QWidget*>(parent()))
            for (QMdiSubWindow* document : window->findChildren<QMdiSubWindow*>()) {
                QEvent changed(QEvent::WindowIconChange);
                QCoreApplication::sendEvent(document, &changed);
            }
        StartupStep("program icon set");
        deleteLater();
    }

    bool m_done = false;
};

} // namespace

void SetProgramIcon()
{
    InitProgramIconResource();
    // Read as PNG outright: a file name alone has Qt probe its image plugins
    // for each (about 3 ms of a start).
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(QImage(QStringLiteral(":/icons/%1/vrk.png").arg(size), "PNG")));
    QApplication::setWindowIcon(icon);
}

void SetProgramIconAfterFirstPaint(QWidget* window)
{
    new IconAfterPaint(window);
}

} // namespace vrk
