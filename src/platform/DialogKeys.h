#pragma once

class QKeyEvent;
class QWidget;

namespace vrk {

// How a dialog of the program treats Escape and Enter.
enum class EscapeKey {
    Closes, // as a dialog with a cancel button does
    Kept,   // the dialog has no cancel button and stays open
};
enum class EnterKey {
    Default,              // as the toolkit does
    PressesFocusedButton, // the focused button, and nothing else (there is no default button)
    NextField,            // the focused button; in a field, on to the next control in tab order
};

// Deals with Escape and Enter as asked; true when the key was used up, false
// when the dialog should pass it on to its base class.
bool HandleDialogKey(QWidget& dialog, QKeyEvent& event, EscapeKey escape, EnterKey enter);

} // namespace vrk
