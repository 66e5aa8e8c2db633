#pragma once

#include <QRect>
#include <QString>

class QFont;
class QPainter;
class QPaintDevice;

namespace vrk {

// The advance of text in font on device (nullptr: the screen).
double TextWidth(const QFont& font, const QString& text, QPaintDevice* device);

// Draws text on one line into r with alignment (horizontal | vertical flags)
// in the painter's font and pen, never in part: a text wider than r is
// condensed horizontally just enough to fit, and only where that would fall
// below half width also made smaller. Marks above and below are not clipped.
void DrawFittedText(QPainter& painter, const QRect& r, int alignment, const QString& text);

} // namespace vrk
