#include "support/AppFixture.h"

#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "model/FileAccess.h"

namespace vrk {
namespace {

using testing_support::AppFixture;
using testing_support::SampleEntry;

class DocumentWindowTest : public AppFixture {
  protected:
    // A document of five receipts and two payments, shown and focused.
    TfrmChild* FiveAndTwo()
    {
        TfrmChild* child = DocumentWith({SampleEntry(1, "a"), SampleEntry(2, "b"), SampleEntry(3, "c"),
                                         SampleEntry(4, "d"), SampleEntry(5, "e")},
                                        {SampleEntry(6, "f"), SampleEntry(7, "g")});
        QApplication::processEvents();
        return child;
    }

    static void ClickRow(TDrawGrid* grid, int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, grid->CellRect(3, row).center());
    }
};

TEST_F(DocumentWindowTest, NewWindowShowsTwoEmptyListsOnTabs)
{
    TfrmChild* child = NewDocument();
    EXPECT_EQ(child->PageCtrl->tabText(0), "    รายรับ    ");
    EXPECT_EQ(child->PageCtrl->tabText(1), "    รายจ่าย    ");
    EXPECT_EQ(child->PageCtrl->currentWidget(), child->tabRcp);
    for (TDrawGrid* grid : {child->dgdRcp, child->dgdPmt}) {
        EXPECT_EQ(grid->RowCount(), 2);
        EXPECT_EQ(grid->ColCount(), 9);
        EXPECT_EQ(grid->Tag, 0);
        const int widths[9] = {30, 65, 50, 140, 70, 70, 70, 40, 40};
        for (int col = 0; col < 9; ++col)
            EXPECT_EQ(grid->ColWidth(col), widths[col]);
    }
    EXPECT_FALSE(child->dgdRcp->RangeSelect());
    EXPECT_TRUE(child->dgdPmt->RangeSelect());
    EXPECT_EQ(static_cast<QWidget*>(child->parentWidget())->size(), QSize(624, 380));
    ClickRow(child->dgdRcp, 1); // the blank row of an empty list
    EXPECT_EQ(child->dgdRcp->Tag, 0);
    EXPECT_EQ(frmMain->PanelText(1), "0 / 0");
}

TEST_F(DocumentWindowTest, ClickingARowMakesItCurrentButNeverTheBlankRow)
{
    TfrmChild* child = FiveAndTwo();
    ClickRow(child->dgdRcp, 3);
    EXPECT_EQ(child->dgdRcp->Tag, 3);
    EXPECT_EQ(frmMain->PanelText(1), "3 / 5");
    ClickRow(child->dgdRcp, 6); // blank row
    EXPECT_EQ(child->dgdRcp->Tag, 3);
    EXPECT_EQ(frmMain->PanelText(1), "3 / 5");
    QTest::keyClick(child->dgdRcp, Qt::Key_Down);
    EXPECT_EQ(child->dgdRcp->Tag, 4);
    QTest::keyClick(child->dgdRcp, Qt::Key_Down);
    EXPECT_EQ(child->dgdRcp->Tag, 5);
    QTest::keyClick(child->dgdRcp, Qt::Key_Down); // onto the blank row: refused
    QTest::keyClick(child->dgdRcp, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(child->dgdRcp->Tag, 5);
    EXPECT_EQ(frmMain->PanelText(1), "5 / 5");
}

TEST_F(DocumentWindowTest, PaymentsGridExtendsItsSelectionWithShiftInsteadOfMoving)
{
    TfrmChild* child = FiveAndTwo();
    child->PageCtrl->setCurrentWidget(child->tabPmt);
    QApplication::processEvents();
    QTest::keyClick(child->dgdPmt, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(child->dgdPmt->Tag, 1);
    QTest::keyClick(child->dgdPmt, Qt::Key_Down);
    EXPECT_EQ(child->dgdPmt->Tag, 2);
    EXPECT_EQ(frmMain->PanelText(3), "2 / 2");
}

TEST_F(DocumentWindowTest, ArrowKeysSwitchTabsAndFocusTheGrid)
{
    TfrmChild* child = FiveAndTwo();
    child->dgdRcp->setFocus();
    ClickRow(child->dgdRcp, 2);
    QTest::keyClick(child->dgdRcp, Qt::Key_Right);
    EXPECT_EQ(child->PageCtrl->currentWidget(), child->tabPmt);
    EXPECT_TRUE(child->dgdPmt->hasFocus() || QApplication::focusWidget() == child->dgdPmt);
    QTest::keyClick(child->dgdPmt, Qt::Key_Left);
    EXPECT_EQ(child->PageCtrl->currentWidget(), child->tabRcp);
    EXPECT_EQ(child->dgdRcp->Tag, 2);
    EXPECT_EQ(child->dgdPmt->Tag, 1);
}

// Keys go where the keyboard focus is, as a user's do.
void PressFocused(Qt::Key key)
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key);
}

// The arrows and Page keys work at once after New and Open and whenever a
// document window becomes active, without a click into the grid first.
TEST_F(DocumentWindowTest, TheGridHasTheKeyboardAfterNewOpenAndActivation)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmMain));
    TfrmChild* fresh = NewDocument();
    EXPECT_EQ(QApplication::focusWidget(), fresh->dgdRcp);

    TVrkObj written;
    for (int day = 1; day <= 30; ++day)
        written.AddRcp(SampleEntry(day, "r"));
    written.AddPmt(SampleEntry(1, "p"));
    written.AddPmt(SampleEntry(2, "q"));
    const QString path = TempPath("month.vx");
    ASSERT_TRUE(written.SaveToFile(path.toStdString()));
    m_ui.QueueOpenName(path);
    frmMain->ToolButton("spbOpen")->click();
    TfrmChild* opened = frmMain->ActiveChild();
    ASSERT_NE(opened, fresh);
    EXPECT_EQ(QApplication::focusWidget(), opened->dgdRcp);
    PressFocused(Qt::Key_Down);
    EXPECT_EQ(opened->dgdRcp->Tag, 2);
    PressFocused(Qt::Key_PageDown);
    EXPECT_GT(opened->dgdRcp->Tag, 2);
    PressFocused(Qt::Key_Right);
    EXPECT_EQ(opened->PageCtrl->currentWidget(), opened->tabPmt);
    PressFocused(Qt::Key_Down);
    EXPECT_EQ(opened->dgdPmt->Tag, 2);

    // To the other window and back, as Ctrl+Tab does.
    frmMain->MdiArea()->activateNextSubWindow();
    ASSERT_EQ(frmMain->ActiveChild(), fresh);
    EXPECT_EQ(QApplication::focusWidget(), fresh->dgdRcp);
    frmMain->MdiArea()->activateNextSubWindow();
    ASSERT_EQ(frmMain->ActiveChild(), opened);
    EXPECT_EQ(QApplication::focusWidget(), opened->dgdPmt);
    PressFocused(Qt::Key_Up);
    EXPECT_EQ(opened->dgdPmt->Tag, 1);
    EXPECT_EQ(frmMain->PanelText(3), "1 / 2");
}

TEST_F(DocumentWindowTest, NegativeMoneyIsRedOnlyInItsColumn)
{
    const Currency minus = Currency::FromUnits(-250);
    TfrmChild* child = DocumentWith(
        {MakeEntry(1, 1, 2543, "", "คืนเงิน", minus, Currency(), minus, Currency::FromUnits(7), true)}, {});
    QApplication::processEvents();
    auto redPixels = [](const QImage& image, const QRect& rect) {
        int count = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        return count;
    };
    for (int current : {1, 0}) { // selected, then not
        child->dgdRcp->Tag = current;
        child->dgdRcp->Repaint();
        const QImage image = child->dgdRcp->viewport()->grab().toImage();
        const double scale = image.devicePixelRatio();
        auto cell = [&](int col) {
            const QRect r = child->dgdRcp->CellRect(col, 1);
            return QRect(r.topLeft() * scale, r.size() * scale);
        };
        EXPECT_GT(redPixels(image, cell(4)), 5) << "amount, current " << current;
        EXPECT_GT(redPixels(image, cell(6)), 5) << "total, current " << current;
        EXPECT_EQ(redPixels(image, cell(7)), 0) << "rate, current " << current;
        EXPECT_EQ(redPixels(image, cell(8)), 0) << "kind, current " << current;
        EXPECT_EQ(redPixels(image, cell(3)), 0) << "description, current " << current;
    }
}

TEST_F(DocumentWindowTest, ClosingAnUnchangedDocumentAsksNothing)
{
    FiveAndTwo();
    frmMain->ActiveChild()->parentWidget()->close();
    QApplication::processEvents();
    EXPECT_TRUE(frmMain->Children().isEmpty());
    EXPECT_TRUE(m_ui.Calls().empty());
    for (int panel = 0; panel < 4; ++panel)
        EXPECT_EQ(frmMain->PanelText(panel), "") << panel;
}

TEST_F(DocumentWindowTest, ClosingAChangedNewDocumentOffersTheSaveDialog)
{
    TfrmChild* child = NewDocument();
    child->Doc().Add(ekRcp, SampleEntry(1, "a"));
    m_ui.QueueAnswer(MsgAnswer::Yes); // then the save dialog is cancelled
    child->parentWidget()->close();
    QApplication::processEvents();
    ASSERT_EQ(frmMain->Children().size(), 1);
    EXPECT_TRUE(child->Doc().Book().Modified());
    ASSERT_EQ(m_ui.Calls().size(), 2u);
    EXPECT_EQ(m_ui.Calls()[0].Caption, "VRK - ");
    EXPECT_EQ(m_ui.Calls()[0].Text, "คำเตือน\r\rแฟ้มข้อมูลมีการแก้ไข\rคุณต้องการบันทึกเข้าแฟ้มหรือไม่?");
    EXPECT_EQ(m_ui.Calls()[0].Icon, MsgIcon::Warning);
    EXPECT_EQ(m_ui.Calls()[0].Buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(m_ui.Calls()[1].Kind, FakeUi::CallKind::SaveDialog);

    m_ui.QueueAnswer(MsgAnswer::Yes);
    m_ui.QueueSaveName(TempPath("closing.vx"));
    child->parentWidget()->close();
    QApplication::processEvents();
    EXPECT_TRUE(frmMain->Children().isEmpty());
    EXPECT_TRUE(IsDocumentFile(TempPath("closing.vx").toStdString()));
}

TEST_F(DocumentWindowTest, ClosingASavedDocumentSavesToItsFileOrStaysWhenRefused)
{
    TfrmChild* child = NewDocument();
    child->Doc().Add(ekRcp, SampleEntry(1, "a"));
    ASSERT_TRUE(child->Doc().SaveTo(TempPath("doc.vx")));
    child->Doc().Add(ekRcp, SampleEntry(2, "b"));

    Services().FreeBytes = [](const std::string&) -> std::int64_t { return 0; };
    m_ui.QueueAnswer(MsgAnswer::Yes);
    child->parentWidget()->close();
    QApplication::processEvents();
    EXPECT_EQ(frmMain->Children().size(), 1);
    EXPECT_EQ(m_ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_ui.BeepCount(), 1);
    EXPECT_EQ(m_ui.Calls()[0].Caption, "VRK - doc.vx");
    EXPECT_EQ(m_ui.PlainMessages(),
              std::vector<QString>{"เกิดข้อผิดพลาด!\r\rขนาดของไฟล์ที่จะบันทึกใหญ่เกินกว่าพื้นที่ว่างในดิสก์"});

    ResetServices();
    m_ui.QueueAnswer(MsgAnswer::Yes);
    child->parentWidget()->close();
    QApplication::processEvents();
    EXPECT_TRUE(frmMain->Children().isEmpty());
    EXPECT_EQ(GetFileSize(TempPath("doc.vx").toStdString()), 176 + 2 * 76);
}

TEST_F(DocumentWindowTest, StatusBarFollowsTheActiveWindow)
{
    TfrmChild* first = FiveAndTwo();
    ClickRow(first->dgdRcp, 4);
    TfrmChild* second = NewDocument();
    EXPECT_EQ(frmMain->PanelText(1), "0 / 0");
    EXPECT_EQ(frmMain->PanelText(0), "รายรับ");
    second->CloseWithoutQuestion();
    QApplication::processEvents();
    EXPECT_EQ(frmMain->PanelText(1), "4 / 5");
    EXPECT_EQ(frmMain->PanelText(3), "1 / 2");
    EXPECT_EQ(frmMain->PanelText(0), "รายรับ");
}

} // namespace
} // namespace vrk
