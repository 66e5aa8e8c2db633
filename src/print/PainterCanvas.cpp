#include "print/PainterCanvas.h"

#include <QPainter>
#include <QPen>

namespace vrk {

PainterCanvas::PainterCanvas(QPainter& painter, const QColor& textColour)
    : m_painter(painter), m_textColour(textColour)
{
    m_painter.setBackgroundMode(Qt::TransparentMode);
}

void PainterCanvas::DrawText(const QRect& r, int alignment, const QString& text)
{
    if (m_penUse != PenUse::Text) {
        m_painter.setPen(QPen(m_textColour));
        m_penUse = PenUse::Text;
    }
    // Without Qt::TextDontClip QPainter clips the text to r whenever it does
    // not fit, and skips the clipping cost when it does.
    m_painter.drawText(r, alignment | Qt::TextSingleLine | Qt::AlignVCenter, text);
}

void PainterCanvas::DrawLine(QPoint a, QPoint b)
{
    if (m_penUse != PenUse::Rule) {
        m_painter.setPen(QPen(QBrush(Qt::black), m_penWidth));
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
