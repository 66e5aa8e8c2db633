#pragma once

class QWidget;

namespace vrk {

// The user's parties directory written to a CSV file the user chooses
// ("ส่งออกรายชื่อคู่ค้า…"), noted in the status bar once written.
void ExportPartiesCommand(QWidget* owner);
// The parties of a CSV file the user chooses added to the directory
// ("นำเข้ารายชื่อคู่ค้า…"); a message says how many were taken.
void ImportPartiesCommand(QWidget* owner);

} // namespace vrk
