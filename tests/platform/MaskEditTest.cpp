#include "platform/MaskEdit.h"

#include "support/FakeUi.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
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

const QString kUntouched = QStringLiteral("   -    ");
const QString kRefusal = QStringLiteral("Invalid input value.  Use escape key to abandon changes");

// A dialog with the bill field, a plain edit after it and a button.
class MaskEditDialog : public testing::Test {
  protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&m_dialog);
        layout->addWidget(m_field = new TMaskEdit);
        layout->addWidget(m_other = new QLineEdit);
        layout->addWidget(m_button = new QPushButton(QStringLiteral("OK")));
        m_button->setAutoDefault(false);
        m_dialog.show();
        m_dialog.activateWindow();
        QApplication::setActiveWindow(&m_dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog));
        m_field->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(m_field->hasFocus());
        m_field->setCursorPosition(0);
    }

    void TearDown() override { QTest::qWait(0); } // lets the refusal's timer run

    // The user presses Tab; true when the focus left the field.
    bool TabAway()
    {
        QTest::keyClick(m_field, Qt::Key_Tab);
        return m_other->hasFocus();
    }

    FakeUi m_ui;
    QDialog m_dialog;
    TMaskEdit* m_field = nullptr;
    QLineEdit* m_other = nullptr;
    QPushButton* m_button = nullptr;
};

TEST_F(MaskEditDialog, UntouchedFieldGivesBlanksAndCanBeLeft)
{
    EXPECT_EQ(m_field->Text(), kUntouched);
    EXPECT_TRUE(TabAway());
    EXPECT_TRUE(m_ui.Calls().empty());
    EXPECT_EQ(m_field->Text(), kUntouched);
}

TEST_F(MaskEditDialog, TakesOnlyDigitsAroundTheFixedDash)
{
    QTest::keyClicks(m_field, "12x3-4 567");
    EXPECT_EQ(m_field->Text(), QStringLiteral("123-4567"));
    EXPECT_EQ(m_ui.BeepCount(), 3); // "x", "-" and " "
    EXPECT_TRUE(TabAway());
    EXPECT_EQ(m_ui.ErrorReports().size(), 0u);
}

TEST_F(MaskEditDialog, PartialEntryKeepsTheFocusWithBeepAndMessage)
{
    QTest::keyClicks(m_field, "12");
    EXPECT_EQ(m_field->Text(), QStringLiteral("12 -    "));

    EXPECT_FALSE(TabAway());
    EXPECT_TRUE(m_field->hasFocus());
    EXPECT_EQ(m_ui.BeepCount(), 1);
    EXPECT_EQ(m_ui.ErrorReports(), std::vector<QString>{kRefusal});

    // Completing it lets the focus go.
    QTest::keyClicks(m_field, "34567");
    EXPECT_TRUE(TabAway());
    EXPECT_EQ(m_field->Text(), QStringLiteral("123-4567"));
    EXPECT_EQ(m_ui.ErrorReports().size(), 1u);
}

TEST_F(MaskEditDialog, ClickOnAButtonIsRefusedToo)
{
    QSignalSpy clicked(m_button, &QPushButton::clicked);
    QTest::keyClicks(m_field, "1");
    QTest::mouseClick(m_button, Qt::LeftButton);
    QTest::qWait(0);

    EXPECT_TRUE(m_field->hasFocus());
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(m_ui.ErrorReports(), std::vector<QString>{kRefusal});

    // Once the refusal is over, clicks reach the window again.
    QTest::keyClick(m_field, Qt::Key_Escape);
    QTest::mouseClick(m_button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(MaskEditDialog, DigitRemovedFromAFullTextIsRefused)
{
    m_field->SetText(QStringLiteral("123-4567"));
    m_field->setCursorPosition(8);
    QTest::keyClick(m_field, Qt::Key_Backspace);
    EXPECT_EQ(m_field->Text(), QStringLiteral("123-456 "));
    EXPECT_FALSE(TabAway());
}

TEST_F(MaskEditDialog, EscapeAbandonsTheChangesAndStaysInTheDialog)
{
    m_field->SetText(QStringLiteral("555-1234"));
    m_other->setFocus(Qt::TabFocusReason);
    m_field->setFocus(Qt::TabFocusReason);
    m_field->setCursorPosition(0);
    QTest::keyClick(m_field, Qt::Key_Delete);
    EXPECT_FALSE(TabAway());

    QTest::keyClick(m_field, Qt::Key_Escape);
    EXPECT_TRUE(m_dialog.isVisible());
    EXPECT_EQ(m_field->Text(), QStringLiteral("555-1234"));
    EXPECT_FALSE(m_field->Modified());
    EXPECT_TRUE(TabAway());
}

TEST_F(MaskEditDialog, EscapeInAnUnchangedFieldIsTheDialogs)
{
    QTest::keyClick(m_field, Qt::Key_Escape);
    EXPECT_FALSE(m_dialog.isVisible());
}

TEST_F(MaskEditDialog, ProgramTextIsNoChangeByTheUser)
{
    m_field->SetText(QStringLiteral("12 -3 5 "));
    EXPECT_EQ(m_field->Text(), QStringLiteral("12 -3 5 "));
    EXPECT_FALSE(m_field->Modified());
    EXPECT_TRUE(TabAway());
    EXPECT_TRUE(m_ui.Calls().empty());
}

TEST_F(MaskEditDialog, ClearForgetsTheChanges)
{
    QTest::keyClicks(m_field, "98");
    m_field->Clear();
    EXPECT_EQ(m_field->Text(), kUntouched);
    EXPECT_TRUE(TabAway());
    EXPECT_TRUE(m_ui.Calls().empty());
}

} // namespace
} // namespace vrk
