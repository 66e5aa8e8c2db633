#pragma once

namespace vrk {

// Gives the application the program's icon, which every window without an
// icon of its own (the main window, the document windows) then carries.
void SetProgramIcon();

} // namespace vrk
