#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

namespace vrk {

class TDrawGrid;

// The draw grid as an accessible table: screen readers read its rows and
// columns, the title row and number column as headers, every cell's text as
// drawn, the cursor cell as the focus and the selected cells.
// Installed once as a factory for every TDrawGrid.
void InstallDrawGridAccessibility();

// Tells assistive technology that the grid's cells or their number changed,
// or that the cursor moved.
void NotifyGridChanged(TDrawGrid& grid);
void NotifyGridCursor(TDrawGrid& grid);

} // namespace vrk
