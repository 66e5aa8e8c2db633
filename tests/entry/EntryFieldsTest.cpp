// The entry fields as a user reaches them: a click, then typing; and the VAT
// stored from what was committed, whatever was typed on the way.
#include "EntryTestSupport.h"

#include "platform/DrawGrid.h"

#include <QUndoStack>

namespace vrk {
namespace {

using testing_support::EntryFixture;
using testing_support::Raw;

class EntryFields : public EntryFixture {};

// ---- a click selects, so typing replaces ----

struct ClickCase {
    const char* name;
    const char* field;
    const char* shown;  // what the field showed before the click
    const char* typed;  // after the click
    const char* stored; // the entry's date or bill as stored
    int beeps;
};

void PrintTo(const ClickCase& c, std::ostream* os)
{
    *os << c.name;
}

class EntryFieldClick : public EntryFields, public testing::WithParamInterface<ClickCase> {};

// The stored date as "d/m/yyyy" and the bill as its eight characters.
QString StoredDate(const TEntryRec& e)
{
    return QStringLiteral("%1/%2/%3").arg(e.Day).arg(e.Month).arg(e.Year);
}

TEST_P(EntryFieldClick, ClickThenTypingFillsTheField)
{
    const ClickCase& c = GetParam();
    TfrmChild* child = NewDocument();
    ASSERT_TRUE(InDialog([] { ClickTool("spbAdd"); },
                         [&](TfrmVrkWork& d) {
                             d.sedtDay->SetValue(3);
                             d.sedtMonth->SetValue(12);
                             d.sedtYear->SetValue(2569);
                             if (QString(c.field) == "medtBill" && QString(c.shown).trimmed() != "-")
                                 d.medtBill->SetText(QString::fromLatin1(c.shown));
                             TypeInto(d.cbbDesc, "ขายสินค้า");
                             QWidget* field = d.findChild<QWidget*>(QString::fromLatin1(c.field));
                             ASSERT_NE(field, nullptr);
                             const QString shown = QString(c.field) == "medtBill"
                                                       ? d.medtBill->Text()
                                                       : static_cast<TSpinEdit*>(field)->text();
                             EXPECT_EQ(shown, QString::fromLatin1(c.shown));
                             m_ui.ClearCalls();
                             // Clicked in the middle, where the caret would land between characters.
                             QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier,
                                               QPoint(field->width() / 2, field->height() / 2));
                             ASSERT_EQ(QApplication::focusWidget(), field);
                             Type(QString::fromLatin1(c.typed));
                             TypeInto(d.cedtAmo, "10");
                             ClickOk(d);
                             EXPECT_TRUE(m_ui.ErrorReports().empty());
                             EXPECT_EQ(m_ui.BeepCount(), c.beeps);
                             Close(d);
                         }));
    ASSERT_EQ(child->Doc().Book().CountRcp(), 1);
    const TEntryRec& stored = *child->Doc().Book().Entry(ekRcp, 1);
    const QString got = QString(c.field) == "medtBill"
                            ? QString::fromLatin1(stored.Bill.Bytes().data(), stored.Bill.Bytes().size())
                            : StoredDate(stored);
    EXPECT_EQ(got, QString::fromLatin1(c.stored));
}

const ClickCase kClickCases[] = {
    {"DayShowing3Typed6", "sedtDay", "3", "6", "6/12/2569", 0},
    {"DayShowing3Typed36IsRefused", "sedtDay", "3", "36", "3/12/2569", 1},
    {"DayTyped31", "sedtDay", "3", "31", "31/12/2569", 0},
    {"MonthShowing12Typed1", "sedtMonth", "12", "1", "3/1/2569", 0},
    {"MonthTyped13IsRefused", "sedtMonth", "12", "13", "3/1/2569", 1},
    {"YearTyped2570", "sedtYear", "2569", "2570", "3/12/2570", 0},
    {"EmptyBillFillsFromTheStart", "medtBill", "   -    ", "1234567", "123-4567", 0},
    {"FullBillIsReplaced", "medtBill", "045-0012", "9876543", "987-6543", 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, EntryFieldClick, testing::ValuesIn(kClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- VAT from the committed amount and rate ----

struct CommitCase {
    const char* name;
    const char* rate;
    const char* amount;
    std::int64_t vat;   // ten-thousandths
    std::int64_t total; // ten-thousandths
};

void PrintTo(const CommitCase& c, std::ostream* os)
{
    *os << c.name;
}

class EntryCommittedVat : public EntryFields, public testing::WithParamInterface<CommitCase> {};

// While the amount is typed its text is read as a binary number, which can
// fall just short of a half; what is stored is worked out again from the
// committed value, exactly (halves to even).
TEST_P(EntryCommittedVat, StoresTheVatOfTheCommittedAmount)
{
    const CommitCase& c = GetParam();
    TfrmChild* child = NewDocument();
    ASSERT_TRUE(InDialog([] { ClickTool("spbAdd"); },
                         [&](TfrmVrkWork& d) {
                             TypeInto(d.cbbDesc, "ขายสินค้า");
                             TypeInto(d.cedtRate, c.rate);
                             TypeInto(d.cedtAmo, c.amount);
                             Press(Qt::Key_Tab);
                             EXPECT_EQ(d.cedtVat->Value(), Raw(c.vat));
                             EXPECT_EQ(d.cedtTotal->Value(), Raw(c.total));
                             ClickOk(d);
                             Close(d);
                         }));
    ASSERT_EQ(child->Doc().Book().CountRcp(), 1);
    const TEntryRec& stored = *child->Doc().Book().Entry(ekRcp, 1);
    EXPECT_EQ(stored.Vat, Raw(c.vat));
    EXPECT_EQ(stored.Total, Raw(c.total));
}

const CommitCase kCommitCases[] = {
    {"Amount2_37At7_5", "7.5", "2.37", 1778, 25478},  {"Amount0_21At7_5", "7.5", "0.21", 158, 2258},
    {"Amount1_07At7_5", "7.5", "1.07", 802, 11502},   {"Amount0_13At1_5", "1.5", "0.13", 20, 1320},
    {"Amount0_27At1_5", "1.5", "0.27", 40, 2740},     {"Amount1_18At1_25", "1.25", "1.18", 148, 11948},
    {"Amount2_62At1_25", "1.25", "2.62", 328, 26528},
};

INSTANTIATE_TEST_SUITE_P(Cases, EntryCommittedVat, testing::ValuesIn(kCommitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Edit, then OK ----

struct EditCase {
    const char* name;
    std::function<void(TfrmVrkWork&)> act;
    bool changes;
    std::int64_t vat; // stored afterwards
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

class EntryEditThenOk : public EntryFields, public testing::WithParamInterface<EditCase> {};

// An entry whose VAT was once worked out from the typed text (0.1777 where
// the committed 2.37 at 7.5 % gives 0.1778): an edit that changes nothing
// stores nothing and records nothing.
TEST_P(EntryEditThenOk, StoresExactlyWhatWasLoadedUnlessSomethingChanged)
{
    const EditCase& c = GetParam();
    const TEntryRec entry =
        MakeEntry(5, 3, 2569, "045-0012", "ขายสินค้า", Raw(23700), Raw(1777), Raw(25477), Raw(75000), false);
    TfrmChild* child = DocumentWith({entry}, {});
    ASSERT_FALSE(child->Doc().Book().Modified());
    ASSERT_TRUE(InDialog([] { ClickTool("spbEdit"); },
                         [&](TfrmVrkWork& d) {
                             EXPECT_EQ(d.cedtVat->Value(), Raw(1777));
                             c.act(d);
                         }));
    EXPECT_EQ(child->Doc().Book().Modified(), c.changes);
    EXPECT_EQ(child->Doc().UndoStack()->count(), c.changes ? 1 : 0);
    EXPECT_EQ(child->Doc().Book().Entry(ekRcp, 1)->Vat, Raw(c.vat));
    if (!c.changes)
        EXPECT_EQ(std::memcmp(child->Doc().Book().Entry(ekRcp, 1), &entry, sizeof entry), 0);
}

const EditCase kEditCases[] = {
    {"OkAtOnce", [](TfrmVrkWork& d) { EntryFixture::ClickOkOf(d); }, false, 1777},
    {"TabThroughEveryFieldThenEnter",
     [](TfrmVrkWork& d) {
         // Day, month, year, bill, description and amount, each left by Tab.
         for (int i = 0; i < 6; ++i)
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
         ASSERT_EQ(QApplication::focusWidget(), d.btnOK);
         QTest::keyClick(d.btnOK, Qt::Key_Return);
     },
     false, 1777},
    {"AmountRetypedAsItWas",
     [](TfrmVrkWork& d) {
         d.cedtAmo->setFocus(Qt::TabFocusReason);
         for (const char key : {'2', '.', '3', '7'})
             QTest::keyClick(d.cedtAmo, key);
         EntryFixture::ClickOkOf(d);
     },
     false, 1777},
    {"NewAmount",
     [](TfrmVrkWork& d) {
         d.cedtAmo->setFocus(Qt::TabFocusReason);
         for (const char key : {'0', '.', '2', '1'})
             QTest::keyClick(d.cedtAmo, key);
         EntryFixture::ClickOkOf(d);
     },
     true, 158},
};

INSTANTIATE_TEST_SUITE_P(Cases, EntryEditThenOk, testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the delete dialog is the question: Enter deletes, Escape does not ----

TEST_F(EntryFields, DeleteDialogTakesEnterAsDeleteAndEscapeAsClose)
{
    TfrmChild* child =
        DocumentWith({testing_support::SampleEntry(1, "a"), testing_support::SampleEntry(2, "b")}, {});
    ASSERT_TRUE(InDialog([] { ClickTool("spbDelete"); },
                         [](TfrmVrkWork& d) {
                             EXPECT_EQ(QApplication::focusWidget(), d.btnOK);
                             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                             EXPECT_FALSE(d.isVisible());
                         }));
    EXPECT_EQ(child->Doc().Book().CountRcp(), 2);
    ASSERT_TRUE(InDialog([] { ClickTool("spbDelete"); },
                         [](TfrmVrkWork& d) {
                             ASSERT_EQ(QApplication::focusWidget(), d.btnOK);
                             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                             EXPECT_FALSE(d.isVisible());
                         }));
    EXPECT_EQ(child->Doc().Book().CountRcp(), 1);
}

} // namespace
} // namespace vrk
