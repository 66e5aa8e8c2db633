#pragma once

class QWidget;

namespace vrk {

class TfrmChild;

// Entries of a CSV file the user chooses brought into the window's document
// ("นำเข้า CSV…"): the import dialog shows the rows and how they are read,
// and the rows ticked are appended as one change that one undo takes back.
// The status bar says how many were taken. A beep without a window.
void ImportCsvCommand(TfrmChild* child, QWidget* owner);

} // namespace vrk
