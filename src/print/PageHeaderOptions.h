#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vrk {

// The page-header options dialog: left, centre and right texts and the
// page-number switch. Neither button is a default: Enter acts only on a
// focused button, and Esc does not close the dialog.
class TfrmVrkOption final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmVrkOption)

  public:
    explicit TfrmVrkOption(QWidget* parent = nullptr);
    ~TfrmVrkOption() override;

    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* edtLeft = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* edtCenter = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* edtRight = nullptr;
    QCheckBox* chkPrintPage = nullptr;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

extern TfrmVrkOption* frmVrkOption;

} // namespace vrk
