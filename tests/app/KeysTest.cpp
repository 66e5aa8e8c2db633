// The keys of a desktop program in the main window, pressed as a user does.
#include "support/AppFixture.h"
#include "support/ModalDriver.h"

#include "help/UsageGuide.h"
#include "print/PrintConfirmation.h"

#include <QAction>
#include <QTest>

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
