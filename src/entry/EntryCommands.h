#pragma once

#include "entry/EntryMode.h"

namespace vrk {

class TfrmChild;

// Shows the entry dialog on the window's document, in the mode for the list
// its active tab shows, at that list's current entry; Insert, Edit and Delete
// need a current entry and otherwise do nothing, as does every command
// without a window.
void RunEntryCommand(TfrmChild* child, EntryCommand command);

} // namespace vrk
