#pragma once

#include <QString>

class QWidget;

namespace vrk {

// Says in the main window's status bar that a file was written, naming it
// ("เขียนแฟ้ม march.pdf เรียบร้อยแล้ว"), so that a PDF printed without a
// printer or an export is not written without a word. near is any widget of
// the program's windows; nothing is shown when there is no main window.
void ShowFileWritten(QWidget* near, const QString& path);

// Says text in the same field of the main window's status bar (toolTip: its
// detail, such as the file's whole path).
void ShowStatusMessage(QWidget* near, const QString& text, const QString& toolTip = {});

// The text of the status bar's message field ("" when none was shown).
QString StatusMessageText(QWidget* near);

} // namespace vrk
