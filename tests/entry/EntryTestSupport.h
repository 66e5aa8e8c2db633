#pragma once

#include "support/AppFixture.h"
#include "support/ModalDriver.h"

#include "entry/EntryDialog.h"
#include "platform/CurrencyEdit.h"
#include "platform/MaskEdit.h"
#include "platform/SpinEdit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <ostream>

// Readable QStrings in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace vrk {

inline void PrintTo(Currency value, std::ostream* os)
{
    *os << FormatAmount(value) << " (raw " << value.Raw() << ')';
}

namespace testing_support {

inline Currency Raw(std::int64_t raw)
{
    return Currency::FromRaw(raw);
}

// The window tests of the entry commands and the entry dialog: the dialog is
// opened through the real commands and driven with keys and clicks.
class EntryFixture : public AppFixture {
  protected:
    using DialogAction = std::function<void(TfrmVrkWork& dialog)>;

    // Opens the entry dialog with open() and runs act on it while it is up.
    // The action must leave the dialog closed. False when no dialog showed.
    static bool InDialog(const std::function<void()>& open, const DialogAction& act)
    {
        return InModal<TfrmVrkWork>(open, act);
    }

    // The four commands from the tool bar, and from the document window's Command menu.
    static void ClickTool(const char* name) { frmMain->ToolButton(QString::fromLatin1(name))->click(); }
    static void ChooseMenu(TfrmChild* child, const char* name)
    {
        auto* action = child->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }

    static void ShowTab(TfrmChild* child, TEntryKind kind)
    {
        child->PageCtrl->setCurrentWidget(kind == ekRcp ? child->tabRcp : child->tabPmt);
    }

    // Keys go where the keyboard focus is, as a user's do.
    static QWidget* Focused() { return QApplication::focusWidget(); }
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = Focused();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
    }
    // Types the text character by character, Thai included.
    static void Type(const QString& text)
    {
        for (const QChar c : text) {
            QWidget* target = Focused();
            ASSERT_NE(target, nullptr);
            if (c.unicode() < 0x80)
                QTest::keyClick(target, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // Moves into a field as Tab would, with its text selected, and types.
    static void TypeInto(QWidget* field, const QString& text)
    {
        field->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(Focused(), field) << field->objectName().toStdString();
        Type(text);
    }

    // Closes the dialog the way the user does, with its close button.
    static void Close(TfrmVrkWork& dialog) { QTest::mouseClick(dialog.btnCancel, Qt::LeftButton); }
    // Presses OK with the mouse, which moves the focus to it first.
    static void ClickOk(TfrmVrkWork& dialog) { QTest::mouseClick(dialog.btnOK, Qt::LeftButton); }

  public:
    // The same, for actions kept in tables of cases.
    static void ClickOkOf(TfrmVrkWork& dialog) { ClickOk(dialog); }
};

} // namespace testing_support
} // namespace vrk
