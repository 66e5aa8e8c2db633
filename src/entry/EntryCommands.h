#pragma once

namespace vrk {

class TfrmChild;

enum class EntryCommand { Add = 1, Insert = 2, Edit = 3, Delete = 4 };

// Shows the entry dialog on the document window, in the mode for the list its
// active tab shows; Insert, Edit and Delete need a current entry and otherwise
// do nothing, as does every command without a window.
void RunEntryCommand(TfrmChild* child, EntryCommand command);

} // namespace vrk
