#pragma once

#include <QWidget>

namespace vrk {

// The decoration at the left edge of the entry dialog: a receipt book, a
// pencil and a few coins, drawn to whatever size the widget has.
class TEntryPicture final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TEntryPicture)

  public:
    explicit TEntryPicture(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vrk
