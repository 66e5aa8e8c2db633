#pragma once

#include "platform/ReportCanvas.h"

#include <vector>

namespace vrk {

// One call made on the canvas. Texts carry the colour and lines the pen width
// in force when they were drawn.
struct CanvasCall {
    enum Kind { Text, Line, PenWidth, TextColour };
    Kind kind = Text;
    QRect rect;
    int alignment = 0;
    QString text;
    QColor colour;
    QPoint a;
    QPoint b;
    int penWidth = 0;
};

// A canvas that records every call in order.
class RecordingCanvas final : public ReportCanvas {
  public:
    explicit RecordingCanvas(const QColor& fontColour) : m_colour(fontColour) {}

    void DrawText(const QRect& r, int alignment, const QString& text) override
    {
        m_calls.push_back({CanvasCall::Text, r, alignment, text, m_colour, {}, {}, m_penWidth});
    }
    void DrawLine(QPoint a, QPoint b) override
    {
        m_calls.push_back({CanvasCall::Line, {}, 0, {}, m_colour, a, b, m_penWidth});
    }
    void SetPenWidth(int width) override
    {
        m_penWidth = width;
        m_calls.push_back({CanvasCall::PenWidth, {}, 0, {}, m_colour, {}, {}, width});
    }
    void SetTextColor(const QColor& colour) override
    {
        m_colour = colour;
        m_calls.push_back({CanvasCall::TextColour, {}, 0, {}, colour, {}, {}, m_penWidth});
    }
    QColor TextColor() const override { return m_colour; }

    const std::vector<CanvasCall>& Calls() const { return m_calls; }

  private:
    std::vector<CanvasCall> m_calls;
    QColor m_colour;
    int m_penWidth = 0; // unset, so a rule drawn before any SetPenWidth shows
};

} // namespace vrk
