#pragma once

#include <QStringList>

namespace vrk {

// Opens each document named on the command line (as a file manager starts the
// program) in a window of its own, with the checks and messages of Open; a
// file that does not exist is reported with the system's reason. Call it
// once the main window is shown.
void OpenCommandLineDocuments(const QStringList& paths);

} // namespace vrk
