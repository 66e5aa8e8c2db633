#pragma once

#include <QList>
#include <QRect>
#include <QSize>

class QMdiArea;
class QMdiSubWindow;

namespace vrk {

// Where document windows go in the frame's client area: wholly inside it,
// each a step down and to the right of the one before, back at the top left
// when the next step would leave the area.

// The wanted size, cut down only where the area is smaller.
QSize FittedSize(QSize wanted, QSize area);
// The place of the index-th window (from 0) of the given size.
QRect CascadePlace(const QRect& area, QSize size, int index, QSize step);

// A new document window: its size kept (cut to the area) and placed after
// the windows already open.
void PlaceNewWindow(QMdiArea& area, QMdiSubWindow& window, QSize size);
// Cascade: every window not minimised, in stacking order so that the active
// one stays in front, at least the given size where the area allows.
void CascadeWindows(QMdiArea& area, QSize size);

} // namespace vrk
