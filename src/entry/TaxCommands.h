#pragma once

namespace vrk {

class TfrmChild;

// The tax invoice details of the current entry of the window's active list
// ("ข้อมูลใบกำกับภาษี…"); nothing without a window or a current entry.
void RunTaxDetailsCommand(TfrmChild* child);
// The shop profile of the window's document ("ข้อมูลผู้ประกอบการ…").
void RunShopCommand(TfrmChild* child);
// The details read from the side file that matched no entry: each can be
// attached to the current entry of its list or discarded.
void RunOrphanDetailsCommand(TfrmChild* child);

} // namespace vrk
