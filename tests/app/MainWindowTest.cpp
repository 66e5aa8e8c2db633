#include "support/AppFixture.h"
#include "support/ModalDriver.h"

#include "entry/EntryDialog.h"
#include "print/PageHeaderOptions.h"
#include "print/PrintConfirmation.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace vrk {
namespace {

using testing_support::AppFixture;
using testing_support::SampleEntry;

QStringList MenuTitles()
{
    QStringList titles;
    for (QAction* action : frmMain->menuBar()->actions())
        titles << action->text();
    return titles;
}

QStringList WindowListItems()
{
    emit frmMain->WindowMenu()->aboutToShow();
    QStringList items;
    for (QAction* action : frmMain->WindowMenu()->actions())
        if (action->objectName() == "WindowListItem")
            items << action->text() + (action->isChecked() ? " *" : "");
    return items;
}

class MainWindowTest : public AppFixture {};

TEST_F(MainWindowTest, StartsWithEmptyStatusBarAndThreeMenus)
{
    EXPECT_EQ(frmMain->windowTitle(), "VRK 1 ");
    EXPECT_EQ(frmMain->font().family(), "BrowalliaUPC");
    EXPECT_EQ(frmMain->font().pixelSize(), 16);
    for (int panel = 0; panel < 5; ++panel)
        EXPECT_EQ(frmMain->PanelText(panel), "") << panel;
    EXPECT_EQ(MenuTitles(), (QStringList{"แ&ฟ้ม", "ห&น้าต่าง", "แนะนำ"}));
    EXPECT_TRUE(WindowListItems().isEmpty());
}

// A start makes the main window alone; each command that opens one of the
// dialogs makes them first, so none finds its dialog missing.
TEST_F(MainWindowTest, TheFirstCommandThatNeedsADialogMakesIt)
{
    struct Case {
        void (TfrmMain::*Command)();
        const char* Dialog;
    };
    const Case cases[] = {
        {&TfrmMain::spbAddClick, "frmVrkWork"},
        {&TfrmMain::spbPrintClick, "frmPrint"},
        {&TfrmMain::spbOptionClick, "frmVrkOption"},
    };
    for (const Case& c : cases) {
        for (TfrmChild* child : frmMain->Children())
            child->CloseWithoutQuestion();
        QApplication::processEvents();
        DestroyApplicationWindows();
        QApplication::processEvents();
        CreateMainWindow();
        frmMain->show();
        EXPECT_EQ(frmVrkWork, nullptr);
        EXPECT_EQ(frmPrint, nullptr);
        EXPECT_EQ(frmVrkOption, nullptr);
        NewDocument();
        QString shown;
        {
            ModalDriver d([&shown](QWidget* w) {
                shown = w->objectName();
                w->close();
            });
            (frmMain->*c.Command)();
            EXPECT_TRUE(d.Ran()) << c.Dialog;
        }
        EXPECT_EQ(shown, c.Dialog);
    }
}

TEST_F(MainWindowTest, ToolButtonsStandWhereUsersExpectThem)
{
    struct Button {
        const char* name;
        int x;
        const char* hint;
    };
    const Button buttons[] = {
        {"spbNew", 4, "แฟ้มใหม่"},        {"spbOpen", 28, "เปิดแฟ้ม"},      {"spbSave", 52, "บันทึก"},
        {"spbPrint", 88, "พิมพ์"},        {"spbPreview", 112, "ดูก่อนพิมพ์"}, {"spbPrintSetup", 136, "ตั้งเครื่องพิมพ์"},
        {"spbExit", 172, "เลิกงาน"},     {"spbOption", 208, "กำหนด"},    {"spbFont", 232, "ตัวอักษร"},
        {"spbCascade", 268, "เรียงซ้อน"}, {"spbTile", 292, "เรียงแถว"},    {"spbAdd", 328, "เพิ่ม"},
        {"spbInsert", 352, "แทรก"},     {"spbEdit", 376, "แก้ไข"},       {"spbDelete", 400, "ลบ"},
    };
    for (const Button& b : buttons) {
        QToolButton* button = frmMain->ToolButton(b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->geometry(), QRect(b.x, 2, 24, 24)) << b.name;
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.hint)) << b.name;
        EXPECT_FALSE(button->icon().isNull()) << b.name;
    }
}

TEST_F(MainWindowTest, CommandMenuAndWindowListFollowTheDocumentWindows)
{
    TfrmChild* first = NewDocument();
    EXPECT_EQ(MenuTitles(), (QStringList{"แ&ฟ้ม", "&คำสั่ง", "ห&น้าต่าง", "แนะนำ"}));
    EXPECT_EQ(WindowListItems(), (QStringList{"&1 Untitled - 1 *"}));
    NewDocument();
    EXPECT_EQ(WindowListItems(), (QStringList{"&1 Untitled - 1", "&2 Untitled - 2 *"}));

    // Choosing a window in the list activates it.
    emit frmMain->WindowMenu()->aboutToShow();
    for (QAction* action : frmMain->WindowMenu()->actions())
        if (action->text() == "&1 Untitled - 1")
            action->trigger();
    EXPECT_EQ(frmMain->ActiveChild(), first);

    for (TfrmChild* child : frmMain->Children())
        child->CloseWithoutQuestion();
    QApplication::processEvents();
    EXPECT_EQ(MenuTitles(), (QStringList{"แ&ฟ้ม", "ห&น้าต่าง", "แนะนำ"}));
}

TEST_F(MainWindowTest, QuitAsksEachChangedDocumentAndStopsAtTheFirstCancel)
{
    Rewrite(DocumentWith({SampleEntry(1, "a")}, {}), [](TVrkObj& book) { book.SetModified(true); });
    Rewrite(DocumentWith({SampleEntry(2, "b")}, {}), [](TVrkObj& book) { book.SetModified(true); });
    m_ui.QueueAnswer(MsgAnswer::Cancel);
    frmMain->MenuAction("Exit1")->trigger();
    EXPECT_EQ(m_ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(frmMain->Children().size(), 2);
    EXPECT_TRUE(frmMain->isVisible());

    m_ui.QueueAnswer(MsgAnswer::No);
    m_ui.QueueAnswer(MsgAnswer::No);
    frmMain->ToolButton("spbExit")->click();
    EXPECT_EQ(m_ui.MessageBoxes().size(), 3u);
    EXPECT_FALSE(frmMain->isVisible());
}

// The save question names no window: the one it is about is in front and
// active while it is asked, on Exit and on a window's own close box alike.
TEST_F(MainWindowTest, TheDocumentAskedAboutComesToTheFront)
{
    TfrmChild* first = DocumentWith({SampleEntry(1, "a")}, {});
    TfrmChild* unchanged = NewDocument();
    TfrmChild* third = DocumentWith({SampleEntry(3, "c")}, {});
    Rewrite(first, [](TVrkObj& book) { book.SetModified(true); });
    Rewrite(third, [](TVrkObj& book) { book.SetModified(true); });
    first->parentWidget()->showMinimized();
    NewDocument(); // the active window is none of them

    QList<TfrmChild*> inFront;
    m_ui.OnMessage = [&](const FakeUi::Call&) {
        const QList<QMdiSubWindow*> stack = frmMain->MdiArea()->subWindowList(QMdiArea::StackingOrder);
        TfrmChild* top = qobject_cast<TfrmChild*>(stack.last()->widget());
        EXPECT_EQ(frmMain->ActiveChild(), top);
        EXPECT_FALSE(stack.last()->isMinimized());
        inFront << top;
    };
    m_ui.QueueAnswer(MsgAnswer::No);
    m_ui.QueueAnswer(MsgAnswer::Cancel);
    frmMain->spbExitClick();
    EXPECT_EQ(inFront, (QList<TfrmChild*>{first, third}));
    EXPECT_TRUE(frmMain->isVisible());

    inFront.clear();
    frmMain->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(unchanged->parentWidget()));
    m_ui.QueueAnswer(MsgAnswer::Cancel);
    third->parentWidget()->close();
    EXPECT_EQ(inFront, QList<TfrmChild*>{third});
    m_ui.OnMessage = nullptr;
}

TEST_F(MainWindowTest, QuitWithoutDocumentsEndsAtOnce)
{
    frmMain->spbExitClick();
    EXPECT_FALSE(frmMain->isVisible());
    EXPECT_TRUE(m_ui.Calls().empty());
}

TEST_F(MainWindowTest, TileStacksWindowsAtFullWidth)
{
    frmMain->spbTileClick(); // nothing to arrange
    NewDocument();
    NewDocument();
    frmMain->spbTileClick();
    const QList<QMdiSubWindow*> windows = frmMain->MdiArea()->subWindowList(QMdiArea::CreationOrder);
    const int width = frmMain->MdiArea()->viewport()->width();
    ASSERT_EQ(windows.size(), 2);
    EXPECT_EQ(windows[0]->geometry().width(), width);
    EXPECT_EQ(windows[1]->geometry().width(), width);
    EXPECT_EQ(windows[0]->geometry().top(), 0);
    EXPECT_EQ(windows[1]->geometry().top(), windows[0]->geometry().bottom() + 1);
    frmMain->spbCascadeClick();
    EXPECT_LT(windows[0]->geometry().width(), width);
}

// ---- where document windows go ----

struct PlacementCase {
    const char* name;
    QSize frame; // the main window's size
    int windows;
};

void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << c.name;
}

class WindowPlacement : public AppFixture, public testing::WithParamInterface<PlacementCase> {
  protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        frmMain->resize(GetParam().frame);
        QApplication::processEvents();
    }
    static QRect Room() { return frmMain->MdiArea()->viewport()->rect(); }
    static QSize Wanted() { return QSize(624, 380).boundedTo(Room().size()); }
    static void ExpectNoScrollBars()
    {
        QApplication::processEvents();
        EXPECT_FALSE(frmMain->MdiArea()->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(frmMain->MdiArea()->verticalScrollBar()->isVisible());
    }
};

// Each new window opens wholly inside the client area at its own size (cut
// only where the area is smaller), a step on from the one before.
TEST_P(WindowPlacement, NewWindowsOpenWhollyInsideTheClientArea)
{
    QList<QPoint> corners;
    for (int i = 0; i < GetParam().windows; ++i) {
        NewDocument();
        QMdiSubWindow* window = frmMain->MdiArea()->activeSubWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->size(), Wanted()) << i;
        EXPECT_TRUE(Room().contains(window->geometry())) << i;
        corners << window->pos();
    }
    if (Room().width() > 624 + 20 && Room().height() > 380 + 20) {
        ASSERT_GE(corners.size(), 2);
        EXPECT_GT(corners[1].x(), corners[0].x());
        EXPECT_GT(corners[1].y(), corners[0].y());
    }
    ExpectNoScrollBars();
}

// Cascade keeps every window inside the area and at least at its own size
// where the area allows; the active window stays active and in front.
TEST_P(WindowPlacement, CascadeKeepsWindowsUsableAndInside)
{
    for (int i = 0; i < GetParam().windows; ++i)
        NewDocument();
    QMdiSubWindow* active = frmMain->MdiArea()->activeSubWindow();
    frmMain->ToolButton("spbCascade")->click();

    const QList<QMdiSubWindow*> windows = frmMain->MdiArea()->subWindowList(QMdiArea::StackingOrder);
    for (QMdiSubWindow* window : windows) {
        EXPECT_TRUE(Room().contains(window->geometry())) << window->widget()->windowTitle().toStdString();
        EXPECT_GE(window->width(), Wanted().width());
        EXPECT_GE(window->height(), Wanted().height());
    }
    EXPECT_EQ(frmMain->MdiArea()->activeSubWindow(), active);
    EXPECT_EQ(windows.last(), active);
    ExpectNoScrollBars();
}

const PlacementCase kPlacementCases[] = {
    {"TwoInTheStartingFrame", QSize(680, 560), 2},
    {"SixInTheStartingFrame", QSize(680, 560), 6},
    {"ThreeInALargeFrame", QSize(1200, 900), 3},
    {"TwoInAFrameSmallerThanAWindow", QSize(500, 380), 2},
};

INSTANTIATE_TEST_SUITE_P(Cases, WindowPlacement, testing::ValuesIn(kPlacementCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vrk
