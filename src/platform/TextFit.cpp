#include "platform/TextFit.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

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

// Draws with draw(cell) into r, or condensed by fit into a cell that is as
// much wider (and higher): scaled about the cell's left edge and vertical
// centre, so that the alignment still places the text against the right
// edge or in the middle.
template <typename DrawInto>
void DrawScaled(QPainter& painter, const QRect& r, const TextFit& fit, DrawInto draw)
{
    if (fit.Horizontal == 1.0) {
        draw(QRectF(r));
        return;
    }
    painter.save();
    const QRectF cell(r);
    painter.translate(cell.left(), cell.center().y());
    painter.scale(fit.Horizontal, fit.Vertical);
    const double w = cell.width() / fit.Horizontal;
    const double h = cell.height() / fit.Vertical;
    draw(QRectF(0, -h / 2, w, h));
    painter.restore();
}

// Cached layouts kept at most; a report's repeated texts are far fewer.
constexpr std::size_t kMaxLayouts = 4096;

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
    DrawScaled(painter, r, FitFor(width, r.width()),
               [&](const QRectF& cell) { painter.drawText(cell, flags, text); });
}

FittedTextDrawer::FittedTextDrawer() = default;
FittedTextDrawer::~FittedTextDrawer() = default;

std::unique_ptr<QTextLayout> LayOutLine(const QFont& font, const QString& text)
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid()) {
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
    }
    layout->endLayout();
    return layout;
}

TextPlacement PlaceText(const QRect& r, int alignment, double width, double height)
{
    const TextFit fit = FitFor(width, r.width());
    // Condensed about the cell's left edge and vertical centre, so that the
    // alignment still places the text against the right edge or in the middle.
    QRectF cell(r);
    QPointF pivot(0, 0);
    if (fit.Horizontal != 1.0) {
        pivot = QPointF(cell.left(), cell.center().y());
        const double w = cell.width() / fit.Horizontal;
        const double h = cell.height() / fit.Vertical;
        cell = QRectF(0, -h / 2, w, h);
    }
    double x = 0;
    if (alignment & Qt::AlignRight)
        x = cell.width() - width;
    else if (alignment & Qt::AlignHCenter)
        x = (cell.width() - width) / 2;
    double y = 0;
    if (alignment & Qt::AlignBottom)
        y = cell.height() - height;
    else if (alignment & Qt::AlignVCenter)
        y = (cell.height() - height) / 2;
    const QPointF at(cell.x() + x, cell.y() + y);
    return {pivot + QPointF(at.x() * fit.Horizontal, at.y() * fit.Vertical), fit.Horizontal, fit.Vertical};
}

const QTextLayout& FittedTextDrawer::LayoutOf(const QFont& font, const QString& text)
{
    if (!(font == m_font) || m_layouts.size() >= kMaxLayouts) {
        m_layouts.clear();
        m_font = font;
    }
    std::unique_ptr<QTextLayout>& layout = m_layouts[text];
    if (!layout)
        layout = LayOutLine(font, text);
    return *layout;
}

void FittedTextDrawer::Draw(QPainter& painter, const QRect& r, int alignment, const QString& text)
{
    if (text.isEmpty())
        return;
    const QTextLayout& layout = LayoutOf(painter.font(), text);
    if (layout.lineCount() < 1)
        return;
    const QTextLine line = layout.lineAt(0);
    // Not line.height(): that is rounded up to whole pixels, drawText's is not.
    const TextPlacement place =
        PlaceText(r, alignment, line.horizontalAdvance(), line.ascent() + line.descent());
    if (place.ScaleX == 1.0 && place.ScaleY == 1.0) {
        line.draw(&painter, place.Origin);
        return;
    }
    painter.save();
    painter.translate(place.Origin);
    painter.scale(place.ScaleX, place.ScaleY);
    line.draw(&painter, QPointF(0, 0));
    painter.restore();
}

} // namespace vrk
