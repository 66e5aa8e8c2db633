#pragma once

#include <QRect>
#include <QString>

class QFont;
class QPainter;
class QPaintDevice;

namespace vrk {

// A text is never shown in part. FitFor says how a text of width textWidth
// is drawn into a cell of width cellWidth: Horizontal scales its width,
// Vertical its height. A text that fits stays as it is (1, 1); a wider one is
// condensed just enough to fit (Horizontal < 1); only where that would fall
// below half width is it also made smaller (Vertical = 2 × Horizontal: half
// width at a proportionally smaller size).
struct TextFit {
    double Horizontal = 1.0;
    double Vertical = 1.0;
};
TextFit FitFor(double textWidth, double cellWidth);

// The advance of text in font on device (nullptr: the screen).
double TextWidth(const QFont& font, const QString& text, QPaintDevice* device);

// Draws text on one line into r with alignment (horizontal | vertical flags),
// condensed by FitFor when it is wider than r, with the painter's font and
// pen. Marks above and below are not clipped to r.
void DrawFittedText(QPainter& painter, const QRect& r, int alignment, const QString& text);

// The drawn width of text in r's width by the rule above (for tests and
// callers that lay out beside it).
double FittedWidth(double textWidth, double cellWidth);

} // namespace vrk
