#pragma once

#include "platform/ReportCanvas.h"
#include "platform/TextFit.h"

class QPainter;

namespace vrk {

// The report canvas over a QPainter (printer, paint box or image). Texts too
// wide for their cell are condensed to fit (DrawFittedText). The caller
// gives the painter its font; the canvas sets a transparent text background
// and switches the painter's pen between text colour and black rules; it
// assumes nobody else changes that pen while the canvas is in use.
class PainterCanvas final : public ReportCanvas {
  public:
    PainterCanvas(QPainter& painter, const QColor& textColour);

    void DrawText(const QRect& r, int alignment, const QString& text) override;
    void DrawLine(QPoint a, QPoint b) override;
    void SetPenWidth(int width) override;
    void SetTextColor(const QColor& colour) override;
    QColor TextColor() const override { return m_textColour; }

  private:
    enum class PenUse { None, Text, Rule };

    QPainter& m_painter;
    QColor m_textColour;
    int m_penWidth = 1;
    int m_ruleScale = 1;            // device pixels per rule pixel
    PenUse m_penUse = PenUse::None; // what the painter's pen is set up for now
    FittedTextDrawer m_texts;
};

} // namespace vrk
