#include "platform/TextFit.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace vrk {

namespace {

// How a text is scaled into a cell: Horizontal its width, Vertical its height.
struct TextFit {
    double Horizontal = 1.0;
    double Vertical = 1.0;
};

TextFit FitFor(double textWidth, double cellWidth)
{
    if (textWidth <= cellWidth || textWidth <= 0)
        return {};
    const double scale = std::max(cellWidth, 0.0) / textWidth;
    if (scale >= 0.5)
        return {scale, 1.0};
    // Condensed to half width, and the rest by a smaller size.
    return {scale, scale / 0.5};
}

} // namespace

double TextWidth(const QFont& font, const QString& text, QPaintDevice* device)
{
    return device ? QFontMetricsF(font, device).horizontalAdvance(text)
                  : QFontMetricsF(font).horizontalAdvance(text);
}

void DrawFittedText(QPainter& painter, const QRect& r, int alignment, const QString& text)
{
    const int flags = alignment | Qt::TextSingleLine | Qt::TextDontClip;
    const double width = TextWidth(painter.font(), text, painter.device());
    const TextFit fit = FitFor(width, r.width());
    if (fit.Horizontal == 1.0) {
        painter.drawText(r, flags, text);
        return;
    }
    // Scale about the cell's left edge and vertical centre, and lay the text
    // out in a cell widened (and heightened) by the inverse scale, so that the
    // alignment still places it against the right edge or in the middle.
    painter.save();
    const QRectF cell(r);
    painter.translate(cell.left(), cell.center().y());
    painter.scale(fit.Horizontal, fit.Vertical);
    const double w = cell.width() / fit.Horizontal;
    const double h = cell.height() / fit.Vertical;
    painter.drawText(QRectF(0, -h / 2, w, h), flags, text);
    painter.restore();
}

} // namespace vrk
