#pragma once

class QWidget;

namespace vrk {

// Gives the application the program's icon, which every window without an
// icon of its own (the main window, the document windows) then carries.
void SetProgramIcon();

// The same, once window has first painted (or a second has passed, should it
// not paint): reading and handing over the icon's eight pictures takes a few
// milliseconds the window's first picture need not wait for.
void SetProgramIconAfterFirstPaint(QWidget* window);

} // namespace vrk
