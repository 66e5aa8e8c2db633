#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vrk {

// The print confirmation dialog: names the file and asks to go ahead. OK
// accepts; Cancel and Esc reject.
class TfrmPrint final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmPrint)

public:
    explicit TfrmPrint(QWidget* parent = nullptr);
    ~TfrmPrint() override;

    QLabel* lblFile = nullptr;  // the document's file, set before each showing
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QLabel* Label3 = nullptr;  // the paper it suits
    QLabel* Label1 = nullptr;  // "print file"
    QLabel* Label2 = nullptr;  // make the printer ready
};

extern TfrmPrint* frmPrint;

} // namespace vrk
