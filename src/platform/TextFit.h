#pragma once

#include <QFont>
#include <QPointF>
#include <QRect>
#include <QString>

#include <memory>
#include <unordered_map>

class QPainter;
class QPaintDevice;
class QTextLayout;

namespace vrk {

// The advance of text in font on device (nullptr: the screen).
double TextWidth(const QFont& font, const QString& text, QPaintDevice* device);

// Draws text on one line into r with alignment (horizontal | vertical flags)
// in the painter's font and pen, never in part: a text wider than r is
// condensed horizontally just enough to fit, and only where that would fall
// below half width also made smaller. Marks above and below are not clipped.
void DrawFittedText(QPainter& painter, const QRect& r, int alignment, const QString& text);

// Where a laid-out line of width × height goes in r with alignment: its
// layout point (x, y) lands on Origin + (ScaleX·x, ScaleY·y). The scales
// are 1 unless the text is condensed to fit.
struct TextPlacement {
    QPointF Origin;
    double ScaleX = 1.0;
    double ScaleY = 1.0;
};
TextPlacement PlaceText(const QRect& r, int alignment, double width, double height);

// text laid out on one line as drawText lays it out: no wrapping, trailing
// spaces counted, the line at (0, 0).
std::unique_ptr<QTextLayout> LayOutLine(const QFont& font, const QString& text);

// DrawFittedText for a painter that draws many texts, most of them again and
// again (the report's pages): each distinct text is shaped once and its
// layout drawn where and as drawText would draw it.
class FittedTextDrawer final {
  public:
    FittedTextDrawer();
    ~FittedTextDrawer();
    FittedTextDrawer(const FittedTextDrawer&) = delete;
    FittedTextDrawer& operator=(const FittedTextDrawer&) = delete;

    void Draw(QPainter& painter, const QRect& r, int alignment, const QString& text);

  private:
    const QTextLayout& LayoutOf(const QFont& font, const QString& text);

    QFont m_font;
    std::unordered_map<QString, std::unique_ptr<QTextLayout>> m_layouts;
};

} // namespace vrk
