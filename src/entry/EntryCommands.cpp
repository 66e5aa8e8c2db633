#include "app/Vrku.h"

#include "VrkWork.h"
#include "docwin/VrkChild.h"
#include "platform/DrawGrid.h"

#include <QTabWidget>

namespace vrk {
namespace {

enum class EntryCommand { Add = 1, Insert = 2, Edit = 3, Delete = 4 };

// Shows the entry dialog in the mode for the active tab's list; Insert, Edit
// and Delete need a current entry and otherwise do nothing.
void RunEntryCommand(TfrmMain& main, EntryCommand command)
{
    TfrmChild* child = main.ActiveChild();
    if (!child || !frmVrkWork)
        return;
    const bool receipts = child->PageCtrl->currentWidget() == child->tabRcp;
    const TDrawGrid* grid = receipts ? child->dgdRcp : child->dgdPmt;
    if (command != EntryCommand::Add && grid->Tag == 0)
        return;
    frmVrkWork->Tag = (receipts ? 10 : 20) + static_cast<int>(command);
    frmVrkWork->exec();
}

} // namespace

void TfrmMain::spbAddClick()
{
    RunEntryCommand(*this, EntryCommand::Add);
}
void TfrmMain::spbInsertClick()
{
    RunEntryCommand(*this, EntryCommand::Insert);
}
void TfrmMain::spbEditClick()
{
    RunEntryCommand(*this, EntryCommand::Edit);
}
void TfrmMain::spbDeleteClick()
{
    RunEntryCommand(*this, EntryCommand::Delete);
}

} // namespace vrk
