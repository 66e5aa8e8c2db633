#include "platform/DrawGrid.h"

#include "platform/DrawGridAccessible.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVarLengthArray>

#include <algorithm>

namespace vrk {

namespace {
constexpr int kFixedRows = 1;
constexpr int kFixedCols = 1;
constexpr int kMinCount = 2; // the fixed line and one more
constexpr int kHorizontalStep = 20;
} // namespace

TDrawGrid::TDrawGrid(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent covers every pixel, so the viewport need not clear itself first.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_colWidths.fill(-1, m_colCount);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(kHorizontalStep);
    UpdateScrollBars();
    InstallDrawGridAccessibility();
}

int TDrawGrid::ColCount() const
{
    return m_colCount;
}

void TDrawGrid::SetColCount(int count)
{
    m_colCount = std::max(count, kMinCount);
    m_colWidths.resize(m_colCount, -1);
    m_col = std::min(m_col, m_colCount - 1);
    m_anchor = m_extent = QPoint(m_col, m_row);
    UpdateScrollBars();
    Repaint();
}

int TDrawGrid::RowCount() const
{
    return m_rowCount;
}

void TDrawGrid::SetRowCount(int count)
{
    m_rowCount = std::max(count, kMinCount);
    m_row = std::min(m_row, m_rowCount - 1);
    m_anchor = m_extent = QPoint(m_col, m_row);
    UpdateScrollBars();
    Repaint();
}

int TDrawGrid::FixedRows() const
{
    return kFixedRows;
}
int TDrawGrid::FixedCols() const
{
    return kFixedCols;
}
int TDrawGrid::DefaultRowHeight() const
{
    return m_rowHeight;
}

void TDrawGrid::SetDefaultRowHeight(int height)
{
    m_rowHeight = std::max(height, 1);
    UpdateScrollBars();
    Repaint();
}

int TDrawGrid::DefaultColWidth() const
{
    return m_defaultColWidth;
}

void TDrawGrid::SetDefaultColWidth(int width)
{
    m_defaultColWidth = std::max(width, 0);
    UpdateScrollBars();
    Repaint();
}

int TDrawGrid::ColWidth(int col) const
{
    if (col < 0 || col >= m_colCount)
        return 0;
    return m_colWidths[col] < 0 ? m_defaultColWidth : m_colWidths[col];
}

void TDrawGrid::SetColWidth(int col, int width)
{
    if (col < 0 || col >= m_colCount)
        return;
    m_colWidths[col] = std::max(width, 0);
    UpdateScrollBars();
    Repaint();
}

bool TDrawGrid::RangeSelect() const
{
    return m_rangeSelect;
}

void TDrawGrid::SetRangeSelect(bool on)
{
    m_rangeSelect = on;
    m_anchor = m_extent = QPoint(m_col, m_row);
}

QColor TDrawGrid::BackgroundColor() const
{
    return m_background;
}

void TDrawGrid::SetBackgroundColor(const QColor& color)
{
    m_background = color;
    Repaint();
}

QColor TDrawGrid::LineColor() const
{
    return m_lineColor;
}

void TDrawGrid::SetLineColor(const QColor& color)
{
    m_lineColor = color;
    Repaint();
}

int TDrawGrid::Col() const
{
    return m_col;
}
int TDrawGrid::Row() const
{
    return m_row;
}

void TDrawGrid::SetCursor(int col, int row)
{
    const QPoint cell = Clamped(col, row);
    m_col = cell.x();
    m_row = cell.y();
    m_anchor = m_extent = cell;
    ScrollIntoView(m_col, m_row);
    Repaint();
    NotifyGridCursor(*this);
}

QRect TDrawGrid::Selection() const
{
    return QRect(m_anchor, m_extent).normalized();
}

int TDrawGrid::TopRow() const
{
    return verticalScrollBar()->value() + kFixedRows;
}

void TDrawGrid::SetTopRow(int row)
{
    verticalScrollBar()->setValue(std::clamp(row, kFixedRows, MaxTopRow()) - kFixedRows);
}

int TDrawGrid::VisibleRowCount() const
{
    return std::min(RowsThatFit(), m_rowCount - TopRow());
}

int TDrawGrid::LeftCol() const
{
    const int offset = horizontalScrollBar()->value();
    for (int col = kFixedCols; col < m_colCount; ++col) {
        if (ColLeft(col) + ColWidth(col) + 1 > offset)
            return col;
    }
    return m_colCount - 1;
}

QRect TDrawGrid::CellRect(int col, int row) const
{
    if (col < 0 || col >= m_colCount || row < 0 || row >= m_rowCount)
        return {};
    const QSize area = viewport()->size();

    int y = 0;
    if (row >= kFixedRows) {
        if (row < TopRow())
            return {};
        y = (row - TopRow() + kFixedRows) * Pitch();
    }
    if (y >= area.height())
        return {};

    const int width = ColWidth(col);
    int x = 0;
    if (col >= kFixedCols) {
        x = FixedWidth() + ColLeft(col) - horizontalScrollBar()->value();
        if (x + width <= FixedWidth())
            return {};
    }
    if (x >= area.width() || width == 0)
        return {};
    return QRect(x, y, width, m_rowHeight);
}

bool TDrawGrid::CellAt(const QPoint& pos, int& col, int& row) const
{
    if (pos.x() < 0 || pos.y() < 0)
        return false;
    // A grid line counts with the cell before it.
    const int line = pos.y() / Pitch();
    row = line < kFixedRows ? line : TopRow() + line - kFixedRows;
    if (row >= m_rowCount)
        return false;

    if (pos.x() < FixedWidth()) {
        col = 0;
        return true;
    }
    const int x = pos.x() - FixedWidth() + horizontalScrollBar()->value();
    int left = 0;
    for (col = kFixedCols; col < m_colCount; ++col) {
        left += ColWidth(col) + 1;
        if (x < left)
            return true;
    }
    return false;
}

void TDrawGrid::Repaint()
{
    viewport()->update();
    // Whatever made the grid repaint may have changed its cells' texts.
    NotifyGridChanged(*this);
}

void TDrawGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    NotifyGridCursor(*this);
}

void TDrawGrid::InvalidateCell(int col, int row)
{
    const QRect rect = CellRect(col, row);
    if (!rect.isEmpty())
        viewport()->update(rect.adjusted(0, 0, 1, 1));
}

void TDrawGrid::InvalidateRow(int row)
{
    const QRect rect = CellRect(0, row);
    if (!rect.isEmpty())
        viewport()->update(QRect(0, rect.top(), viewport()->width(), rect.height() + 1));
}

void TDrawGrid::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    const QSize area = viewport()->size();
    painter.fillRect(dirty, m_background);

    // The visible rows and columns only: the cost does not grow with RowCount.
    struct Span {
        int index;
        int start;
    };
    QVarLengthArray<Span, 64> rows;
    rows.append({0, 0});
    for (int row = TopRow(), y = Pitch(); row < m_rowCount && y < area.height(); ++row, y += Pitch())
        rows.append({row, y});

    QVarLengthArray<Span, 32> cols;
    cols.append({0, 0});
    const int fixedWidth = FixedWidth();
    for (int col = kFixedCols, x = fixedWidth - horizontalScrollBar()->value();
         col < m_colCount && x < area.width(); ++col) {
        const int width = ColWidth(col);
        if (x + width + 1 > fixedWidth)
            cols.append({col, x});
        x += width + 1;
    }

    const Span& lastRow = rows.back();
    const Span& lastCol = cols.back();
    const int gridBottom = std::min(lastRow.start + Pitch(), area.height());
    const int gridRight = std::min(lastCol.start + ColWidth(lastCol.index) + 1, area.width());
    const QRect scrolling(fixedWidth, 0, std::max(area.width() - fixedWidth, 0), area.height());

    // One-pixel lines after every cell.
    for (const Span& row : rows)
        painter.fillRect(QRect(0, row.start + m_rowHeight, gridRight, 1), m_lineColor);
    for (const Span& col : cols) {
        const int x = col.start + ColWidth(col.index);
        if (col.index < kFixedCols || x >= fixedWidth)
            painter.fillRect(QRect(x, 0, 1, gridBottom), m_lineColor);
    }

    if (!OnDrawCell)
        return;
    for (const Span& row : rows) {
        for (const Span& col : cols) {
            const QRect cell(col.start, row.start, ColWidth(col.index), m_rowHeight);
            // The owner may draw over the cell's own lines (a raised edge ends there).
            const QRect withLines = cell.adjusted(0, 0, 1, 1);
            QRect clip = col.index < kFixedCols ? withLines : withLines & scrolling;
            clip &= dirty;
            if (clip.isEmpty())
                continue;
            painter.save();
            painter.setClipRect(clip);
            OnDrawCell(painter, col.index, row.index, cell);
            painter.restore();
        }
    }
}

void TDrawGrid::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool extend = m_rangeSelect && (event->modifiers() & Qt::ShiftModifier);
    const QPoint from = extend ? m_extent : QPoint(m_col, m_row);
    const int page = std::max(VisibleRowCount(), 1);
    int col = from.x();
    int row = from.y();
    int scrollBy = 0;
    int stepBack = 0; // towards the cursor, while the owner refuses the row

    switch (event->key()) {
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_Left:
        --col;
        break;
    case Qt::Key_Right:
        ++col;
        break;
    case Qt::Key_PageUp:
        row -= page;
        scrollBy = -page;
        break;
    case Qt::Key_PageDown:
        row += page;
        scrollBy = page;
        break;
    case Qt::Key_Home:
        if (ctrl) {
            row = kFixedRows;
            stepBack = 1;
        } else {
            col = kFixedCols;
        }
        break;
    case Qt::Key_End:
        if (ctrl) {
            row = m_rowCount - 1;
            stepBack = -1;
        } else {
            col = m_colCount - 1;
        }
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();

    const QPoint to = Clamped(col, row);
    if (extend) {
        ExtendSelection(to.x(), to.y());
        return;
    }
    // A page key moves the view by a page too, so the cursor keeps its place on screen.
    const int top = TopRow();
    // Ctrl+End and Ctrl+Home stop at the last and first row that may be
    // current: a list's blank last row never is.
    QPoint target = to;
    bool moved = MoveCursor(target.x(), target.y());
    while (!moved && stepBack != 0 && target.y() != m_row) {
        target.ry() += stepBack;
        moved = MoveCursor(target.x(), target.y());
    }
    if (moved && scrollBy != 0) {
        SetTopRow(top + scrollBy);
        ScrollIntoView(m_col, m_row);
    }
}

void TDrawGrid::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    int col = 0;
    int row = 0;
    if (!CellAt(event->position().toPoint(), col, row) || col < kFixedCols || row < kFixedRows)
        return;
    m_dragging = true;
    if (m_rangeSelect && (event->modifiers() & Qt::ShiftModifier))
        ExtendSelection(col, row);
    else
        MoveCursor(col, row);
}

void TDrawGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    int col = 0;
    int row = 0;
    if (!CellAt(event->position().toPoint(), col, row))
        return;
    const QPoint cell = Clamped(col, row);
    if (m_rangeSelect)
        ExtendSelection(cell.x(), cell.y());
    else if (cell != QPoint(m_col, m_row))
        MoveCursor(cell.x(), cell.y());
}

void TDrawGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

void TDrawGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TDrawGrid::scrollContentsBy(int, int)
{
    viewport()->update();
}

int TDrawGrid::FixedWidth() const
{
    return ColWidth(0) + 1;
}

int TDrawGrid::ColLeft(int col) const
{
    int left = 0;
    for (int c = kFixedCols; c < col; ++c)
        left += ColWidth(c) + 1;
    return left;
}

int TDrawGrid::ContentWidth() const
{
    return ColLeft(m_colCount);
}

int TDrawGrid::RowsThatFit() const
{
    // Below the title row, a row fits when its cell (not necessarily its line) shows.
    const int below = viewport()->height() - kFixedRows * Pitch();
    return below < m_rowHeight ? 0 : (below + 1) / Pitch();
}

int TDrawGrid::MaxTopRow() const
{
    return std::max(kFixedRows, m_rowCount - std::max(RowsThatFit(), 1));
}

void TDrawGrid::UpdateScrollBars()
{
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, MaxTopRow() - kFixedRows);
    vertical->setPageStep(std::max(RowsThatFit(), 1));

    const int scrollingWidth = std::max(viewport()->width() - FixedWidth(), 0);
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, std::max(ContentWidth() - scrollingWidth, 0));
    horizontal->setPageStep(std::max(scrollingWidth, 1));
}

void TDrawGrid::ScrollIntoView(int col, int row)
{
    if (row >= kFixedRows) {
        const int fit = std::max(RowsThatFit(), 1);
        if (row < TopRow())
            SetTopRow(row);
        else if (row > TopRow() + fit - 1)
            SetTopRow(row - fit + 1);
    }
    if (col >= kFixedCols) {
        QScrollBar* horizontal = horizontalScrollBar();
        const int scrollingWidth = viewport()->width() - FixedWidth();
        const int left = ColLeft(col);
        const int right = left + ColWidth(col) + 1;
        if (left < horizontal->value() || right - left > scrollingWidth)
            horizontal->setValue(left);
        else if (right > horizontal->value() + scrollingWidth)
            horizontal->setValue(right - scrollingWidth);
    }
}

bool TDrawGrid::MoveCursor(int col, int row)
{
    const QPoint to = Clamped(col, row);
    if (to != QPoint(m_col, m_row)) {
        if (OnSelectCell && !OnSelectCell(to.x(), to.y()))
            return false;
        m_col = to.x();
        m_row = to.y();
    }
    m_anchor = m_extent = to;
    ScrollIntoView(m_col, m_row);
    Repaint();
    NotifyGridCursor(*this);
    return true;
}

void TDrawGrid::ExtendSelection(int col, int row)
{
    m_extent = Clamped(col, row);
    ScrollIntoView(m_extent.x(), m_extent.y());
}

QPoint TDrawGrid::Clamped(int col, int row) const
{
    return QPoint(std::clamp(col, kFixedCols, m_colCount - 1), std::clamp(row, kFixedRows, m_rowCount - 1));
}

} // namespace vrk
