#include "platform/DialogKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace vrk {

bool HandleDialogKey(QWidget& dialog, QKeyEvent& event, EscapeKey escape, EnterKey enter)
{
    if (escape == EscapeKey::Kept && event.matches(QKeySequence::Cancel)) {
        event.accept();
        return true;
    }
    const bool isEnter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
    if (enter != EnterKey::Default && isEnter &&
        (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        auto* button = qobject_cast<QPushButton*>(dialog.focusWidget());
        if (button && button->isEnabled())
            button->click();
        else if (!button && enter == EnterKey::NextField && dialog.focusWidget()) {
            // As Tab does, so a field that refuses to be left (a bill with
            // digits missing) still says so.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(dialog.focusWidget(), &tab);
        }
        event.accept();
        return true;
    }
    return false;
}

} // namespace vrk
