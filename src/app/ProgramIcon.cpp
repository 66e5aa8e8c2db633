#include "app/ProgramIcon.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

// The icon's resources live in a static library: without a reference the
// linker would leave them out.
static void InitProgramIconResource()
{
    Q_INIT_RESOURCE(program_icon);
}

namespace vrk {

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

} // namespace vrk
