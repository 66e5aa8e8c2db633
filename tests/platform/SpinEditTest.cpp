#include "platform/SpinEdit.h"

#include "support/FakeUi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

// Readable QStrings in failure messages.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace vrk {
namespace {

// A window with one spin edit and a plain edit to move the focus to.
class SpinEditWindow : public testing::Test {
  protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&m_window);
        // The plain edit first, so that it has the focus when the window opens.
        layout->addWidget(m_other = new QLineEdit);
        layout->addWidget(m_field = new TSpinEdit);
        m_window.show();
        m_window.activateWindow();
        QApplication::setActiveWindow(&m_window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    }

    void Configure(int min, int max, int maxLength)
    {
        m_field->SetMinValue(min);
        m_field->SetMaxValue(max);
        m_field->SetMaxLength(maxLength);
    }
    // Focus in, the text all replaced by what is typed.
    void Type(const char* keys)
    {
        m_field->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(m_field->hasFocus());
        m_field->selectAll();
        QTest::keyClick(m_field, Qt::Key_Backspace);
        QTest::keyClicks(m_field, keys);
    }
    void Leave()
    {
        m_other->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(m_other->hasFocus());
    }

    FakeUi m_ui;
    QWidget m_window;
    TSpinEdit* m_field = nullptr;
    QLineEdit* m_other = nullptr;
};

struct LeaveCase {
    const char* name;
    int min, max, maxLength;
    int before;        // the value when the field is entered
    const char* typed; // over the whole text
    const char* shown; // after leaving the field
    int beeps;
};

class SpinEditLeave : public SpinEditWindow, public testing::WithParamInterface<LeaveCase> {};

// A number out of range is never changed into one the user did not type: a
// digit that cannot lead into the range is refused as it is typed, and a field
// left out of range gets back what it had, each with a beep.
TEST_P(SpinEditLeave, RefusesWhatIsOutOfRange)
{
    const LeaveCase& c = GetParam();
    Configure(c.min, c.max, c.maxLength);
    m_field->SetValue(c.before);
    Type(c.typed);
    Leave();
    EXPECT_EQ(m_field->text(), QString::fromLatin1(c.shown));
    EXPECT_EQ(m_field->Value(), m_field->text().toInt());
    EXPECT_EQ(m_ui.BeepCount(), c.beeps);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpinEditLeave,
    testing::Values(LeaveCase{"DayInRange", 1, 31, 2, 5, "17", "17", 0},
                    LeaveCase{"DayThreeThenSix", 1, 31, 2, 5, "36", "3", 1},
                    LeaveCase{"DayAboveRange", 1, 31, 2, 5, "45", "4", 1},
                    LeaveCase{"DayZero", 1, 31, 2, 5, "0", "5", 1},
                    LeaveCase{"DayDoubleZero", 1, 31, 2, 5, "00", "5", 2},
                    LeaveCase{"DayEmpty", 1, 31, 2, 5, "", "5", 1},
                    LeaveCase{"MonthAboveRange", 1, 12, 2, 12, "13", "1", 1},
                    LeaveCase{"YearLeftUnfinished", 1990, 9999, 4, 2560, "199", "2560", 1},
                    LeaveCase{"YearCompleteBelowRange", 1990, 9999, 4, 2560, "1989", "2560", 2},
                    LeaveCase{"YearCutAtFourDigits", 1990, 9999, 4, 2560, "25691", "2569", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Another window coming to the front is no leaving: what is being typed stays
// as typed, and is refused only when the field is really left.
TEST_F(SpinEditWindow, AnotherWindowInBetweenKeepsTheTypingAsItIs)
{
    Configure(1, 31, 2);
    m_field->SetValue(5);
    Type("0");
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(m_field, &away);
    EXPECT_EQ(m_field->text(), "0");
    EXPECT_EQ(m_ui.BeepCount(), 0);
    Leave();
    EXPECT_EQ(m_field->text(), "5");
    EXPECT_EQ(m_ui.BeepCount(), 1);
}

TEST_F(SpinEditWindow, TakesAYearDigitByDigit)
{
    Configure(1990, 9999, 4);
    m_field->SetValue(2500);
    QSignalSpy changed(m_field, &TSpinEdit::changed);
    Type("");

    for (const char* step : {"2", "25", "256", "2569"}) {
        QTest::keyClick(m_field, step[std::char_traits<char>::length(step) - 1]);
        EXPECT_EQ(m_field->text(), QString::fromLatin1(step));
        EXPECT_EQ(m_field->Value(), QString::fromLatin1(step).toInt());
    }
    Leave();
    EXPECT_EQ(m_field->Value(), 2569);
    EXPECT_EQ(m_field->text(), QStringLiteral("2569"));
    EXPECT_EQ(changed.count(), 5); // emptied, then each digit
    EXPECT_EQ(m_ui.BeepCount(), 0);
}

TEST_F(SpinEditWindow, TextThatIsNoIntegerReadsAsTheMinimum)
{
    Configure(1990, 9999, 4);
    m_field->SetValue(2560);
    Type("");
    EXPECT_EQ(m_field->Value(), 1990);

    m_field->findChild<QLineEdit*>()->setText(QStringLiteral("x1"));
    EXPECT_EQ(m_field->Value(), 1990);
}

TEST_F(SpinEditWindow, SettingTheValueClamps)
{
    Configure(1, 31, 2);
    m_field->SetValue(45);
    EXPECT_EQ(m_field->Value(), 31);
    EXPECT_EQ(m_field->text(), QStringLiteral("31"));
    m_field->SetValue(-3);
    EXPECT_EQ(m_field->Value(), 1);
}

// Typing 45 already moves the spin box's own value to 31; setting 31 must still
// rewrite the text.
TEST_F(SpinEditWindow, SettingTheClampedValueOverTypedTextRewritesIt)
{
    Configure(1, 31, 2);
    Type("45");
    m_field->SetValue(31);
    EXPECT_EQ(m_field->text(), QStringLiteral("31"));
}

TEST_F(SpinEditWindow, RefusesCharactersOtherThanDigitsWithABeep)
{
    Configure(1, 31, 2);
    Type("1");
    QTest::keyClick(m_field, 'a');
    QTest::keyClick(m_field, '-');
    EXPECT_EQ(m_field->text(), QStringLiteral("1"));
    EXPECT_EQ(m_ui.BeepCount(), 2);
}

} // namespace
} // namespace vrk
