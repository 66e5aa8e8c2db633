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
    int FixedRows() const; // 1
    int FixedCols() const; // 1
    int DefaultRowHeight() const;
    void SetDefaultRowHeight(int height);
    // Width of columns not given one of their own (30).
    int DefaultColWidth() const;
    void SetDefaultColWidth(int width);
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    bool RangeSelect() const;
    void SetRangeSelect(bool on);
    QColor BackgroundColor() const;
    void SetBackgroundColor(const QColor& color);
    QColor LineColor() const;
    void SetLineColor(const QColor& color);

    // A free integer kept for the owner (the current entry of the list shown).
    int Tag = 0;

    // The cursor cell.
    int Col() const;
    int Row() const;
    // Moves the cursor without asking the select-cell event, and scrolls it into view.
    void SetCursor(int col, int row);
    // The selected cells (left/top = first col/row, right/bottom = last, inclusive).
    // One cell, the cursor, unless range selection extended it.
    QRect Selection() const;

    // First non-fixed row shown, and the number of fully visible non-fixed rows.
    int TopRow() const;
    void SetTopRow(int row);
    int VisibleRowCount() const;
    // First non-fixed column shown (possibly in part).
    int LeftCol() const;

    // The rectangle of a cell in viewport coordinates (empty when not visible).
    QRect CellRect(int col, int row) const;
    // The cell at a viewport position; false outside every cell.
    bool CellAt(const QPoint& pos, int& col, int& row) const;
    void Repaint(); // repaints the whole grid
    void InvalidateCell(int col, int row);
    void InvalidateRow(int row);

    // Draws one cell; rect is the cell without its grid lines. The painter is
    // clipped to the cell and the lines to its right and below it, which the
    // grid has drawn already.
    std::function<void(QPainter& painter, int col, int row, const QRect& rect)> OnDrawCell;
    // The text a cell shows, as drawn, for assistive technology.
    std::function<QString(int col, int row)> OnCellText;
    // Asked before the cursor moves to (col, row); false refuses the move.
    std::function<bool(int col, int row)> OnSelectCell;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    // Geometry in viewport coordinates. A cell is followed by its one-pixel
    // line on the right and below.
    int Pitch() const { return m_rowHeight + 1; }
    int FixedWidth() const;     // column 0 with its line
    int ColLeft(int col) const; // unscrolled x of a non-fixed column
    int ContentWidth() const;   // all non-fixed columns with their lines
    int RowsThatFit() const;    // fully visible non-fixed rows at any top row
    int MaxTopRow() const;
    void UpdateScrollBars();
    void ScrollIntoView(int col, int row);

    // A move of the cursor by the user: asks OnSelectCell, then moves and scrolls.
    bool MoveCursor(int col, int row);
    void ExtendSelection(int col, int row);
    // Clamps (col, row) to the non-fixed cells.
    QPoint Clamped(int col, int row) const;

    int m_colCount = 5;
    int m_rowCount = 5;
    int m_rowHeight = 20;
    int m_defaultColWidth = 30;
    QVector<int> m_colWidths; // -1: the default width
    bool m_rangeSelect = false;
    QColor m_background = Qt::white;
    QColor m_lineColor = QColor(128, 128, 128);
    int m_col = 1;
    int m_row = 1;
    QPoint m_anchor{1, 1}; // selection corner at the cursor (col, row)
    QPoint m_extent{1, 1}; // the other corner
    bool m_dragging = false;
};

} // namespace vrk
