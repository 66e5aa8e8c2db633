#pragma once

#include <QString>

namespace vrk {

class TVrkObj;

// Asks before a save would overwrite the document's file that was changed on
// disk since it was read or saved; true when the save may go ahead (nothing
// changed, or the user said Yes).
bool AllowOverwriteOfChangedFile(const TVrkObj& doc, const QString& path);

} // namespace vrk
