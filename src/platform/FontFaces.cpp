#include "platform/FontFaces.h"

#include <QFile>
#include <QFontDatabase>

#include <algorithm>
#include <cmath>

namespace vrk {

namespace {

// The print face: Noto Sans Thai of fonts-noto-core, whole (its substitution
// and positioning tables as shipped), under a name of its own, so that the
// measured size factors hold whatever other Noto Sans Thai the desktop has.
const char* const kPrintFace = "VRK Print Thai";

// Measured with the widest texts of each place (FitTest): the report at
// 12 px and 97 % width holds "-99,999,999.99 " (83 px) in its 85 px money
// column on A4 landscape, with 38 entry lines a page; the grids at 10 px and
// 92 % hold "-99,999,999.99" (63 px) in 67 px and "ภาษี (%)" in 40.
const FaceStandIn kStandIns[] = {
    {"BrowalliaUPC", kPrintFace, 0.75, 97},
    {"AngsanaUPC", kPrintFace, 0.75, 97},
    {"MS Sans Serif", kPrintFace, 0.9375, 92},
};

// Font files of fonts-noto-core.
const char* const kNotoFiles[] = {
    "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansThai-Bold.ttf",
};

// Renames the family in the name table (same length, so no offset moves);
// every other byte stays as the font ships. False when the file is not the
// expected font.
bool MakePrintFace(QByteArray& data)
{
    const QString from = QStringLiteral("Noto Sans Thai");
    const QString to = QString::fromLatin1(kPrintFace);
    static_assert(sizeof("Noto Sans Thai") == sizeof("VRK Print Thai"));
    QByteArray fromUtf16, toUtf16;
    for (QChar c : from)
        fromUtf16.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    for (QChar c : to)
        toUtf16.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    if (!data.contains(fromUtf16))
        return false;
    data.replace(fromUtf16, toUtf16);
    return true;
}

bool g_registered = false;

} // namespace

const FaceStandIn* FindStandIn(const QString& face)
{
    for (const FaceStandIn& entry : kStandIns)
        if (face.compare(QLatin1String(entry.Face), Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

void RegisterStandInFaces()
{
    if (g_registered)
        return;
    g_registered = true;
    for (const char* path : kNotoFiles) {
        QFile file(QString::fromLatin1(path));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QByteArray data = file.readAll();
        if (MakePrintFace(data))
            QFontDatabase::addApplicationFontFromData(data);
    }
}

QFont StandInFont(const QFont& requested)
{
    const FaceStandIn* entry = FindStandIn(requested.family());
    if (!entry)
        return requested;
    QFont font = requested;
    // The Thai faces have no Latin letters or digits: those come from Noto
    // Sans, of the same design, so that amounts measure the same on every
    // machine. The desktop's Noto Sans Thai stands by should the print face
    // be missing.
    font.setFamilies(
        {QString::fromLatin1(entry->StandIn), QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Thai")});
    if (requested.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(requested.pixelSize() * entry->SizeFactor))));
    else if (requested.pointSizeF() > 0)
        font.setPointSizeF(requested.pointSizeF() * entry->SizeFactor);
    font.setStretch(entry->Stretch);
    return WholeFont(font);
}

QFont WholeFont(QFont font)
{
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

QFont SpecifiedPixelFont(const QString& face, int pixelSize)
{
    QFont font(face);
    font.setPixelSize(pixelSize);
    return StandInFont(font);
}

QFont SpecifiedPointFont(const QString& face, qreal pointSize)
{
    QFont font(face);
    font.setPointSizeF(pointSize);
    return StandInFont(font);
}

} // namespace vrk
