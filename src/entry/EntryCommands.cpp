#include "entry/EntryCommands.h"

#include "docwin/DocumentWindow.h"
#include "entry/EntryDialog.h"
#include "platform/DrawGrid.h"

namespace vrk {

void RunEntryCommand(TfrmChild* child, EntryCommand command)
{
    if (!child || !frmVrkWork)
        return;
    const TEntryKind kind = child->ActiveKind();
    if (command != EntryCommand::Add && child->Grid(kind)->Tag == 0)
        return;
    frmVrkWork->Tag = (kind == ekRcp ? 10 : 20) + static_cast<int>(command);
    frmVrkWork->Child = child;
    frmVrkWork->exec();
}

} // namespace vrk
