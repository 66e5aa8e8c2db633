#include "platform/DrawGridAccessible.h"

#include "platform/DrawGrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QScrollBar>

namespace vrk {

namespace {

class GridAccessible;

// One cell of the grid, headers included, by its grid row and column.
class CellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    CellAccessible(TDrawGrid* grid, int row, int col) : m_grid(grid), m_row(row), m_col(col) {}

    bool isValid() const override
    {
        return m_grid && m_row < m_grid->RowCount() && m_col < m_grid->ColCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_grid); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value))
            return {};
        return m_grid->OnCellText ? m_grid->OnCellText(m_col, m_row) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect cell = m_grid->CellRect(m_col, m_row);
        if (cell.isEmpty())
            return {};
        return QRect(m_grid->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override
    {
        if (m_row == 0 && m_col > 0)
            return QAccessible::ColumnHeader;
        if (m_col == 0 && m_row > 0)
            return QAccessible::RowHeader;
        return QAccessible::Cell;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        if (m_grid->CellRect(m_col, m_row).isEmpty())
            s.invisible = true;
        if (m_row == 0 || m_col == 0)
            return s;
        s.focusable = true;
        s.selectable = true;
        s.multiSelectable = m_grid->RangeSelect();
        if (m_grid->Selection().contains(m_col, m_row))
            s.selected = true;
        if (m_grid->hasFocus() && m_grid->Col() == m_col && m_grid->Row() == m_row)
            s.focused = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this)
                                                       : nullptr;
    }

    // Table coordinates leave out the fixed title row and number column.
    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override { return m_col - m_grid->FixedCols(); }
    int rowIndex() const override { return m_row - m_grid->FixedRows(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

  private:
    QPointer<TDrawGrid> m_grid;
    int m_row;
    int m_col;
};

class GridAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit GridAccessible(TDrawGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    ~GridAccessible() override { Forget(); }

    TDrawGrid* Grid() const { return static_cast<TDrawGrid*>(widget()); }

    // The cell of a grid row and column, made once and kept until the cells change.
    QAccessibleInterface* Cell(int row, int col) const
    {
        TDrawGrid* grid = Grid();
        if (row < 0 || col < 0 || row >= grid->RowCount() || col >= grid->ColCount())
            return nullptr;
        const int index = row * grid->ColCount() + col;
        if (const auto found = m_cells.constFind(index); found != m_cells.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto* cell = new CellAccessible(grid, row, col);
        m_cells.insert(index, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    void Forget()
    {
        for (const QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
        m_cells.clear();
    }

    // The whole grid as children, row by row, headers first.
    int childCount() const override { return Grid()->RowCount() * Grid()->ColCount(); }
    QAccessibleInterface* child(int index) const override
    {
        const int cols = Grid()->ColCount();
        return index < 0 ? nullptr : Cell(index / cols, index % cols);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child || child->parent() != this)
            return -1;
        const auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
        if (!cell)
            return -1;
        return (cell->rowIndex() + Grid()->FixedRows()) * Grid()->ColCount() + cell->columnIndex() +
               Grid()->FixedCols();
    }
    QAccessibleInterface* focusChild() const override
    {
        TDrawGrid* grid = Grid();
        return grid->hasFocus() ? Cell(grid->Row(), grid->Col()) : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        TDrawGrid* grid = Grid();
        int col = 0;
        int row = 0;
        if (!grid->CellAt(grid->viewport()->mapFromGlobal(QPoint(x, y)), col, row))
            return nullptr;
        return Cell(row, col);
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        return Cell(row + Grid()->FixedRows(), column + Grid()->FixedCols());
    }
    int columnCount() const override { return Grid()->ColCount() - Grid()->FixedCols(); }
    int rowCount() const override { return Grid()->RowCount() - Grid()->FixedRows(); }
    QString columnDescription(int column) const override { return Text(0, column + Grid()->FixedCols()); }
    QString rowDescription(int row) const override { return Text(row + Grid()->FixedRows(), 0); }

    int selectedCellCount() const override
    {
        const QRect s = Grid()->Selection();
        return s.width() * s.height();
    }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        const QRect s = Grid()->Selection();
        for (int row = s.top(); row <= s.bottom(); ++row)
            for (int col = s.left(); col <= s.right(); ++col)
                cells << Cell(row, col);
        return cells;
    }
    int selectedColumnCount() const override { return static_cast<int>(selectedColumns().size()); }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    QList<int> selectedColumns() const override
    {
        QList<int> columns;
        const QRect s = Grid()->Selection();
        if (s.top() == Grid()->FixedRows() && s.bottom() == Grid()->RowCount() - 1)
            for (int col = s.left(); col <= s.right(); ++col)
                columns << col - Grid()->FixedCols();
        return columns;
    }
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        const QRect s = Grid()->Selection();
        if (s.left() == Grid()->FixedCols() && s.right() == Grid()->ColCount() - 1)
            for (int row = s.top(); row <= s.bottom(); ++row)
                rows << row - Grid()->FixedRows();
        return rows;
    }
    bool isColumnSelected(int column) const override { return selectedColumns().contains(column); }
    bool isRowSelected(int row) const override { return selectedRows().contains(row); }
    // The current entry is chosen through the grid itself, which asks its owner.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override { Forget(); }

  private:
    QString Text(int row, int col) const
    {
        return Grid()->OnCellText ? Grid()->OnCellText(col, row) : QString();
    }

    mutable QHash<int, QAccessible::Id> m_cells;
};

QList<QAccessibleInterface*> CellAccessible::columnHeaderCells() const
{
    auto* table = static_cast<GridAccessible*>(parent());
    if (!table || m_row == 0)
        return {};
    return {table->Cell(0, m_col)};
}

QList<QAccessibleInterface*> CellAccessible::rowHeaderCells() const
{
    auto* table = static_cast<GridAccessible*>(parent());
    if (!table || m_col == 0)
        return {};
    return {table->Cell(m_row, 0)};
}

QAccessibleInterface* GridFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("vrk::TDrawGrid") && object && object->isWidgetType())
        return new GridAccessible(static_cast<TDrawGrid*>(object));
    return nullptr;
}

} // namespace

void InstallDrawGridAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(GridFactory);
        return true;
    }();
    (void)installed;
}

void NotifyGridChanged(TDrawGrid& grid)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleTableModelChangeEvent event(&grid, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&event);
}

void NotifyGridCursor(TDrawGrid& grid)
{
    if (!QAccessible::isActive() || !grid.hasFocus())
        return;
    QAccessibleEvent event(&grid, QAccessible::Focus);
    event.setChild(grid.Row() * grid.ColCount() + grid.Col());
    QAccessible::updateAccessibility(&event);
}

} // namespace vrk
