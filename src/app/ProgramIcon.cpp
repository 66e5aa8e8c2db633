#include "app/ProgramIcon.h"

#include <QApplication>
#include <QIcon>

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
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1/vrk.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
}

} // namespace vrk
