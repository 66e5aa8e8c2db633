#pragma once

#include <QStatusBar>

namespace vrk {

// A status bar whose panels draw their own frames (or none): the bar draws
// only its background. A style sheet would do the same, at the cost of a
// style-sheet style for the whole bar, measurable in a start of the program.
class TPlainStatusBar final : public QStatusBar {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPlainStatusBar)

  public:
    explicit TPlainStatusBar(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vrk
