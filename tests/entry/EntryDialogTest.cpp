#include "EntryTestSupport.h"

#include "platform/DrawGrid.h"

#include <QClipboard>
#include <QDate>
#include <QLineEdit>
#include <QUndoStack>

namespace vrk {
namespace {

using testing_support::EntryFixture;
using testing_support::Raw;
using testing_support::SampleEntry;

const QStringList kRcpSuggestions = {"ขายสินค้า", "ค่าบริการ", "ดอกเบี้ย"};
const QStringList kPmtSuggestions = {"ซื้อสินค้า",    "ค่าเช่าร้าน", "ค่าโทรศัพท์", "ค่าไฟฟ้า",
                                     "ค่าน้ำประปา", "ค่าซ่อมรถ",  "ค่าใช้จ่าย",  "เบ็ดเตล็ด"};
const QString kUntouchedBill = QStringLiteral("   -    ");

QStringList Suggestions(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

std::vector<QWidget*> Inputs(const TfrmVrkWork& d)
{
    return {d.sedtDay, d.sedtMonth, d.sedtYear, d.medtBill, d.cbbDesc,
            d.cedtAmo, d.cedtRate,  d.rdoInc,   d.rdoExc};
}

// Whether the keyboard focus is in this field (an editable combo box hands it
// to its line edit).
bool HasFocus(QWidget* field)
{
    QWidget* focused = QApplication::focusWidget();
    return focused && (focused == field || field->isAncestorOf(focused));
}

class EntryDialog : public EntryFixture {
  protected:
    // A document of n receipts dated 1, 2, ... with descriptions "a", "b", ...
    TfrmChild* Receipts(int n)
    {
        std::vector<TEntryRec> receipts;
        for (int i = 0; i < n; ++i)
            receipts.push_back(SampleEntry(i + 1, std::string(1, char('a' + i)).c_str()));
        return DocumentWith(receipts, {});
    }
    static void SetCurrent(TfrmChild* child, TEntryKind kind, int n)
    {
        child->Grid(kind)->Tag = n;
        child->WritePositionText(kind);
    }
    static QString Desc(const TfrmChild* child, TEntryKind kind, int n)
    {
        return QString::fromStdString(child->Doc().Book().GetDesc(kind, n));
    }
};

// ---- what each mode shows ----

struct ModeCase {
    const char* name;
    TEntryKind tab;
    const char* command;
    const char* caption;
    const char* ok;
    bool loads;   // fields from the current entry, or emptied
    bool deletes; // inputs disabled, list of suggestions left as it was
};

void PrintTo(const ModeCase& c, std::ostream* os)
{
    *os << c.name;
}

class EntryDialogModes : public EntryDialog, public testing::WithParamInterface<ModeCase> {};

TEST_P(EntryDialogModes, ShowCaptionSuggestionsFieldsAndOkText)
{
    const ModeCase& c = GetParam();
    TfrmChild* child = DocumentWith({SampleEntry(5, "รายรับแรก", 100)}, {SampleEntry(6, "รายจ่ายแรก", 200)});
    // The last showing left the other list's suggestions and some typing behind.
    const TEntryKind other = c.tab == ekRcp ? ekPmt : ekRcp;
    ShowTab(child, other);
    ASSERT_TRUE(InDialog([] { ClickTool("spbAdd"); },
                         [](TfrmVrkWork& d) {
                             TypeInto(d.cbbDesc, "left over");
                             d.reject();
                         }));
    ShowTab(child, c.tab);
    const QStringList before = Suggestions(frmVrkWork->cbbDesc);

    ASSERT_TRUE(
        InDialog([&] { ClickTool(c.command); },
                 [&](TfrmVrkWork& d) {
                     // A document never saved has no file name to follow the caption text.
                     EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.caption));
                     EXPECT_EQ(d.btnOK->text(), QString::fromUtf8(c.ok));
                     EXPECT_EQ(d.btnCancel->text(), "ปิด");
                     const QStringList own = c.tab == ekRcp ? kRcpSuggestions : kPmtSuggestions;
                     EXPECT_EQ(Suggestions(d.cbbDesc), c.deletes ? before : own);
                     if (c.loads) {
                         EXPECT_EQ(d.cbbDesc->currentText(), c.tab == ekRcp ? "รายรับแรก" : "รายจ่ายแรก");
                         EXPECT_EQ(d.sedtDay->Value(), c.tab == ekRcp ? 5 : 6);
                         EXPECT_EQ(d.cedtAmo->Value(), Currency::FromUnits(c.tab == ekRcp ? 100 : 200));
                         EXPECT_EQ(d.medtBill->Text(), "123-4567");
                     } else {
                         EXPECT_EQ(d.cbbDesc->currentText(), "");
                         EXPECT_EQ(d.medtBill->Text(), kUntouchedBill);
                         EXPECT_EQ(d.cedtAmo->Value(), Currency());
                         EXPECT_EQ(d.cedtVat->Value(), Currency());
                         EXPECT_EQ(d.cedtTotal->Value(), Currency());
                     }
                     for (QWidget* input : Inputs(d))
                         EXPECT_EQ(input->isEnabled(), !c.deletes) << input->objectName().toStdString();
                     EXPECT_FALSE(d.cedtVat->isEnabled());
                     EXPECT_FALSE(d.cedtTotal->isEnabled());
                     if (!c.deletes) {
                         // Whatever activation events are still on their way, the day
                         // field keeps the focus and its number stays selected.
                         QApplication::processEvents();
                         EXPECT_TRUE(HasFocus(d.sedtDay));
                         EXPECT_EQ(d.sedtDay->findChild<QLineEdit*>()->selectedText(), d.sedtDay->text());
                     }
                     Close(d);
                 }));
    EXPECT_FALSE(child->Doc().Book().Modified());
}

const ModeCase kModeCases[] = {
    {"AddReceipt", ekRcp, "spbAdd", "เพิ่มรายการรายรับ - ", "เพิ่ม", false, false},
    {"InsertReceipt", ekRcp, "spbInsert", "แทรกรายการรายรับ - ", "เพิ่ม", false, false},
    {"EditReceipt", ekRcp, "spbEdit", "แก้ไขรายการรายรับ - ", "แก้ไข", true, false},
    {"DeleteReceipt", ekRcp, "spbDelete", "ลบรายการรายรับ - ", "ลบ", true, true},
    {"AddPayment", ekPmt, "spbAdd", "เพิ่มรายการรายจ่าย - ", "เพิ่ม", false, false},
    {"InsertPayment", ekPmt, "spbInsert", "แทรกรายการรายจ่าย - ", "เพิ่ม", false, false},
    {"EditPayment", ekPmt, "spbEdit", "แก้ไขรายการรายจ่าย - ", "แก้ไข", true, false},
    {"DeletePayment", ekPmt, "spbDelete", "ลบรายการรายจ่าย - ", "ลบ", true, true},
};

INSTANTIATE_TEST_SUITE_P(Modes, EntryDialogModes, testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- adding ----

// A month of receipts typed with the keyboard alone: Tab from field to field,
// Enter on the focused OK button, the dialog open for the next entry.
TEST_F(EntryDialog, KeyboardAloneAddsAMonthOfEntriesInOneShowing)
{
    TfrmChild* child = NewDocument();
    TDrawGrid* grid = child->dgdRcp;
    const QDate today = QDate::currentDate();
    constexpr int kDays = 31;

    ASSERT_TRUE(InDialog([] { ClickTool("spbAdd"); },
                         [&](TfrmVrkWork& d) {
                             for (int day = 1; day <= kDays; ++day) {
                                 SCOPED_TRACE(day);
                                 ASSERT_TRUE(HasFocus(d.sedtDay));
                                 Type(QString::number(day));
                                 Press(Qt::Key_Tab); // month and year stay as they are
                                 Press(Qt::Key_Tab);
                                 Press(Qt::Key_Tab);
                                 ASSERT_TRUE(HasFocus(d.medtBill));
                                 Type(QString("012%1").arg(day, 4, 10, QChar('0')));
                                 Press(Qt::Key_Tab);
                                 ASSERT_TRUE(HasFocus(d.cbbDesc));
                                 Type("ขายสินค้า");
                                 Press(Qt::Key_Tab);
                                 ASSERT_TRUE(HasFocus(d.cedtAmo));
                                 Type(QString("%1.50").arg(day * 100));
                                 Press(Qt::Key_Tab);
                                 ASSERT_TRUE(HasFocus(d.btnOK));
                                 Press(Qt::Key_Return);

                                 ASSERT_EQ(child->Doc().Book().CountRcp(), day);
                                 EXPECT_TRUE(d.isVisible());
                                 EXPECT_EQ(d.medtBill->Text(), kUntouchedBill);
                                 EXPECT_EQ(d.cbbDesc->currentText(), "");
                                 EXPECT_EQ(d.cedtAmo->Value(), Currency());
                                 EXPECT_EQ(d.cedtVat->Value(), Currency());
                                 EXPECT_EQ(d.cedtTotal->Value(), Currency());
                                 EXPECT_EQ(d.sedtMonth->Value(), today.month());
                                 EXPECT_EQ(d.cedtRate->Value(), Currency::FromUnits(10));
                                 EXPECT_TRUE(d.rdoExc->isChecked());
                                 if (day == 1) {
                                     // The first entry of an empty list becomes the current one.
                                     EXPECT_EQ(grid->RowCount(), 3);
                                     EXPECT_EQ(grid->Tag, 1);
                                     EXPECT_EQ(frmMain->PanelText(1), "1 / 1");
                                 }
                             }
                             ASSERT_TRUE(HasFocus(d.sedtDay));
                             Press(Qt::Key_Escape);
                         }));

    EXPECT_FALSE(frmVrkWork->isVisible());
    EXPECT_TRUE(child->Doc().Book().Modified());
    EXPECT_EQ(grid->RowCount(), kDays + 2);
    EXPECT_EQ(grid->Tag, 1);
    EXPECT_EQ(frmMain->PanelText(1), QString("1 / %1").arg(kDays));
    // The grid scrolled so that the last row is the bottom one.
    EXPECT_GT(grid->TopRow(), 1);
    EXPECT_EQ(grid->TopRow() + grid->VisibleRowCount(), grid->RowCount());

    const TEntryRec* last = child->Doc().Book().Entry(ekRcp, kDays);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Day, kDays);
    EXPECT_EQ(last->Month, today.month());
    EXPECT_EQ(last->Year, today.year() + 543);
    EXPECT_EQ(child->Doc().Book().GetBill(ekRcp, kDays), "012-0031");
    EXPECT_EQ(Desc(child, ekRcp, kDays), "ขายสินค้า");
    EXPECT_EQ(last->Amount, Raw(31005000)); // 3,100.50
    EXPECT_EQ(last->Vat, Raw(3100500));     // 310.05
    EXPECT_EQ(last->Total, Raw(34105500));
    EXPECT_EQ(last->Rate, Currency::FromUnits(10));
    EXPECT_EQ(last->VatIncluded, 0);
    EXPECT_EQ(child->Doc().Book().Entry(ekPmt, 1), nullptr);
}

TEST_F(EntryDialog, AddKeepsTheCurrentEntryOfAListThatHasOne)
{
    TfrmChild* child = Receipts(10);
    SetCurrent(child, ekRcp, 4);
    ASSERT_TRUE(InDialog([&] { ChooseMenu(child, "Add1"); },
                         [](TfrmVrkWork& d) {
                             TypeInto(d.cbbDesc, "ใหม่");
                             TypeInto(d.cedtAmo, "5");
                             ClickOk(d);
                             Close(d);
                         }));
    EXPECT_EQ(child->Doc().Book().CountRcp(), 11);
    EXPECT_EQ(Desc(child, ekRcp, 11), "ใหม่");
    EXPECT_EQ(child->dgdRcp->RowCount(), 13);
    EXPECT_EQ(child->dgdRcp->Tag, 4);
    EXPECT_EQ(frmMain->PanelText(1), "4 / 11");
}

TEST_F(EntryDialog, EmptyDescriptionIsRefusedButBlanksAreADescription)
{
    TfrmChild* child = NewDocument();
    ASSERT_TRUE(InDialog([] { ClickTool("spbAdd"); },
                         [&](TfrmVrkWork& d) {
                             TypeInto(d.cedtAmo, "10");
                             ClickOk(d);
                             EXPECT_EQ(m_ui.BeepCount(), 1);
                             EXPECT_TRUE(HasFocus(d.cbbDesc));
                             EXPECT_EQ(child->Doc().Book().CountRcp(), 0);
                             EXPECT_TRUE(d.isVisible());
                             EXPECT_EQ(d.cedtAmo->Value(), Currency::FromUnits(10)); // nothing was cleared

                             Type("   ");
                             ClickOk(d);
                             EXPECT_EQ(child->Doc().Book().CountRcp(), 1);
                             Close(d);
                         }));
    EXPECT_EQ(Desc(child, ekRcp, 1), "   ");
    EXPECT_EQ(QString::fromStdString(child->Doc().Book().GetBill(ekRcp, 1)), kUntouchedBill);
    EXPECT_EQ(m_ui.BeepCount(), 1);
    EXPECT_EQ(m_ui.MessageBoxes().size(), 0u);
}

// ---- insert, edit, delete ----

TEST_F(EntryDialog, InsertGoesBeforeTheCurrentEntryAndBecomesIt)
{
    TfrmChild* child = Receipts(5);
    SetCurrent(child, ekRcp, 3);
    ASSERT_TRUE(InDialog([] { ClickTool("spbInsert"); },
                         [](TfrmVrkWork& d) {
                             TypeInto(d.cbbDesc, "แทรก");
                             TypeInto(d.cedtAmo, "50");
                             ClickOk(d);
                             EXPECT_FALSE(d.isVisible()); // insert ends with the first OK
                         }));
    EXPECT_EQ(child->Doc().Book().CountRcp(), 6);
    EXPECT_EQ(Desc(child, ekRcp, 2), "b");
    EXPECT_EQ(Desc(child, ekRcp, 3), "แทรก");
    EXPECT_EQ(Desc(child, ekRcp, 4), "c");
    EXPECT_EQ(child->dgdRcp->RowCount(), 8);
    EXPECT_EQ(child->dgdRcp->Tag, 3);
    EXPECT_EQ(frmMain->PanelText(1), "3 / 6");
    EXPECT_TRUE(child->Doc().Book().Modified());
}

struct DeleteCase {
    const char* name;
    TEntryKind kind;
    int count;
    int current;
    int currentAfter;
    const char* panel;
    const char* currentDescAfter;
};

void PrintTo(const DeleteCase& c, std::ostream* os)
{
    *os << c.name;
}

class EntryDialogDelete : public EntryDialog, public testing::WithParamInterface<DeleteCase> {};

TEST_P(EntryDialogDelete, RemovesTheCurrentEntryWithoutAsking)
{
    const DeleteCase& c = GetParam();
    std::vector<TEntryRec> entries;
    for (int i = 0; i < c.count; ++i)
        entries.push_back(SampleEntry(i + 1, c.count == 1 ? "" : std::string(1, char('a' + i)).c_str()));
    TfrmChild* child = c.kind == ekRcp ? DocumentWith(entries, {}) : DocumentWith({}, entries);
    ShowTab(child, c.kind);
    SetCurrent(child, c.kind, c.current);

    ASSERT_TRUE(InDialog([] { ClickTool("spbDelete"); },
                         [](TfrmVrkWork& d) {
                             ClickOk(d); // no description needed, no question asked
                             EXPECT_FALSE(d.isVisible());
                         }));
    const TDrawGrid* grid = child->Grid(c.kind);
    const int count = child->Doc().Book().Count(c.kind);
    EXPECT_EQ(count, c.count - 1);
    EXPECT_EQ(grid->RowCount(), c.count + 1);
    EXPECT_EQ(grid->Tag, c.currentAfter);
    EXPECT_EQ(frmMain->PanelText(c.kind == ekRcp ? 1 : 3), c.panel);
    EXPECT_EQ(Desc(child, c.kind, c.currentAfter), QString::fromUtf8(c.currentDescAfter));
    EXPECT_TRUE(child->Doc().Book().Modified());
    EXPECT_EQ(m_ui.Calls().size(), 0u);
}

const DeleteCase kDeleteCases[] = {
    {"LastOfFive", ekRcp, 5, 5, 4, "4 / 4", "d"},
    {"SecondOfFive", ekPmt, 5, 2, 2, "2 / 4", "c"},
    {"OnlyEntryWithoutDescription", ekRcp, 1, 1, 0, "0 / 0", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, EntryDialogDelete, testing::ValuesIn(kDeleteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Editing shows the stored values, and what an edit or delete loads is what
// the next Add starts with: date, rate and VAT kind.
TEST_F(EntryDialog, EditLoadsTheStoredEntryAndItsDateRateAndKindCarryOver)
{
    const TEntryRec inclusive = MakeEntry(5, 3, 2542, "045-0012", "ค่าไฟฟ้า", Raw(12345000), Currency(),
                                          Raw(12345000), Currency::FromUnits(7), true);
    const TEntryRec exclusive = MakeEntry(28, 2, 2543, "   -    ", "ค่าซ่อมรถ", Raw(1005500), Raw(70385),
                                          Raw(1075885), Currency::FromUnits(7), false);
    TfrmChild* child = DocumentWith({}, {inclusive, exclusive});
    ShowTab(child, ekPmt);
    ASSERT_TRUE(child->Doc().SaveTo(TempPath("march.vx")));

    // The dialog is still exclusive at 10%: loading runs the VAT rules on the
    // way and still ends with the stored values.
    ASSERT_TRUE(InDialog([] { ClickTool("spbEdit"); },
                         [](TfrmVrkWork& d) {
                             EXPECT_EQ(d.windowTitle(), "แก้ไขรายการรายจ่าย - march.vx");
                             EXPECT_EQ(Suggestions(d.cbbDesc), kPmtSuggestions);
                             EXPECT_EQ(d.sedtDay->Value(), 5);
                             EXPECT_EQ(d.sedtMonth->Value(), 3);
                             EXPECT_EQ(d.sedtYear->Value(), 2542);
                             EXPECT_EQ(d.medtBill->Text(), "045-0012");
                             EXPECT_EQ(d.cbbDesc->currentText(), "ค่าไฟฟ้า");
                             EXPECT_EQ(d.cedtAmo->Value(), Raw(12345000));
                             EXPECT_EQ(d.cedtVat->Value(), Currency());
                             EXPECT_EQ(d.cedtTotal->Value(), Raw(12345000));
                             EXPECT_EQ(d.cedtRate->Value(), Currency::FromUnits(7));
                             EXPECT_TRUE(d.rdoInc->isChecked());
                             ClickOk(d);
                             EXPECT_FALSE(d.isVisible());
                         }));
    // OK with nothing changed is no change: nothing recorded, nothing to save.
    EXPECT_FALSE(child->Doc().Book().Modified());
    EXPECT_EQ(child->Doc().UndoStack()->count(), 0);
    EXPECT_EQ(std::memcmp(child->Doc().Book().Entry(ekPmt, 1), &inclusive, sizeof inclusive), 0);

    // Now inclusive, the dialog loads an exclusive entry.
    SetCurrent(child, ekPmt, 2);
    ASSERT_TRUE(InDialog([] { ClickTool("spbEdit"); },
                         [](TfrmVrkWork& d) {
                             EXPECT_EQ(d.cedtVat->Value(), Raw(70385));
                             EXPECT_EQ(d.cedtTotal->Value(), Raw(1075885));
                             EXPECT_TRUE(d.rdoExc->isChecked());
                             EXPECT_EQ(d.cedtVat->text(), "7.04");
                             EXPECT_EQ(d.cedtTotal->text(), "107.59");
                             Close(d);
                         }));

    ASSERT_TRUE(InDialog([] { ClickTool("spbAdd"); },
                         [](TfrmVrkWork& d) {
                             EXPECT_EQ(d.sedtDay->Value(), 28);
                             EXPECT_EQ(d.sedtMonth->Value(), 2);
                             EXPECT_EQ(d.sedtYear->Value(), 2543);
                             EXPECT_EQ(d.cedtRate->text(), "7.00");
                             EXPECT_TRUE(d.rdoExc->isChecked());
                             EXPECT_EQ(d.cbbDesc->currentText(), "");
                             EXPECT_EQ(d.cedtAmo->Value(), Currency());
                             Close(d);
                         }));
}

// A click into the amount or the rate selects what is there, as Tab does:
// what is typed next replaces it instead of going in beside it.
TEST_F(EntryDialog, ClickIntoAmountAndRateReplacesTheirText)
{
    TfrmChild* child = NewDocument();
    ASSERT_TRUE(InDialog([] { ClickTool("spbAdd"); },
                         [](TfrmVrkWork& d) {
                             TypeInto(d.cbbDesc, "ขายสินค้า");
                             // Clicked towards the right, where the caret would land after "0.0".
                             QTest::mouseClick(d.cedtAmo, Qt::LeftButton, Qt::NoModifier,
                                               QPoint(d.cedtAmo->width() * 4 / 5, d.cedtAmo->height() / 2));
                             ASSERT_TRUE(HasFocus(d.cedtAmo));
                             Type("1500");
                             QTest::mouseClick(d.cedtRate, Qt::LeftButton, Qt::NoModifier,
                                               QPoint(d.cedtRate->width() / 2, d.cedtRate->height() / 2));
                             ASSERT_TRUE(HasFocus(d.cedtRate));
                             Type("7");
                             EXPECT_EQ(d.cedtRate->text(), "7");
                             ClickOk(d);
                             Close(d);
                         }));
    ASSERT_EQ(child->Doc().Book().CountRcp(), 1);
    const TEntryRec* stored = child->Doc().Book().Entry(ekRcp, 1);
    EXPECT_EQ(stored->Amount, Currency::FromUnits(1500));
    EXPECT_EQ(stored->Rate, Currency::FromUnits(7));
    EXPECT_EQ(stored->Vat, Currency::FromUnits(105));
    EXPECT_EQ(stored->Total, Currency::FromUnits(1605));
    EXPECT_EQ(m_ui.BeepCount(), 0);
}

// An amount too large to hold is never replaced by a 0.00 nobody typed: the
// last amount stays, with VAT and total worked out from it, and the user is told.
TEST_F(EntryDialog, AmountTooLargeKeepsTheLastOne)
{
    TfrmChild* child = NewDocument();
    ASSERT_TRUE(InDialog([] { ClickTool("spbAdd"); },
                         [&](TfrmVrkWork& d) {
                             TypeInto(d.cbbDesc, "ขายสินค้า");
                             TypeInto(d.cedtAmo, "250");
                             Press(Qt::Key_Tab);
                             m_ui.ClearCalls();
                             TypeInto(d.cedtAmo, "99999999999999999");
                             Press(Qt::Key_Tab);
                             EXPECT_EQ(d.cedtAmo->text(), "250.00");
                             EXPECT_EQ(d.cedtVat->text(), "25.00");
                             EXPECT_EQ(d.cedtTotal->text(), "275.00");
                             EXPECT_EQ(m_ui.BeepCount(), 1);
                             ASSERT_FALSE(m_ui.ErrorReports().empty());
                             EXPECT_TRUE(m_ui.ErrorReports().back().startsWith("ตัวเลขใหญ่เกินไป"));
                             ClickOk(d);
                             Close(d);
                         }));
    ASSERT_EQ(child->Doc().Book().CountRcp(), 1);
    EXPECT_EQ(child->Doc().Book().Entry(ekRcp, 1)->Amount, Currency::FromUnits(250));
}

// Bytes the code page leaves undefined show as a replacement character; an
// OK that did not touch the text stores them as they were, not "?".
TEST_F(EntryDialog, UnchangedTextsKeepTheirStoredBytes)
{
    TEntryRec odd = SampleEntry(3, "");
    odd.Desc.AssignBytes("\xA1\xDB\xFC x"); // Thai ko kai, two undefined bytes, " x"
    odd.Bill.AssignBytes("12\xDB-4567");
    TfrmChild* child = DocumentWith({odd, SampleEntry(4, "b")}, {});

    ASSERT_TRUE(InDialog([] { ClickTool("spbEdit"); },
                         [](TfrmVrkWork& d) {
                             EXPECT_EQ(d.cbbDesc->currentText(), QString::fromUtf8("ก\uFFFD\uFFFD x"));
                             TypeInto(d.cedtAmo, "300");
                             ClickOk(d);
                         }));
    const TEntryRec* stored = child->Doc().Book().Entry(ekRcp, 1);
    EXPECT_EQ(stored->Desc.Bytes(), "\xA1\xDB\xFC x");
    EXPECT_EQ(stored->Bill.Bytes(), "12\xDB-4567");
    EXPECT_EQ(stored->Amount, Currency::FromUnits(300));

    // An edited text is stored as shown; the next entry loaded keeps its own bytes.
    ASSERT_TRUE(InDialog([] { ClickTool("spbEdit"); },
                         [](TfrmVrkWork& d) {
                             TypeInto(d.cbbDesc, "ค่าบริการ");
                             ClickOk(d);
                         }));
    EXPECT_EQ(child->Doc().Book().GetDesc(ekRcp, 1), "ค่าบริการ");
    EXPECT_EQ(child->Doc().Book().Entry(ekRcp, 1)->Bill.Bytes(), "12\xDB-4567");
}

// ---- failures ----

enum class Setup { FullList, CurrentBeyondList };

struct FailureCase {
    const char* name;
    TEntryKind kind;
    const char* command;
    Setup setup;
    const char* message; // the "ผิดพลาด" box, or nullptr for the default error report
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class EntryDialogFailure : public EntryDialog, public testing::WithParamInterface<FailureCase> {};

TEST_P(EntryDialogFailure, IsReportedAndTheDialogStaysOpen)
{
    const FailureCase& c = GetParam();
    TfrmChild* child = NewDocument();
    const int count = c.setup == Setup::FullList ? 65535 : 2;
    Rewrite(child, [&](TVrkObj& book) {
        for (int i = 0; i < count; ++i)
            book.Add(c.kind, SampleEntry(1, "x"));
        book.SetModified(false);
    });
    TDrawGrid* grid = child->Grid(c.kind);
    grid->SetRowCount(count + 2);
    grid->Tag = c.setup == Setup::FullList ? 1 : count + 1;
    ShowTab(child, c.kind);

    ASSERT_TRUE(InDialog([&] { ClickTool(c.command); },
                         [&](TfrmVrkWork& d) {
                             if (d.cbbDesc->isEnabled())
                                 TypeInto(d.cbbDesc, "ล้น");
                             const QString desc = d.cbbDesc->currentText();
                             ClickOk(d);
                             EXPECT_TRUE(d.isVisible());
                             EXPECT_EQ(d.cbbDesc->currentText(), desc); // the fields as they were
                             Close(d);
                         }));
    ASSERT_EQ(m_ui.Calls().size(), 1u);
    const FakeUi::Call& call = m_ui.Last();
    if (c.message) {
        EXPECT_EQ(call.Kind, FakeUi::CallKind::MessageBox);
        EXPECT_EQ(call.Caption, "ผิดพลาด");
        EXPECT_EQ(call.Text, QString::fromUtf8(c.message));
        EXPECT_EQ(call.Icon, MsgIcon::Error);
        EXPECT_EQ(call.Buttons, MsgButtons::Ok);
    } else {
        EXPECT_EQ(call.Kind, FakeUi::CallKind::ErrorReport);
    }
    EXPECT_EQ(child->Doc().Book().Count(c.kind), count);
    EXPECT_EQ(grid->RowCount(), count + 2);
}

const FailureCase kFailureCases[] = {
    {"AddToAFullList", ekRcp, "spbAdd", Setup::FullList, "ไม่สามารถเพิ่มรายการรายรับได้"},
    {"InsertIntoAFullList", ekPmt, "spbInsert", Setup::FullList, "ไม่สามารถแทรกรายการรายจ่ายได้"},
    {"EditBeyondTheList", ekRcp, "spbEdit", Setup::CurrentBeyondList, "ไม่สามารถแก้ไขรายการรายรับได้"},
    {"DeleteBeyondTheListReachesTheDefaultReport", ekPmt, "spbDelete", Setup::CurrentBeyondList, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cases, EntryDialogFailure, testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- fields ----

TEST_F(EntryDialog, StartsFromTodayInTheBuddhistEraAtTenPercentExclusive)
{
    NewDocument();
    const QDate today = QDate::currentDate();
    ASSERT_TRUE(InDialog([] { ClickTool("spbAdd"); },
                         [&](TfrmVrkWork& d) {
                             EXPECT_EQ(d.sedtDay->Value(), today.day());
                             EXPECT_EQ(d.sedtMonth->Value(), today.month());
                             EXPECT_EQ(d.sedtYear->Value(), today.year() + 543);
                             EXPECT_EQ(d.cedtRate->text(), "10.00");
                             EXPECT_TRUE(d.rdoExc->isChecked());
                             EXPECT_FALSE(d.rdoInc->isChecked());
                             EXPECT_EQ(d.size(), QSize(445, 259));
                             Close(d);
                         }));
}

struct YearCase {
    const char* name;
    const char* typed;
    int value; // after leaving the field; 0: the year it had
};

void PrintTo(const YearCase& c, std::ostream* os)
{
    *os << c.name;
}

class EntryDialogYear : public EntryDialog, public testing::WithParamInterface<YearCase> {};

TEST_P(EntryDialogYear, AcceptsFourDigitsFrom1990To9999)
{
    const YearCase& c = GetParam();
    NewDocument();
    ASSERT_TRUE(InDialog([] { ClickTool("spbAdd"); },
                         [&](TfrmVrkWork& d) {
                             const int before = d.sedtYear->Value();
                             TypeInto(d.sedtYear, c.typed);
                             Press(Qt::Key_Tab);
                             const int expected = c.value ? c.value : before;
                             EXPECT_EQ(d.sedtYear->Value(), expected);
                             EXPECT_EQ(d.sedtYear->text(), QString::number(expected));
                             Close(d);
                         }));
}

const YearCase kYearCases[] = {
    {"ThisYear2569", "2569", 2569},
    {"Highest", "9999", 9999},
    {"FifthDigitRefused", "25690", 2569},
    {"BelowRangeRefused", "1989", 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, EntryDialogYear, testing::ValuesIn(kYearCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What the user sees is what the file stores: characters code page 874
// cannot hold are refused with a beep.
TEST_F(EntryDialog, BillAndDescriptionRefuseWhatTheFileCannotStore)
{
    NewDocument();
    ASSERT_TRUE(InDialog([] { ClickTool("spbAdd"); },
                         [&](TfrmVrkWork& d) {
                             TypeInto(d.cbbDesc, "ค่า");
                             Type("é");
                             EXPECT_EQ(d.cbbDesc->currentText(), "ค่า");
                             EXPECT_EQ(m_ui.BeepCount(), 1);
                             Type("น้ำ€"); // Thai marks and the euro sign are in the code page
                             EXPECT_EQ(d.cbbDesc->currentText(), "ค่าน้ำ€");
                             EXPECT_EQ(m_ui.BeepCount(), 1);
                             QApplication::clipboard()->setText("ไฟ中");
                             Press(Qt::Key_V, Qt::ControlModifier);
                             EXPECT_EQ(d.cbbDesc->currentText(), "ค่าน้ำ€");
                             EXPECT_EQ(m_ui.BeepCount(), 2);
                             // At most 25 characters.
                             Type("abcdefghijklmnopqrstuvwxyz");
                             EXPECT_EQ(d.cbbDesc->currentText().size(), 25);

                             d.medtBill->setFocus(Qt::TabFocusReason);
                             QApplication::clipboard()->setText("١٢٣٤٥٦٧"); // digits of another script
                             Press(Qt::Key_V, Qt::ControlModifier);
                             EXPECT_EQ(d.medtBill->Text(), kUntouchedBill);
                             EXPECT_EQ(m_ui.BeepCount(), 3);
                             Close(d);
                         }));
}

TEST_F(EntryDialog, EnterInAFieldDoesNotPressOkAndEscapeCloses)
{
    TfrmChild* child = NewDocument();
    ASSERT_TRUE(InDialog([] { ClickTool("spbAdd"); },
                         [&](TfrmVrkWork& d) {
                             EXPECT_FALSE(d.btnOK->isDefault());
                             EXPECT_FALSE(d.btnOK->autoDefault());
                             TypeInto(d.cbbDesc, "x");
                             Press(Qt::Key_Return);
                             TypeInto(d.cedtAmo, "5");
                             Press(Qt::Key_Enter, Qt::KeypadModifier);
                             EXPECT_EQ(child->Doc().Book().CountRcp(), 0);
                             EXPECT_TRUE(d.isVisible());
                             Press(Qt::Key_Escape);
                             EXPECT_FALSE(d.isVisible());
                         }));
    EXPECT_EQ(child->Doc().Book().CountRcp(), 0);
    EXPECT_FALSE(child->Doc().Book().Modified());
}

// Enter in a field goes on to the next field in tab order, from the day to
// the OK button, and Enter on the focused OK button stores the entry.
TEST_F(EntryDialog, EnterWalksTheFieldsToOk)
{
    TfrmChild* child = NewDocument();
    ASSERT_TRUE(InDialog([] { ClickTool("spbAdd"); },
                         [&](TfrmVrkWork& d) {
                             QApplication::processEvents();
                             ASSERT_TRUE(HasFocus(d.sedtDay));
                             const std::pair<QWidget*, const char*> walk[] = {
                                 {d.sedtMonth, nullptr}, {d.sedtYear, nullptr}, {d.medtBill, nullptr},
                                 {d.cbbDesc, "ขายของ"},  {d.cedtAmo, "250"},    {d.btnOK, nullptr},
                             };
                             for (const auto& [next, typed] : walk) {
                                 Press(Qt::Key_Return);
                                 EXPECT_TRUE(HasFocus(next)) << next->objectName().toStdString();
                                 if (typed)
                                     Type(QString::fromUtf8(typed));
                             }
                             EXPECT_EQ(child->Doc().Book().CountRcp(), 0);
                             Press(Qt::Key_Return);
                             EXPECT_EQ(child->Doc().Book().CountRcp(), 1);
                             Close(d);
                         }));
    EXPECT_EQ(child->Doc().Book().GetDesc(ekRcp, 1), "ขายของ");
    EXPECT_EQ(child->Doc().Book().GetAmount(ekRcp, 1), Currency::FromUnits(250));
}

} // namespace
} // namespace vrk
