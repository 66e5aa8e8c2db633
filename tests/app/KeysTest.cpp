// The keys of a desktop program in the main window, pressed as a user does.
#include "support/AppFixture.h"
#include "support/ModalDriver.h"

#include "docwin/DocumentWindow.h"
#include "help/UsageGuide.h"
#include "print/PrintConfirmation.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace vrk {
namespace {

using testing_support::AppFixture;

class KeysTest : public AppFixture {
  protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_TRUE(ActivateMainWindow());
    }

    // The key goes where the keyboard is: the focused widget of the main
    // window, once it is active again (after a dialog, say).
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        EXPECT_TRUE(ActivateMainWindow());
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : frmMain;
        QTest::keyClick(target, key, modifiers);
    }
};

TEST_F(KeysTest, MenusShowTheirKeys)
{
    const std::pair<const char*, const char*> keys[] = {
        {"New1", "Ctrl+N"},          {"Open1", "Ctrl+O"},  {"Save1", "Ctrl+S"},
        {"Saveas1", "Ctrl+Shift+S"}, {"Print1", "Ctrl+P"}, {"Content1", "F1"},
    };
    for (const auto& [name, key] : keys)
        EXPECT_EQ(frmMain->MenuAction(name)->shortcut().toString(), QString::fromLatin1(key)) << name;
    frmMain->spbNewClick();
    EXPECT_EQ(frmMain->findChild<QAction*>("Undo1")->shortcut().toString(), "Ctrl+Z");
    EXPECT_EQ(frmMain->findChild<QAction*>("Redo1")->shortcuts().size(), 2);
}

// Every tool-bar command can be reached from the keyboard: a menu item with
// an access letter of its own in its menu, which runs what the button runs.
TEST_F(KeysTest, EveryToolBarCommandHasAMenuItemWithAnAccessLetter)
{
    frmMain->spbNewClick(); // the Command menu is there with a document window
    const std::pair<const char*, const char*> paths[] = {
        {"spbNew", "New1"},
        {"spbOpen", "Open1"},
        {"spbSave", "Save1"},
        {"spbPrint", "Print1"},
        {"spbPreview", "Preview1"},
        {"spbPrintSetup", "PrintSetup1"},
        {"spbExit", "Exit1"},
        {"spbOption", "Option1"},
        {"spbFont", "Font1"},
        {"spbCascade", "Cascade1"},
        {"spbTile", "Tie1"},
        {"spbAdd", "Add1"},
        {"spbInsert", "Insert1"},
        {"spbEdit", "Edit1"},
        {"spbDelete", "Delete1"},
        {"vatSummaryButton", "vatSummaryAction"},
        {"salesTaxReportButton", "salesTaxReportAction"},
        {"purchaseTaxReportButton", "purchaseTaxReportAction"},
        {"pp30Button", "pp30Action"},
    };
    emit frmMain->WindowMenu()->aboutToShow();
    for (const auto& [button, item] : paths) {
        ASSERT_NE(frmMain->ToolButton(button), nullptr) << button;
        auto* action = frmMain->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        const QString text = action->text();
        const qsizetype amp = text.indexOf(u'&');
        ASSERT_TRUE(amp >= 0 && amp + 1 < text.size()) << item << ": " << text.toStdString();
        // No other item of the same menu has the same letter.
        for (QObject* owner : action->associatedObjects()) {
            auto* menu = qobject_cast<QMenu*>(owner);
            if (!menu)
                continue;
            for (QAction* other : menu->actions()) {
                const qsizetype otherAmp = other->text().indexOf(u'&');
                if (other != action && otherAmp >= 0 && otherAmp + 1 < other->text().size())
                    EXPECT_NE(other->text()[otherAmp + 1], text[amp + 1])
                        << item << " and " << other->objectName().toStdString();
            }
        }
    }
    // Preview from its menu item acts as the button does: without a document
    // window it beeps.
    for (TfrmChild* child : frmMain->Children())
        child->CloseWithoutQuestion();
    QApplication::processEvents();
    m_ui.ClearCalls();
    frmMain->MenuAction("Preview1")->trigger();
    EXPECT_EQ(m_ui.BeepCount(), 1);
}

TEST_F(KeysTest, FileKeysRunTheirCommands)
{
    struct Case {
        const char* Name;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        FakeUi::CallKind Asks; // the dialog the command asks through
    };
    const Case cases[] = {
        {"Open", Qt::Key_O, Qt::ControlModifier, FakeUi::CallKind::OpenDialog},
        {"Save of a new document", Qt::Key_S, Qt::ControlModifier, FakeUi::CallKind::SaveDialog},
        {"Save as", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, FakeUi::CallKind::SaveDialog},
    };
    Press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(frmMain->Children().size(), 1);
    for (const Case& c : cases) {
        m_ui.ClearCalls();
        Press(c.Key, c.Modifiers);
        ASSERT_EQ(m_ui.Calls().size(), 1u) << c.Name;
        EXPECT_EQ(m_ui.Calls()[0].Kind, c.Asks) << c.Name;
    }
}

TEST_F(KeysTest, WindowKeysCreateSwitchAndClose)
{
    Press(Qt::Key_N, Qt::ControlModifier);
    Press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(frmMain->Children().size(), 2);
    TfrmChild* second = frmMain->ActiveChild();
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_NE(frmMain->ActiveChild(), second);
    Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(frmMain->ActiveChild(), second);
    Press(Qt::Key_F4, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(frmMain->Children().size(), 1);
    EXPECT_NE(frmMain->ActiveChild(), second);
    // Ctrl+W does the same, for desktops that take Ctrl+F4 for themselves.
    Press(Qt::Key_W, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(frmMain->Children().size(), 0);
}

TEST_F(KeysTest, PrintAndGuideKeysShowTheirWindows)
{
    Press(Qt::Key_N, Qt::ControlModifier);
    bool confirmation = false;
    {
        ModalDriver d([&confirmation](QWidget* w) {
            confirmation = qobject_cast<TfrmPrint*>(w) != nullptr;
            w->close();
        });
        Press(Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(d.Ran());
    }
    EXPECT_TRUE(confirmation);
    bool guide = false;
    {
        ModalDriver d([&guide](QWidget* w) {
            guide = qobject_cast<TfrmVrkHelp2*>(w) != nullptr;
            w->close();
        });
        Press(Qt::Key_F1);
        EXPECT_TRUE(d.Ran());
    }
    EXPECT_TRUE(guide);
}

} // namespace
} // namespace vrk
