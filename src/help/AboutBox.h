#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vrk {

// The About box: the program's title over its shadow, the platform it is made
// for, and the team's credit with its contact lines.
class TfrmVrkAbout final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmVrkAbout)

  public:
    explicit TfrmVrkAbout(QWidget* parent = nullptr);
    ~TfrmVrkAbout() override;

    QLabel* Label1 = nullptr; // the title's grey shadow
    QLabel* Label2 = nullptr; // the title
    QLabel* Label9 = nullptr; // the platform
    QLabel* Label5 = nullptr; // web address
    QLabel* Label6 = nullptr; // e-mail address
    QLabel* Label3 = nullptr; // "developed by"
    QLabel* Label4 = nullptr; // the team's name
    QPushButton* Button1 = nullptr;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The About box while it is shown; nullptr otherwise.
extern TfrmVrkAbout* frmVrkAbout;

} // namespace vrk
