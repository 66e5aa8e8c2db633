#include "platform/CurrencyEdit.h"

#include "support/FakeUi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <cstdint>
#include <limits>
#include <optional>

// Readable QStrings in failure messages.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace vrk {
namespace {

Currency Raw(std::int64_t raw)
{
    return Currency::FromRaw(raw);
}

// A window with the currency edit and a plain edit to move the focus to.
class CurrencyEditWindow : public testing::Test {
  protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&m_window);
        // The plain edit first, so that it has the focus when the window opens.
        layout->addWidget(m_other = new QLineEdit);
        layout->addWidget(m_field = new TCurrencyEdit);
        m_window.show();
        m_window.activateWindow();
        QApplication::setActiveWindow(&m_window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }

    void Enter()
    {
        m_field->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(m_field->hasFocus());
    }
    void Leave()
    {
        m_other->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(m_other->hasFocus());
    }

    FakeUi m_ui;
    QWidget m_window;
    TCurrencyEdit* m_field = nullptr;
    QLineEdit* m_other = nullptr;
};

// ---- keys while typing ----

struct KeyCase {
    const char* name;
    const char* before; // text in the field, cursor at the end
    bool selectAll;
    char key; // typed character, or '\b' for Backspace
    const char* after;
    bool beeps;
};

class CurrencyEditKeys : public CurrencyEditWindow, public testing::WithParamInterface<KeyCase> {};

TEST_P(CurrencyEditKeys, AcceptsOrRefusesWithBeep)
{
    const KeyCase& c = GetParam();
    Enter();
    m_field->setText(QString::fromLatin1(c.before));
    if (c.selectAll)
        m_field->selectAll();

    if (c.key == '\b')
        QTest::keyClick(m_field, Qt::Key_Backspace);
    else
        QTest::keyClick(m_field, c.key);

    EXPECT_EQ(m_field->text(), QString::fromLatin1(c.after));
    EXPECT_EQ(m_ui.BeepCount(), c.beeps ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CurrencyEditKeys,
    testing::Values(KeyCase{"DigitIntoEmpty", "", false, '7', "7", false},
                    KeyCase{"DigitAfterPoint", "12.", false, '5', "12.5", false},
                    KeyCase{"FirstPoint", "12", false, '.', "12.", false},
                    KeyCase{"SecondPoint", "12.5", false, '.', "12.5", true},
                    KeyCase{"PointReplacingSelectionWithPoint", "1.5", true, '.', ".", false},
                    KeyCase{"MinusIntoEmpty", "", false, '-', "-", false},
                    KeyCase{"MinusOverAllSelected", "12", true, '-', "-", false},
                    KeyCase{"MinusAfterDigits", "12", false, '-', "12", true},
                    KeyCase{"SecondMinus", "-", false, '-', "-", true},
                    KeyCase{"DigitAfterMinus", "-", false, '3', "-3", false},
                    KeyCase{"Letter", "12", false, 'a', "12", true},
                    KeyCase{"Space", "12", false, ' ', "12", true},
                    KeyCase{"Comma", "1", false, ',', "1", true}, KeyCase{"Plus", "", false, '+', "", true},
                    KeyCase{"Backspace", "12.5", false, '\b', "12.", false},
                    KeyCase{"DigitBeyondSeventeen", "12345678901234567", false, '8', "12345678901234567",
                            true},
                    KeyCase{"SeventeenthDigit", "1234567890123456", false, '7', "12345678901234567", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CurrencyEditWindow, DigitBeforeTheMinusIsRefused)
{
    Enter();
    m_field->setText(QStringLiteral("-5"));
    m_field->setCursorPosition(0);
    QTest::keyClick(m_field, '3');
    EXPECT_EQ(m_field->text(), QStringLiteral("-5"));
    EXPECT_EQ(m_ui.BeepCount(), 1);
}

TEST_F(CurrencyEditWindow, PasteKeepsTheTextANumberInTheMaking)
{
    Enter();
    m_field->setText(QString());
    QGuiApplication::clipboard()->setText(QStringLiteral("12a"));
    QTest::keySequence(m_field, QKeySequence::Paste);
    EXPECT_EQ(m_field->text(), QString());
    EXPECT_EQ(m_ui.BeepCount(), 1);

    QGuiApplication::clipboard()->setText(QStringLiteral("-3.5"));
    QTest::keySequence(m_field, QKeySequence::Paste);
    EXPECT_EQ(m_field->text(), QStringLiteral("-3.5"));
    EXPECT_EQ(m_ui.BeepCount(), 1);
}

TEST_F(CurrencyEditWindow, NavigationAndTabAreNoInputToRefuse)
{
    Enter();
    QTest::keyClick(m_field, Qt::Key_Home);
    QTest::keyClick(m_field, Qt::Key_Right);
    QTest::keyClick(m_field, Qt::Key_Shift);
    QTest::keyClick(m_field, Qt::Key_Tab);
    EXPECT_EQ(m_ui.BeepCount(), 0);
    EXPECT_TRUE(m_other->hasFocus());
}

// ---- commit on leaving ----

struct CommitCase {
    const char* name;
    const char* typed;
    const char* shown;
    std::int64_t raw;
};

class CurrencyEditCommit : public CurrencyEditWindow, public testing::WithParamInterface<CommitCase> {};

TEST_P(CurrencyEditCommit, ReadsTheTextRoundedToCents)
{
    const CommitCase& c = GetParam();
    m_field->SetValue(Raw(1230000)); // something else, so that zero is a change
    Enter();
    // The program's text, so that texts no user could type are covered too.
    m_field->setText(QString::fromLatin1(c.typed));
    QSignalSpy committed(m_field, &TCurrencyEdit::committed);
    Leave();

    EXPECT_EQ(m_field->text(), QString::fromLatin1(c.shown));
    EXPECT_EQ(m_field->Value(), Raw(c.raw));
    EXPECT_EQ(committed.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CurrencyEditCommit,
    testing::Values(CommitCase{"RoundsUp", "1234.567", "1,234.57", 12345700},
                    CommitCase{"Whole", "1234567", "1,234,567.00", 12345670000},
                    CommitCase{"Negative", "-1234567.89", "-1,234,567.89", -12345678900},
                    CommitCase{"TrailingPoint", "12.", "12.00", 120000},
                    CommitCase{"LeadingPoint", ".5", "0.50", 5000}, CommitCase{"LonePoint", ".", "0.00", 0},
                    CommitCase{"Letters", "abc", "0.00", 0}, CommitCase{"Empty", "", "0.00", 0},
                    CommitCase{"LoneMinus", "-", "0.00", 0},
                    CommitCase{"NegativeRoundingToZero", "-0.004", "0.00", 0},
                    CommitCase{"HalfCentToEvenDown", "0.125", "0.12", 1200},
                    CommitCase{"HalfCentToEvenUp", "0.135", "0.14", 1400},
                    CommitCase{"JustAboveHalfCent", "0.12500001", "0.13", 1300},
                    // 1.015 is a little less as a double; the decimal text is an exact half.
                    CommitCase{"ExactDecimalHalf", "1.015", "1.02", 10200},
                    CommitCase{"LargeHalfToEven", "12345678901234.565", "12,345,678,901,234.56",
                               123456789012345600},
                    // Too large to hold: the value there was stays (see TooLargeKeepsTheLastValue).
                    CommitCase{"TooLarge", "99999999999999999", "123.00", 1230000},
                    CommitCase{"Commas", "1,234.00", "0.00", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A number too large for a money value is no zero the user typed: the field
// keeps what it held and says why.
TEST_F(CurrencyEditWindow, TooLargeKeepsTheLastValueWithABeepAndAMessage)
{
    m_field->SetValue(Raw(15000000));
    Enter();
    QTest::keyClicks(m_field, "99999999999999999");
    ASSERT_EQ(m_field->text(), QStringLiteral("99999999999999999"));
    Leave();

    EXPECT_EQ(m_field->Value(), Raw(15000000));
    EXPECT_EQ(m_field->text(), QStringLiteral("1,500.00"));
    EXPECT_EQ(m_ui.BeepCount(), 1);
    ASSERT_EQ(m_ui.ErrorReports().size(), 1u);
    EXPECT_TRUE(m_ui.ErrorReports().front().startsWith(QStringLiteral("ตัวเลขใหญ่เกินไป")));
    EXPECT_TRUE(m_ui.ErrorReports().front().contains(QStringLiteral("922,337,203,685,477.58")));

    // The largest number that fits is taken as typed.
    Enter();
    QTest::keyClicks(m_field, "922337203685477.5");
    Leave();
    EXPECT_EQ(m_field->text(), QStringLiteral("922,337,203,685,477.50"));
    EXPECT_EQ(m_ui.BeepCount(), 1);
}

// ---- entering the field with the mouse ----

// A click that gives the field the focus selects its text as Tab does, so
// what is typed next replaces it; the length limit does not stop a key typed
// over the selection.
struct ClickCase {
    const char* name;
    int maxLength;
    std::int64_t raw; // the value before the click
    double clickAt;   // where in the field, as a fraction of its width
    const char* typed;
    const char* shownAfterLeaving;
};

class CurrencyEditClick : public CurrencyEditWindow, public testing::WithParamInterface<ClickCase> {};

TEST_P(CurrencyEditClick, SelectsTheTextSoTypingReplacesIt)
{
    const ClickCase& c = GetParam();
    m_field->SetMaxLength(c.maxLength);
    m_field->SetValue(Raw(c.raw));
    const QPoint at(static_cast<int>(m_field->width() * c.clickAt), m_field->height() / 2);
    QTest::mouseClick(m_field, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_TRUE(m_field->hasFocus());
    EXPECT_EQ(m_field->selectedText(), m_field->text());

    QTest::keyClicks(m_field, c.typed);
    EXPECT_EQ(m_field->text(), QString::fromLatin1(c.typed));
    Leave();
    EXPECT_EQ(m_field->text(), QString::fromLatin1(c.shownAfterLeaving));
    EXPECT_EQ(m_ui.BeepCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CurrencyEditClick,
    testing::Values(ClickCase{"AmountAtZeroClickedInTheMiddle", 17, 0, 0.8, "1500", "1,500.00"},
                    ClickCase{"AmountClickedAtTheLeft", 17, 12345000, 0.05, "7", "7.00"},
                    ClickCase{"RateOverItsLimitClickedAtTheEnd", 4, 100000, 0.98, "7", "7.00"},
                    ClickCase{"RateAtItsLimit", 4, 75000, 0.5, "10", "10.00"}),
    [](const auto& info) { return std::string(info.param.name); });

// Once the field has the focus, a click puts the caret where it lands.
TEST_F(CurrencyEditWindow, ClickInsideTheFocusedFieldPlacesTheCaret)
{
    m_field->SetValue(Raw(12345000));
    const int middle = m_field->height() / 2;
    QTest::mouseClick(m_field, Qt::LeftButton, Qt::NoModifier, QPoint(5, middle));
    ASSERT_EQ(m_field->selectedText(), QStringLiteral("1234.50"));
    // Far from the first click, so that it is no double click.
    const QPoint second(m_field->width() - 12, middle);
    QTest::mouseClick(m_field, Qt::LeftButton, Qt::NoModifier, second);
    EXPECT_FALSE(m_field->hasSelectedText());
    EXPECT_EQ(m_field->cursorPosition(), m_field->cursorPositionAt(second));
    EXPECT_GT(m_field->cursorPosition(), 0);
}

// A key over part of the text replaces that part even when the field holds
// as many characters as it takes ("10.00" in the four-character rate field).
TEST_F(CurrencyEditWindow, KeyOverAPartSelectionAtTheLimitReplacesIt)
{
    m_field->SetMaxLength(4);
    m_field->SetValue(Raw(100000));
    Enter();
    m_field->setSelection(1, 1); // the "0" of "10.00"
    QTest::keyClick(m_field, '7');
    EXPECT_EQ(m_field->text(), QStringLiteral("17.00"));
    QTest::keyClick(m_field, '1'); // no selection: the limit holds
    EXPECT_EQ(m_field->text(), QStringLiteral("17.00"));
    EXPECT_EQ(m_ui.BeepCount(), 1);
}

// ---- text forms ----

TEST_F(CurrencyEditWindow, ShowsSeparatorsOnlyWithoutTheFocus)
{
    m_field->SetValue(Raw(-12345678900));
    EXPECT_EQ(m_field->text(), QStringLiteral("-1,234,567.89"));

    Enter();
    EXPECT_EQ(m_field->text(), QStringLiteral("-1234567.89"));
    EXPECT_EQ(m_field->selectedText(), m_field->text());
    EXPECT_TRUE(m_field->IsTyping());

    m_field->SetValue(Raw(98765430000));
    EXPECT_EQ(m_field->text(), QStringLiteral("9876543.00"));

    Leave();
    EXPECT_EQ(m_field->text(), QStringLiteral("9,876,543.00"));
    EXPECT_FALSE(m_field->IsTyping());
}

TEST_F(CurrencyEditWindow, KeepsFourDecimalsButShowsTwo)
{
    m_field->SetValue(Raw(70385));
    EXPECT_EQ(m_field->text(), QStringLiteral("7.04"));
    EXPECT_EQ(m_field->Value(), Raw(70385));
}

TEST_F(CurrencyEditWindow, SettingTheHeldValueDoesNothing)
{
    m_field->SetValue(Raw(50000));
    m_field->setText(QStringLiteral("typed"));
    QSignalSpy changed(m_field, &TCurrencyEdit::changed);
    m_field->SetValue(Raw(50000));
    EXPECT_EQ(m_field->text(), QStringLiteral("typed"));
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(CurrencyEditWindow, ProgramTextIsNotCutByTheTypingLimit)
{
    m_field->SetMaxLength(4);
    m_field->SetValue(Raw(100000));
    EXPECT_EQ(m_field->text(), QStringLiteral("10.00"));

    Enter();
    QTest::keyClicks(m_field, "7.255");
    EXPECT_EQ(m_field->text(), QStringLiteral("7.25"));
    EXPECT_EQ(m_ui.BeepCount(), 1);
}

TEST_F(CurrencyEditWindow, NegativeTextIsRed)
{
    const auto textColour = [this](QPalette::ColorGroup group) {
        return m_field->palette().color(group, QPalette::Text);
    };
    EXPECT_EQ(textColour(QPalette::Active), QColor(Qt::black));

    m_field->SetValue(Raw(-1000000));
    EXPECT_EQ(textColour(QPalette::Active), QColor(Qt::red));
    EXPECT_EQ(textColour(QPalette::Disabled), QColor(Qt::red));

    Enter();
    QTest::keyClick(m_field, '5'); // replaces the selected "-100.00"
    EXPECT_EQ(textColour(QPalette::Active), QColor(Qt::black));
    QTest::keyClick(m_field, Qt::Key_Backspace);
    QTest::keyClick(m_field, '-');
    EXPECT_EQ(textColour(QPalette::Active), QColor(Qt::red));
}

// The entry dialog recomputes VAT on every change and asks whether the user is
// typing: typed text while the field has the focus, the value otherwise.
TEST_F(CurrencyEditWindow, RaisesChangeOnEveryTextChangeTellingTypingApart)
{
    std::vector<std::pair<QString, bool>> seen;
    QObject::connect(m_field, &TCurrencyEdit::changed, m_field,
                     [&] { seen.emplace_back(m_field->text(), m_field->IsTyping()); });

    m_field->SetValue(Raw(12345000));
    Enter();
    QTest::keyClicks(m_field, "9.5");
    Leave();
    m_field->SetValue(Raw(95000)); // the value it already has

    const std::vector<std::pair<QString, bool>> expected{
        {QStringLiteral("1,234.50"), false}, {QStringLiteral("1234.50"), true},
        {QStringLiteral("9"), true},         {QStringLiteral("9."), true},
        {QStringLiteral("9.5"), true},       {QStringLiteral("9.50"), false},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(CurrencyEditWindow, AnotherWindowInFrontDoesNotCommit)
{
    Enter();
    QTest::keyClick(m_field, '-');

    QWidget box; // stands for a message box over the window
    box.show();
    box.activateWindow();
    QApplication::setActiveWindow(&box);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    EXPECT_EQ(m_field->text(), QStringLiteral("-"));
    box.close();

    QApplication::setActiveWindow(&m_window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    EXPECT_TRUE(m_field->hasFocus());
    EXPECT_EQ(m_field->text(), QStringLiteral("-"));
    EXPECT_TRUE(m_field->IsTyping());
}

// The entry dialog is closed and shown again: the field must not still count
// as being edited, or the program's values would show without separators.
TEST_F(CurrencyEditWindow, ClosingTheWindowWhileTypingCommits)
{
    Enter();
    QTest::keyClick(m_field, '5');
    m_window.hide();
    EXPECT_FALSE(m_field->IsTyping());
    EXPECT_EQ(m_field->Value(), Raw(50000));
    m_field->SetValue(Raw(12345600));
    EXPECT_EQ(m_field->text(), QStringLiteral("1,234.56"));
}

// ---- reading text as a number ----

struct TypedCase {
    const char* name;
    const char* text;
    std::optional<long double> value;
};

class CurrencyEditParseTyped : public testing::TestWithParam<TypedCase> {};

TEST_P(CurrencyEditParseTyped, ReadsTheTypedText)
{
    EXPECT_EQ(TCurrencyEdit::ParseTyped(QString::fromLatin1(GetParam().text)), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CurrencyEditParseTyped,
    testing::Values(TypedCase{"Empty", "", std::nullopt}, TypedCase{"LoneMinus", "-", std::nullopt},
                    TypedCase{"LonePoint", ".", 0.0L}, TypedCase{"TrailingPoint", "12.", 12.0L},
                    TypedCase{"Negative", "-3.5", -3.5L}, TypedCase{"Letters", "1a", std::nullopt},
                    TypedCase{"TwoPoints", "1.2.3", std::nullopt}, TypedCase{"Exponent", "1e3", std::nullopt},
                    TypedCase{"Tenth", "0.1", 0.1L}),
    [](const auto& info) { return std::string(info.param.name); });

struct ExactCase {
    const char* name;
    const char* text;
    std::optional<std::int64_t> raw;
};

class CurrencyEditParseExact : public testing::TestWithParam<ExactCase> {};

TEST_P(CurrencyEditParseExact, ReadsTenThousandths)
{
    const auto parsed = TCurrencyEdit::ParseExact(QString::fromLatin1(GetParam().text));
    ASSERT_EQ(parsed.has_value(), GetParam().raw.has_value());
    if (parsed) {
        EXPECT_EQ(parsed->Raw(), *GetParam().raw);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CurrencyEditParseExact,
    testing::Values(ExactCase{"FourDecimals", "7.0385", 70385}, ExactCase{"Negative", "-1.5", -15000},
                    ExactCase{"HalfToEvenDown", "0.00005", 0}, ExactCase{"HalfToEvenUp", "0.00015", 2},
                    ExactCase{"AboveHalf", "0.000050001", 1},
                    ExactCase{"Largest", "922337203685477.5807", std::numeric_limits<std::int64_t>::max()},
                    ExactCase{"BeyondLargest", "922337203685477.5808", std::nullopt},
                    ExactCase{"RoundingBeyondLargest", "922337203685477.58075", std::nullopt},
                    ExactCase{"NoNumber", "-", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vrk
