#pragma once

#include <QFont>
#include <QString>

namespace vrk {

// The program asks for the faces of the Thai desktop it was designed on
// ("BrowalliaUPC", "AngsanaUPC", "MS Sans Serif"). None exists on a Debian
// desktop, and fontconfig's own substitutes are far wider and taller, so the
// fixed column widths would cut dates and amounts. Every such face goes
// through one table to a Debian face and a size factor chosen by measurement
// (widest date, bill, description and amount in their columns).
struct FaceStandIn {
    const char* Face;    // the face the program asks for
    const char* StandIn; // the face drawn instead
    double SizeFactor;   // its size relative to the size asked for
    int Stretch;         // its width in percent (QFont::setStretch)
};

// The table, for tests and the note of what was measured.
const FaceStandIn* FindStandIn(const QString& face);

// Registers the program's own print faces (Noto Sans Thai regular and bold
// from fonts-noto-core, whole, under a family name of their own). Safe to
// call more than once; the application object calls it.
void RegisterStandInFaces();

// The font to draw with for a font the program (or the user) asked for: a
// face of the table becomes its stand-in at the factor's size and stretch;
// any other font is returned as it is.
QFont StandInFont(const QFont& requested);

// font with every property set, so that nothing of a parent widget's font
// (bold, italic, underline, size) reaches the widget it is given to.
QFont WholeFont(QFont font);

// StandInFont of face at a size in pixels, or in points.
QFont SpecifiedPixelFont(const QString& face, int pixelSize);
QFont SpecifiedPointFont(const QString& face, qreal pointSize);

} // namespace vrk
