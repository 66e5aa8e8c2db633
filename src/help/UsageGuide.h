#pragma once

#include <QDialog>
#include <QPixmap>

class QPainter;
class QPushButton;
class QScrollArea;
class QWidget;

namespace vrk {

// The usage guide: one long page, painted in code, that explains the tool
// buttons (with the tool bar's own pictures), the menus, the windows and the
// general use of the program. It holds no state and changes nothing.
class TfrmVrkHelp2 final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmVrkHelp2)

  public:
    explicit TfrmVrkHelp2(QWidget* parent = nullptr);
    ~TfrmVrkHelp2() override;

    QWidget* Panel1 = nullptr;
    QPushButton* Button1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QWidget* pbx = nullptr; // the paint box that carries the whole guide

    // Draws the guide in the paint box's coordinates.
    void pbxPaint(QPainter& painter) const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QPixmap m_image1; // the next-page arrow
    QPixmap m_image2; // the previous-page arrow
};

// The guide while it is shown; nullptr otherwise.
extern TfrmVrkHelp2* frmVrkHelp2;

} // namespace vrk
