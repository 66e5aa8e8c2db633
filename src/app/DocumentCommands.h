#pragma once

#include <QString>

class QWidget;

namespace vrk {

class TfrmChild;
class TfrmMain;

// New, Open, Save and Save as. Each reports its errors to the user.
void NewDocument(TfrmMain& main);
// Asks for a file and opens it.
void OpenDocument(TfrmMain& main);
// Opens the file in a new document window, refusing (with a message) a file
// already open or no document of the program; false when nothing was opened.
bool OpenDocumentFile(TfrmMain& main, const QString& path);
// Saves a changed or never saved document (nothing without a window).
void SaveDocument(TfrmChild* child);
// Saves the document under a name the user chooses.
void SaveDocumentAs(TfrmChild* child, QWidget* owner);
// Writes the document's entries into a CSV file the user names, starting from
// the document's own name (a beep without a window).
void ExportDocumentCsv(TfrmChild* child, QWidget* owner);

} // namespace vrk
