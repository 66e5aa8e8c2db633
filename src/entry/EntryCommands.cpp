#include "entry/EntryCommands.h"

#include "docwin/DocumentWindow.h"
#include "entry/EntryDialog.h"

namespace vrk {

void RunEntryCommand(TfrmChild* child, EntryCommand command)
{
    if (!child || !frmVrkWork)
        return;
    const TEntryKind kind = child->ActiveKind();
    const EntryPosition current = child->Current(kind);
    if (command != EntryCommand::Add && current.IsNone())
        return;
    frmVrkWork->Tag = EntryMode(kind, command);
    frmVrkWork->Doc = &child->Doc();
    frmVrkWork->At = current;
    frmVrkWork->exec();
}

} // namespace vrk
