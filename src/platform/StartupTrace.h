#pragma once

class QWidget;

namespace vrk {

// Timing of a start, for finding what delays the first window: with
// VRK_STARTUP_TRACE=1 in the environment each step prints to stderr the
// milliseconds since StartStartupTrace ("vrk start: 12.3 ms main window
// built"); otherwise every call does nothing.
void StartStartupTrace();
void StartupStep(const char* step);
// Marks the window's first paint, the end of a start.
void TraceFirstPaint(QWidget* window);

} // namespace vrk
