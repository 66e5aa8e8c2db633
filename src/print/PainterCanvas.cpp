#include "print/PainterCanvas.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace vrk {

PainterCanvas::PainterCanvas(QPainter& painter, const QColor& textColour)
    : m_painter(painter), m_textColour(textColour)
{
    m_painter.setBackgroundMode(Qt::TransparentMode);
    // A rule of one pixel is at least one pixel of a 300 dpi printer wide
    // (0.24 pt): a 1200 dpi pixel is a hairline that printers barely mark.
    if (const QPaintDevice* device = painter.device())
        m_ruleScale = std::max(1, (device->logicalDpiX() + 299) / 300);
}

void PainterCanvas::DrawText(const QRect& r, int alignment, const QString& text)
{
    if (m_penUse != PenUse::Text) {
        m_painter.setPen(QPen(m_textColour));
        m_penUse = PenUse::Text;
    }
    m_texts.Draw(m_painter, r, alignment | Qt::AlignVCenter, text);
}

void PainterCanvas::DrawLine(QPoint a, QPoint b)
{
    if (m_penUse != PenUse::Rule) {
        m_painter.setPen(QPen(QBrush(Qt::black), m_penWidth * m_ruleScale));
        m_penUse = PenUse::Rule;
    }
    m_painter.drawLine(a, b);
}

void PainterCanvas::SetPenWidth(int width)
{
    if (width == m_penWidth)
        return;
    m_penWidth = width;
    if (m_penUse == PenUse::Rule)
        m_penUse = PenUse::None;
}

void PainterCanvas::SetTextColor(const QColor& colour)
{
    if (colour == m_textColour)
        return;
    m_textColour = colour;
    if (m_penUse == PenUse::Text)
        m_penUse = PenUse::None;
}

} // namespace vrk
