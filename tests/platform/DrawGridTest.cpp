#include "platform/DrawGrid.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>

#include <array>
#include <vector>

namespace vrk {
namespace {

constexpr int kPitch = 21; // a 20-pixel row and its line
// Title row plus ten whole rows: 21 + 10 * 21 - 1 (the last line may be cut).
constexpr int kTenRowsHigh = 230;
constexpr std::array<int, 9> kWidths{30, 65, 50, 140, 70, 70, 70, 40, 40};

// The grid as a document window sets it up, with a viewport of known size.
class DrawGridTest : public testing::Test {
  protected:
    void SetUp() override
    {
        m_grid.setFrameShape(QFrame::NoFrame);
        m_grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_grid.SetColCount(9);
        for (int col = 1; col < 9; ++col)
            m_grid.SetColWidth(col, kWidths[col]);
        m_grid.SetRowCount(100);
        m_grid.OnSelectCell = [this](int col, int row) {
            m_asked.push_back({col, row});
            m_topRowWhenAsked = m_grid.TopRow();
            return row <= m_lastSelectable;
        };
        ShowWithHeight(kTenRowsHigh);
    }

    void ShowWithHeight(int height)
    {
        m_grid.resize(700, height);
        m_grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_grid));
        ASSERT_EQ(m_grid.viewport()->height(), height);
    }

    void ClickCell(int col, int row, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(m_grid.viewport(), Qt::LeftButton, mods, m_grid.CellRect(col, row).center());
    }

    void Drag(int col, int row, int toCol, int toRow)
    {
        QWidget* viewport = m_grid.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, m_grid.CellRect(col, row).center());
        QTest::mouseMove(viewport, m_grid.CellRect(toCol, toRow).center());
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, m_grid.CellRect(toCol, toRow).center());
    }

    QPoint Cursor() const { return {m_grid.Col(), m_grid.Row()}; }

    TDrawGrid m_grid;
    std::vector<QPoint> m_asked;
    int m_topRowWhenAsked = 0;
    int m_lastSelectable = 1000;
};

TEST_F(DrawGridTest, StartsAtFirstDataCellWithTenWholeRowsVisible)
{
    EXPECT_EQ(Cursor(), QPoint(1, 1));
    EXPECT_EQ(m_grid.TopRow(), 1);
    EXPECT_EQ(m_grid.VisibleRowCount(), 10);
    EXPECT_EQ(m_grid.DefaultRowHeight(), 20);
    EXPECT_EQ(m_grid.FixedRows(), 1);
    EXPECT_EQ(m_grid.FixedCols(), 1);
    EXPECT_EQ(m_grid.ColWidth(0), 30); // the default width
    EXPECT_EQ(m_grid.focusPolicy(), Qt::StrongFocus);
}

struct VisibleRowsCase {
    const char* name;
    int height;
    int rowCount;
    int expected;
};

class DrawGridVisibleRows : public DrawGridTest, public testing::WithParamInterface<VisibleRowsCase> {};

TEST_P(DrawGridVisibleRows, CountsWholeRowsOnly)
{
    m_grid.SetRowCount(GetParam().rowCount);
    ShowWithHeight(GetParam().height);
    EXPECT_EQ(m_grid.VisibleRowCount(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Heights, DrawGridVisibleRows,
                         testing::Values(VisibleRowsCase{"LastLineCut", kTenRowsHigh, 100, 10},
                                         VisibleRowsCase{"OneRowShortOfEleven", kTenRowsHigh + kPitch - 1,
                                                         100, 10},
                                         VisibleRowsCase{"ElevenExactly", kTenRowsHigh + kPitch, 100, 11},
                                         VisibleRowsCase{"FewerRowsThanRoom", kTenRowsHigh, 5, 4},
                                         VisibleRowsCase{"TitleRowOnly", 25, 100, 0}),
                         [](const testing::TestParamInfo<VisibleRowsCase>& info) { return info.param.name; });

TEST_F(DrawGridTest, SetTopRowClampsToTheRowsThere)
{
    m_grid.SetTopRow(1000);
    EXPECT_EQ(m_grid.TopRow(), 90); // rows 90 to 99 fill the ten places
    EXPECT_EQ(m_grid.VisibleRowCount(), 10);
    m_grid.SetTopRow(0);
    EXPECT_EQ(m_grid.TopRow(), 1);
    m_grid.SetRowCount(5);
    m_grid.SetTopRow(3);
    EXPECT_EQ(m_grid.TopRow(), 1);
}

TEST_F(DrawGridTest, ShrinkingRowCountPullsCursorAndTopRowBack)
{
    m_grid.SetCursor(2, 99);
    ASSERT_EQ(m_grid.TopRow(), 90);
    m_grid.SetRowCount(50);
    EXPECT_EQ(Cursor(), QPoint(2, 49));
    EXPECT_EQ(m_grid.TopRow(), 40);
}

struct KeyCase {
    const char* name;
    QPoint from;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    QPoint to;
};

class DrawGridKeys : public DrawGridTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(DrawGridKeys, MoveTheCursorAfterAsking)
{
    const KeyCase& c = GetParam();
    m_grid.SetCursor(c.from.x(), c.from.y());
    QTest::keyClick(&m_grid, c.key, c.mods);
    EXPECT_EQ(Cursor(), c.to);
    if (c.to == c.from)
        EXPECT_TRUE(m_asked.empty());
    else
        EXPECT_EQ(m_asked, std::vector<QPoint>{c.to});
    EXPECT_GE(c.to.y(), m_grid.TopRow());
    EXPECT_LT(c.to.y(), m_grid.TopRow() + m_grid.VisibleRowCount());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DrawGridKeys,
    testing::Values(KeyCase{"Down", {1, 1}, Qt::Key_Down, {}, {1, 2}},
                    KeyCase{"UpStopsBelowTitleRow", {1, 1}, Qt::Key_Up, {}, {1, 1}},
                    KeyCase{"Up", {3, 7}, Qt::Key_Up, {}, {3, 6}},
                    KeyCase{"LeftStopsRightOfFixedColumn", {1, 1}, Qt::Key_Left, {}, {1, 1}},
                    KeyCase{"Right", {1, 4}, Qt::Key_Right, {}, {2, 4}},
                    KeyCase{"RightStopsAtLastColumn", {8, 4}, Qt::Key_Right, {}, {8, 4}},
                    KeyCase{"DownStopsAtLastRow", {1, 99}, Qt::Key_Down, {}, {1, 99}},
                    KeyCase{"PageDown", {1, 1}, Qt::Key_PageDown, {}, {1, 11}},
                    KeyCase{"PageDownStopsAtLastRow", {1, 95}, Qt::Key_PageDown, {}, {1, 99}},
                    KeyCase{"PageUp", {1, 50}, Qt::Key_PageUp, {}, {1, 40}},
                    KeyCase{"PageUpStopsAtFirstRow", {1, 5}, Qt::Key_PageUp, {}, {1, 1}},
                    KeyCase{"HomeFirstColumn", {5, 3}, Qt::Key_Home, {}, {1, 3}},
                    KeyCase{"EndLastColumn", {2, 3}, Qt::Key_End, {}, {8, 3}},
                    KeyCase{"CtrlHomeFirstRow", {3, 50}, Qt::Key_Home, Qt::ControlModifier, {3, 1}},
                    KeyCase{"CtrlEndLastRow", {3, 2}, Qt::Key_End, Qt::ControlModifier, {3, 99}},
                    KeyCase{"ShiftDownWithoutRangeSelect", {1, 1}, Qt::Key_Down, Qt::ShiftModifier, {1, 2}}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(DrawGridTest, RefusedMoveLeavesCursorAndView)
{
    m_lastSelectable = 5;
    m_grid.SetCursor(1, 5);
    QTest::keyClick(&m_grid, Qt::Key_Down);
    EXPECT_EQ(Cursor(), QPoint(1, 5));
    EXPECT_EQ(m_asked, std::vector<QPoint>{QPoint(1, 6)});

    QTest::keyClick(&m_grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Cursor(), QPoint(1, 5));
    EXPECT_EQ(m_grid.TopRow(), 1);

    ClickCell(4, 8);
    EXPECT_EQ(Cursor(), QPoint(1, 5));
    EXPECT_EQ(m_asked.back(), QPoint(4, 8));
}

// A list's last rows may never be current (its blank row): Ctrl+End goes to
// the last row that may, Ctrl+Home back to the first.
TEST_F(DrawGridTest, CtrlEndGoesToTheLastRowTheOwnerAccepts)
{
    m_lastSelectable = 50;
    m_grid.SetCursor(3, 2);
    QTest::keyClick(&m_grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Cursor(), QPoint(3, 50));
    EXPECT_GE(50, m_grid.TopRow());
    EXPECT_LT(50, m_grid.TopRow() + m_grid.VisibleRowCount());
    QTest::keyClick(&m_grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Cursor(), QPoint(3, 1));
    EXPECT_EQ(m_grid.TopRow(), 1);
}

TEST_F(DrawGridTest, CursorBelowTheViewScrollsAfterAsking)
{
    m_grid.SetCursor(1, 10);
    QTest::keyClick(&m_grid, Qt::Key_Down);
    EXPECT_EQ(Cursor(), QPoint(1, 11));
    // The select-cell event still sees the old view, so it can tell a row off screen.
    EXPECT_EQ(m_topRowWhenAsked, 1);
    EXPECT_EQ(m_grid.TopRow(), 2);

    QTest::keyClick(&m_grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(m_grid.TopRow(), 90);
    QTest::keyClick(&m_grid, Qt::Key_Up); // row 98 is still in view
    EXPECT_EQ(m_grid.TopRow(), 90);
    QTest::keyClick(&m_grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(m_grid.TopRow(), 1);
}

TEST_F(DrawGridTest, PageDownMovesTheViewByAPage)
{
    QTest::keyClick(&m_grid, Qt::Key_PageDown);
    EXPECT_EQ(m_grid.TopRow(), 11);
    EXPECT_EQ(Cursor(), QPoint(1, 11));
    QTest::keyClick(&m_grid, Qt::Key_PageUp);
    EXPECT_EQ(m_grid.TopRow(), 1);
    EXPECT_EQ(Cursor(), QPoint(1, 1));
}

TEST_F(DrawGridTest, ClickMovesCursorToCellOnScreen)
{
    m_grid.SetTopRow(21);
    ClickCell(3, 21);
    EXPECT_EQ(Cursor(), QPoint(3, 21));
    EXPECT_EQ(m_asked, std::vector<QPoint>{QPoint(3, 21)});
    EXPECT_TRUE(m_grid.hasFocus());
}

TEST_F(DrawGridTest, ClickOnFixedCellOrBeyondTheLastRowDoesNothing)
{
    m_grid.SetRowCount(4);
    ClickCell(3, 0);
    ClickCell(0, 3);
    QTest::mouseClick(m_grid.viewport(), Qt::LeftButton, {}, QPoint(100, 6 * kPitch));
    EXPECT_EQ(Cursor(), QPoint(1, 1));
    EXPECT_TRUE(m_asked.empty());
}

TEST_F(DrawGridTest, RangeSelectOnExtendsSelectionWithoutMovingCursor)
{
    m_grid.SetRangeSelect(true);
    m_grid.SetCursor(2, 3);
    QTest::keyClick(&m_grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&m_grid, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Cursor(), QPoint(2, 3));
    EXPECT_TRUE(m_asked.empty());
    EXPECT_EQ(m_grid.Selection(), QRect(QPoint(2, 3), QPoint(2, 5)));

    // A plain move ends the selection.
    QTest::keyClick(&m_grid, Qt::Key_Down);
    EXPECT_EQ(Cursor(), QPoint(2, 4));
    EXPECT_EQ(m_grid.Selection(), QRect(QPoint(2, 4), QPoint(2, 4)));
}

TEST_F(DrawGridTest, RangeSelectOnDragExtendsSelection)
{
    m_grid.SetRangeSelect(true);
    Drag(1, 2, 3, 6);
    EXPECT_EQ(Cursor(), QPoint(1, 2)); // the press moved it, the drag did not
    EXPECT_EQ(m_asked, std::vector<QPoint>{QPoint(1, 2)});
    EXPECT_EQ(m_grid.Selection(), QRect(QPoint(1, 2), QPoint(3, 6)));
}

TEST_F(DrawGridTest, RangeSelectOffDragMovesCursor)
{
    Drag(1, 2, 3, 6);
    EXPECT_EQ(Cursor(), QPoint(3, 6));
    EXPECT_EQ(m_asked, (std::vector<QPoint>{QPoint(1, 2), QPoint(3, 6)}));
}

TEST_F(DrawGridTest, UnusedKeysReachTheParent)
{
    class Parent final : public QWidget {
      public:
        std::vector<int> keys;

      protected:
        void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
    };
    Parent parent;
    TDrawGrid grid(&parent);
    QTest::keyClick(&grid, Qt::Key_A);
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_F5);
    EXPECT_EQ(parent.keys, (std::vector<int>{Qt::Key_A, Qt::Key_F5}));
}

TEST_F(DrawGridTest, FixedColumnStaysWhileMovingRightScrollsIntoView)
{
    m_grid.resize(250, kTenRowsHigh);
    QTest::keyClick(&m_grid, Qt::Key_End);
    ASSERT_EQ(m_grid.Col(), 8);
    const QRect last = m_grid.CellRect(8, 1);
    EXPECT_GE(last.left(), m_grid.ColWidth(0) + 1);
    EXPECT_LE(last.right(), m_grid.viewport()->width() - 1);
    EXPECT_EQ(m_grid.CellRect(0, 1).left(), 0);
    EXPECT_TRUE(m_grid.CellRect(1, 1).isEmpty()); // scrolled away under the fixed column
    EXPECT_GT(m_grid.LeftCol(), 1);

    QTest::keyClick(&m_grid, Qt::Key_Home);
    EXPECT_EQ(m_grid.CellRect(1, 1).left(), m_grid.ColWidth(0) + 1);
}

TEST_F(DrawGridTest, ScrollBarsShowOnlyWhenContentIsLarger)
{
    m_grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_grid.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_grid.SetRowCount(3);
    m_grid.resize(700, 300);
    QApplication::processEvents();
    EXPECT_FALSE(m_grid.verticalScrollBar()->isVisible());
    EXPECT_FALSE(m_grid.horizontalScrollBar()->isVisible());

    m_grid.SetRowCount(100);
    m_grid.resize(300, 300);
    QApplication::processEvents();
    EXPECT_TRUE(m_grid.verticalScrollBar()->isVisible());
    EXPECT_TRUE(m_grid.horizontalScrollBar()->isVisible());
}

// Painting: which cells are asked for, and what the grid paints itself.
class DrawGridPaint : public DrawGridTest {
  protected:
    QImage Paint()
    {
        m_drawn.clear();
        QImage image(m_grid.viewport()->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        m_grid.viewport()->render(&image);
        return image;
    }

    void RecordCells()
    {
        m_grid.OnDrawCell = [this](QPainter& painter, int col, int row, const QRect& rect) {
            m_drawn.push_back({col, row, rect});
            painter.fillRect(rect, kCellColor);
        };
    }

    struct Drawn {
        int col;
        int row;
        QRect rect;
    };
    std::vector<Drawn> m_drawn;
    static constexpr QRgb kCellColor = 0xff0000ff;
};

TEST_F(DrawGridPaint, AsksOnlyForVisibleCellsOfAHugeGrid)
{
    RecordCells();
    m_grid.SetRowCount(65537);
    ShowWithHeight(kTenRowsHigh + 10); // ten whole rows and part of one more
    for (int top : {1, 30000, 65536}) {
        m_grid.SetTopRow(top);
        Paint();
        const int shownTop = m_grid.TopRow();
        std::vector<int> rows;
        for (const Drawn& cell : m_drawn) {
            if (cell.col == 0)
                rows.push_back(cell.row);
        }
        std::vector<int> expected{0};
        for (int row = shownTop; row <= shownTop + 10 && row < 65537; ++row)
            expected.push_back(row);
        EXPECT_EQ(rows, expected) << "top row " << top;
        EXPECT_EQ(m_drawn.size(), expected.size() * 9) << "top row " << top;
    }
    EXPECT_EQ(m_grid.TopRow(), 65527);
}

TEST_F(DrawGridPaint, CellsExcludeLinesAndAreaOutsideIsBackground)
{
    RecordCells();
    m_grid.SetRowCount(3);
    m_grid.SetBackgroundColor(QColor(234, 236, 206));
    const QImage image = Paint();

    ASSERT_EQ(m_drawn.size(), 27u);
    const QRect first = m_grid.CellRect(1, 1);
    EXPECT_EQ(first, QRect(31, 21, 65, 20));
    const Drawn& drawn = *std::find_if(m_drawn.begin(), m_drawn.end(),
                                       [](const Drawn& d) { return d.col == 1 && d.row == 1; });
    EXPECT_EQ(drawn.rect, first);

    const QColor line = m_grid.LineColor();
    EXPECT_EQ(QColor(image.pixel(first.center())), QColor(kCellColor));
    EXPECT_EQ(QColor(image.pixel(first.right() + 1, first.center().y())), line);
    EXPECT_EQ(QColor(image.pixel(first.center().x(), first.bottom() + 1)), line);
    EXPECT_EQ(QColor(image.pixel(30, 5)), line); // between the fixed column and column 1

    const QRect lastCell = m_grid.CellRect(8, 2);
    EXPECT_EQ(QColor(image.pixel(lastCell.right() + 5, 5)), m_grid.BackgroundColor());
    EXPECT_EQ(QColor(image.pixel(5, lastCell.bottom() + 5)), m_grid.BackgroundColor());
}

TEST_F(DrawGridPaint, OwnerMayDrawOverTheLinesAfterItsCellOnly)
{
    m_grid.OnDrawCell = [](QPainter& painter, int col, int row, const QRect& rect) {
        if (col == 2 && row == 2)
            painter.fillRect(rect.adjusted(-1, -1, 1, 1), QColor(kCellColor));
    };
    const QImage image = Paint();
    const QRect cell = m_grid.CellRect(2, 2);
    EXPECT_EQ(QColor(image.pixel(cell.right() + 1, cell.center().y())), QColor(kCellColor));
    EXPECT_EQ(QColor(image.pixel(cell.center().x(), cell.bottom() + 1)), QColor(kCellColor));
    EXPECT_EQ(QColor(image.pixel(cell.left() - 1, cell.center().y())), m_grid.LineColor());
    EXPECT_EQ(QColor(image.pixel(cell.center().x(), cell.top() - 1)), m_grid.LineColor());
}

TEST_F(DrawGridPaint, InvalidatedCellIsTheOnlyOneRedrawn)
{
    RecordCells();
    QApplication::processEvents(); // the first full paint
    m_drawn.clear();
    m_grid.InvalidateCell(4, 3);
    QApplication::processEvents();
    ASSERT_EQ(m_drawn.size(), 1u);
    EXPECT_EQ(m_drawn[0].col, 4);
    EXPECT_EQ(m_drawn[0].row, 3);
    EXPECT_EQ(m_drawn[0].rect, m_grid.CellRect(4, 3));
}

// What a screen reader is told of the grid (the AT-SPI test reads it over
// the bus; the cursor as the focus needs an active window, which this test has).
TEST_F(DrawGridTest, AccessibleTableFollowsTheCursorAndTheSelection)
{
    m_grid.SetRangeSelect(true);
    m_grid.OnCellText = [](int col, int row) { return QStringLiteral("%1,%2").arg(col).arg(row); };
    m_grid.activateWindow();
    QApplication::setActiveWindow(&m_grid);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_grid));
    m_grid.setFocus();
    ASSERT_TRUE(m_grid.hasFocus());

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&m_grid);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 99);
    EXPECT_EQ(cells->columnCount(), 8);
    EXPECT_EQ(cells->cellAt(0, 0)->text(QAccessible::Name), "1,1");
    EXPECT_EQ(cells->columnDescription(2), "3,0");
    QAccessibleTableCellInterface* cell = cells->cellAt(4, 2)->tableCellInterface();
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->columnHeaderCells().size(), 1);
    EXPECT_EQ(cell->columnHeaderCells()[0]->text(QAccessible::Name), "3,0");
    EXPECT_EQ(cell->rowHeaderCells()[0]->text(QAccessible::Name), "0,5");

    QTest::keyClick(&m_grid, Qt::Key_Down);
    ASSERT_EQ(m_grid.Row(), 2);
    QAccessibleInterface* focus = table->focusChild();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus, cells->cellAt(1, 0));
    EXPECT_TRUE(focus->state().focused);
    EXPECT_FALSE(cells->cellAt(0, 0)->state().focused);

    QTest::keyClick(&m_grid, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(cells->selectedCellCount(), 2);
    EXPECT_TRUE(cells->cellAt(2, 0)->state().selected);
    EXPECT_FALSE(cells->cellAt(3, 0)->state().selected);
}

} // namespace
} // namespace vrk
