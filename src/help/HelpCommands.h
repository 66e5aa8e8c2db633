#pragma once

class QWidget;

namespace vrk {

// The Help menu's commands: each shows its window modally over owner.
void ShowUsageGuide(QWidget* owner);
void ShowAbout(QWidget* owner);

} // namespace vrk
