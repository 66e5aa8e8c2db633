#pragma once

#include <QAbstractScrollArea>
#include <QVector>

#include <functional>
#include <memory>

class QPainter;

namespace vrk {

// A grid whose cells the owner draws: fixed title row and column, rows of one
// height, a cursor cell moved by keys and mouse as in a spreadsheet, and a
// select-cell event that may refuse a move. Only visible rows are painted.
class TDrawGrid final : public QAbstractScrollArea {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDrawGrid)

public:
    explicit TDrawGrid(QWidget* parent = nullptr);

    int ColCount() const;
    void SetColCount(int count);
    int RowCount() const;
    void SetRowCount(int count);
    int FixedRows() const;   // 1
    int FixedCols() const;   // 1
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    bool RangeSelect() const;
    void SetRangeSelect(bool on);
    QColor BackgroundColor() const;
    void SetBackgroundColor(const QColor& color);

    // A free integer kept for the owner (the current entry of the list shown).
    int Tag = 0;

    // The cursor cell.
    int Col() const;
    int Row() const;
    // Moves the cursor without asking the select-cell event.
    void SetCursor(int col, int row);

    // First non-fixed row shown, and the number of fully visible non-fixed rows.
    int TopRow() const;
    void SetTopRow(int row);
    int VisibleRowCount() const;

    // The rectangle of a cell in viewport coordinates (empty when not visible).
    QRect CellRect(int col, int row) const;
    void Repaint();  // repaints the whole grid

    // Draws one cell; rect is the cell without its grid lines.
    std::function<void(QPainter& painter, int col, int row, const QRect& rect)> OnDrawCell;
    // Asked before the cursor moves to (col, row); false refuses the move.
    std::function<bool(int col, int row)> OnSelectCell;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // private state is the implementer's choice
};

} // namespace vrk
