// Find, the filter bar and the check of the book in a document window, used
// as a user does: keys, typing, the entry dialog and undo.
#include "EntryTestSupport.h"

#include "docwin/BookCheckWindow.h"
#include "docwin/CriteriaFields.h"
#include "docwin/FilterBar.h"
#include "docwin/FindDialog.h"
#include "docwin/ListFilter.h"
#include "docwin/TotalsStrip.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace vrk {
namespace {

using testing_support::EntryFixture;
using testing_support::SampleEntry;

class FindFilterTest : public EntryFixture {
  protected:
    // Five receipts, three of them about water ("ค่าน้ำ"), and one payment.
    TfrmChild* Month()
    {
        TfrmChild* child = DocumentWith({SampleEntry(1, "ค่าน้ำ", 100), SampleEntry(2, "ขายข้าว", 200),
                                         SampleEntry(3, "ค่าน้ำมัน", 300), SampleEntry(4, "Coffee", 400),
                                         SampleEntry(5, "ค่าไฟ", 500)},
                                        {SampleEntry(6, "ค่าน้ำประปา", 50)});
        EXPECT_TRUE(ActivateMainWindow());
        child->dgdRcp->setFocus();
        return child;
    }
    static std::vector<int> Shown(TfrmChild* child, TEntryKind kind)
    {
        std::vector<int> entries;
        for (int row = 1; row <= child->Filter->RowCount(kind); ++row)
            entries.push_back(child->Filter->EntryAt(kind, row).N());
        EXPECT_EQ(child->Grid(kind)->RowCount(), static_cast<int>(entries.size()) + 2);
        return entries;
    }
    static QString AmountTotal(TfrmChild* child) { return child->Totals->Texts()[0]; }
    // After a dialog the main window is made active again, as a user's click would.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_TRUE(ActivateMainWindow());
        EntryFixture::Press(key, modifiers);
    }
    static void TypeInto(QWidget* field, const QString& text)
    {
        ASSERT_TRUE(ActivateMainWindow());
        EntryFixture::TypeInto(field, text);
    }
};

TEST_F(FindFilterTest, FilterShowsMatchingEntriesAndCommandsActOnTheEntryShown)
{
    TfrmChild* child = Month();
    Press(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(child->filterBar->isVisible());
    ASSERT_EQ(Focused(), child->filterBar->Fields->edtText);
    Type("ค่าน้ำ");
    EXPECT_EQ(Shown(child, ekRcp), (std::vector<int>{1, 3}));
    EXPECT_TRUE(child->Totals->Filtered());
    EXPECT_EQ(child->Totals->Texts(), (std::array<QString, 3>{"400.00", "28.00", "428.00"}));

    // The second row shows entry 3: Enter edits entry 3.
    QTest::mouseClick(child->dgdRcp->viewport(), Qt::LeftButton, {}, child->dgdRcp->CellRect(3, 2).center());
    EXPECT_EQ(child->Current(ekRcp), EntryPosition(3));
    child->dgdRcp->setFocus();
    EXPECT_TRUE(InDialog([] { Press(Qt::Key_Return); },
                         [](TfrmVrkWork& d) {
                             EXPECT_EQ(d.cbbDesc->currentText(), "ค่าน้ำมัน");
                             // The dialog first gives its day field the keyboard.
                             EXPECT_TRUE(QTest::qWaitFor([&d] {
                                 QWidget* focused = QApplication::focusWidget();
                                 return focused && d.sedtDay->isAncestorOf(focused);
                             }));
                             EntryFixture::TypeInto(d.cedtAmo, "350");
                             ClickOk(d);
                         }));
    EXPECT_EQ(child->Doc().Book().GetAmount(ekRcp, 3), Currency::FromUnits(350));
    EXPECT_EQ(AmountTotal(child), "450.00");

    // Delete acts on entry 3 too; the entry before it becomes current.
    child->dgdRcp->setFocus();
    EXPECT_TRUE(InDialog([] { Press(Qt::Key_Delete); }, [](TfrmVrkWork& d) { ClickOk(d); }));
    EXPECT_EQ(child->Doc().Book().CountRcp(), 4);
    EXPECT_EQ(Shown(child, ekRcp), (std::vector<int>{1}));
    EXPECT_EQ(child->Current(ekRcp), EntryPosition(1));
    EXPECT_EQ(AmountTotal(child), "100.00");

    // Undo brings entry 3 back into the filtered list, then its amount.
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Shown(child, ekRcp), (std::vector<int>{1, 3}));
    EXPECT_EQ(child->Current(ekRcp), EntryPosition(3));
    EXPECT_EQ(AmountTotal(child), "450.00");
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(AmountTotal(child), "400.00");

    // An amount typed wrong is named in the bar and the filter stays.
    TypeInto(child->filterBar->Fields->edtAmountFrom, "1.234");
    EXPECT_FALSE(child->filterBar->lblStatus->text().isEmpty());
    EXPECT_EQ(Shown(child, ekRcp), (std::vector<int>{1, 3}));
    child->filterBar->Fields->edtAmountFrom->clear();
    TypeInto(child->filterBar->Fields->edtAmountFrom, "300");
    EXPECT_TRUE(child->filterBar->lblStatus->text().isEmpty());
    EXPECT_EQ(Shown(child, ekRcp), (std::vector<int>{3}));

    // Escape in the bar clears it: the whole list, at the same entry.
    Press(Qt::Key_Escape);
    EXPECT_FALSE(child->filterBar->isVisible());
    EXPECT_EQ(Shown(child, ekRcp), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(child->Current(ekRcp), EntryPosition(3));
    EXPECT_EQ(child->dgdRcp->Row(), 3);
    EXPECT_FALSE(child->Totals->Filtered());
    EXPECT_EQ(AmountTotal(child), "1,500.00");
    EXPECT_TRUE(m_ui.Calls().empty());
}

TEST_F(FindFilterTest, FindGoesFromHitToHitAndSaysWhenThereIsNone)
{
    TfrmChild* child = Month();
    ModalDriver driver([](QWidget* modal) {
        auto* dialog = qobject_cast<FindDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->Fields->edtText->setText("ค่าน้ำ");
        dialog->rdbBothLists->setChecked(true);
        dialog->findChild<QPushButton*>("btnFind")->click();
    });
    Press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(driver.Ran());
    // From entry 1 on: entry 3, then the payment, then round to entry 1.
    EXPECT_EQ(child->ActiveKind(), ekRcp);
    EXPECT_EQ(child->Current(ekRcp), EntryPosition(3));
    EXPECT_EQ(child->dgdRcp->Row(), 3);
    Press(Qt::Key_F3);
    EXPECT_EQ(child->ActiveKind(), ekPmt);
    EXPECT_EQ(child->Current(ekPmt), EntryPosition(1));
    Press(Qt::Key_F3);
    EXPECT_EQ(child->ActiveKind(), ekRcp);
    EXPECT_EQ(child->Current(ekRcp), EntryPosition(1));
    Press(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(child->ActiveKind(), ekPmt);

    // Latin letters in any case, from the payments round to the receipts.
    child->dgdPmt->setFocus();
    EntryCriteria latin;
    latin.Text = "COFFEE";
    child->SetFind(latin, true);
    Press(Qt::Key_F3);
    EXPECT_EQ(child->ActiveKind(), ekRcp);
    EXPECT_EQ(child->Current(ekRcp), EntryPosition(4));

    EntryCriteria amount;
    amount.SatangFrom = amount.SatangTo = 99900;
    child->SetFind(amount, true);
    Press(Qt::Key_F3);
    EXPECT_EQ(m_ui.PlainMessages(), std::vector<QString>{"ไม่พบ"});
    EXPECT_EQ(child->Current(ekRcp), EntryPosition(4));
}

TEST_F(FindFilterTest, FindDialogRefusesAFieldItCannotRead)
{
    Month();
    ModalDriver driver([this](QWidget* modal) {
        auto* dialog = qobject_cast<FindDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->Fields->edtDateFrom->setText("31/13/2567");
        dialog->findChild<QPushButton*>("btnFind")->click();
        EXPECT_TRUE(dialog->isVisible()); // still asking
        EXPECT_EQ(m_ui.PlainMessages().size(), 1u);
        dialog->reject();
    });
    Press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(driver.Ran());
    ASSERT_EQ(m_ui.PlainMessages().size(), 1u);
    EXPECT_TRUE(m_ui.PlainMessages()[0].contains("31/13/2567"));
}

TEST_F(FindFilterTest, CheckListsFindingsAndShowsTheEntryOfOne)
{
    // Every sample entry has bill 123-4567: each after the first repeats it.
    TfrmChild* child = Month();
    child->filterBar->Open();
    Type("Coffee"); // the filter hides the entry a finding names
    child->CommandAction("checkBookAction")->trigger();
    auto* window = child->findChild<BookCheckWindow*>();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->lstFindings->count(), 4);
    EXPECT_EQ(window->lstFindings->item(1)->text(), "รายรับ ลำดับที่ 3: เลขที่บิล 123-4567 ซ้ำกับลำดับที่ 1");
    QListWidgetItem* item = window->lstFindings->item(1);
    const QPoint at = window->lstFindings->visualItemRect(item).center();
    QTest::mouseClick(window->lstFindings->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(window->lstFindings->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(child->Filter->IsOn());
    EXPECT_EQ(child->ActiveKind(), ekRcp);
    EXPECT_EQ(child->Current(ekRcp), EntryPosition(3));
    EXPECT_EQ(child->dgdRcp->Row(), 3);
    window->close();
}

TEST_F(FindFilterTest, TaxDetailsAreFoundFilteredAndChecked)
{
    TfrmChild* child = Month();
    TaxDetail timber;
    timber.Party.Name = "ห้างหุ้นส่วน สยามไม้";
    timber.Invoice = "TX-77";
    child->Doc().SetTaxDetail(ekRcp, EntryPosition(2), timber);
    TaxDetail seller;
    seller.Party.Name = "การประปา";
    child->Doc().SetTaxDetail(ekPmt, EntryPosition(1), seller);

    EntryCriteria invoice;
    invoice.Text = "tx-77";
    child->SetFind(invoice, true);
    Press(Qt::Key_F3);
    EXPECT_EQ(child->ActiveKind(), ekRcp);
    EXPECT_EQ(child->Current(ekRcp), EntryPosition(2));

    child->filterBar->Open();
    Type("สยาม");
    EXPECT_EQ(Shown(child, ekRcp), (std::vector<int>{2}));
    EXPECT_EQ(Shown(child, ekPmt), (std::vector<int>{}));
    // A party renamed to match joins the filter.
    seller.Party.Name = "สยามประปา";
    child->Doc().SetTaxDetail(ekPmt, EntryPosition(1), seller);
    EXPECT_EQ(Shown(child, ekPmt), (std::vector<int>{1}));

    child->CommandAction("checkBookAction")->trigger();
    auto* window = child->findChild<BookCheckWindow*>();
    ASSERT_NE(window, nullptr);
    const QList<QListWidgetItem*> found = window->lstFindings->findItems(
        "รายจ่าย ลำดับที่ 1: ขอเครดิตภาษีซื้อแต่ไม่มีเลขประจำตัวผู้เสียภาษีของผู้ขาย (สยามประปา)", Qt::MatchExactly);
    EXPECT_EQ(found.size(), 1);
    window->close();
}

} // namespace
} // namespace vrk
