#include "platform/DialogKeys.h"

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
    if (enter == EnterKey::PressesFocusedButton && isEnter &&
        (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (auto* button = qobject_cast<QPushButton*>(dialog.focusWidget()); button && button->isEnabled())
            button->click();
        event.accept();
        return true;
    }
    return false;
}

} // namespace vrk
