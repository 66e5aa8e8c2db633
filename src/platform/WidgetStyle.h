#pragma once

class QColor;
class QLabel;
class QWidget;

namespace vrk {

// The Thai faces that stand in for the program's fonts run wider and taller
// than the narrow faces its dialogs were laid out for. A label keeps its place:
// its font shrinks (down to smallestPixels) until the text fits the label's
// width, and the label grows down to the font's line height so that marks
// below the line are not cut off.
void FitLabelText(QLabel* label, int smallestPixels);

// Gives a label its own text colour.
void SetLabelColour(QLabel* label, const QColor& colour);

// Places a window at the centre of the primary screen's available area.
void CentreOnScreen(QWidget* window);

} // namespace vrk
