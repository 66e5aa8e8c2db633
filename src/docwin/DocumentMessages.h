#pragma once

#include <QString>

namespace vrk {

// The message shown when a save is refused for lack of disk space.
QString SaveRefusedMessage();
// The message for a file that is no document of the program.
QString NotADocumentMessage(const QString& path);
// The message for a file that a document window already shows.
QString AlreadyOpenMessage(const QString& path);

} // namespace vrk
