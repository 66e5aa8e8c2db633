#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

namespace vrk {

// The drawing surface of the report page: paper, preview and tests each supply
// one, so the page itself is drawn by one routine.
class ReportCanvas {
  public:
    virtual ~ReportCanvas() = default;

    // One line of text in r (r.right() is the last pixel column inside), with
    // alignment a Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter combined
    // with Qt::AlignVCenter; clipped to r, transparent background.
    virtual void DrawText(const QRect& r, int alignment, const QString& text) = 0;
    // A rule from a to b with the current pen width, in black.
    virtual void DrawLine(QPoint a, QPoint b) = 0;
    virtual void SetPenWidth(int width) = 0;
    virtual void SetTextColor(const QColor& colour) = 0;
    virtual QColor TextColor() const = 0;
};

} // namespace vrk
