#pragma once

#include <QDialog>

class QLabel;

namespace vrk {

// The print confirmation dialog: names the file and asks to go ahead.
class TfrmPrint final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmPrint)

public:
    explicit TfrmPrint(QWidget* parent = nullptr);
    ~TfrmPrint() override;

    QLabel* lblFile = nullptr;
};

extern TfrmPrint* frmPrint;

} // namespace vrk
