#pragma once

#include <QDialog>
#include <QLabel>

class QPushButton;

namespace vrk {

// The file to print: a path too long for the label keeps the file's own name
// whole and gives up the middle of its folders ("/home/…/2568/march.vx").
// text() stays the whole path.
class TFileNameLabel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFileNameLabel)

  public:
    explicit TFileNameLabel(QWidget* parent = nullptr);
    // What the label shows of its text at its present width.
    QString Shown() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// The print confirmation dialog: names the file and asks to go ahead. OK
// accepts; Cancel and Esc reject.
class TfrmPrint final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmPrint)

  public:
    explicit TfrmPrint(QWidget* parent = nullptr);
    ~TfrmPrint() override;

    TFileNameLabel* lblFile = nullptr; // the document's file, set before each showing
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QLabel* Label3 = nullptr; // the paper it suits
    QLabel* Label1 = nullptr; // "print file"
    QLabel* Label2 = nullptr; // make the printer ready
};

extern TfrmPrint* frmPrint;

} // namespace vrk
