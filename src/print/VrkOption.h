#pragma once

#include <QDialog>

namespace vrk {

// The page-header options dialog: left, centre and right texts and the page-number switch.
class TfrmVrkOption final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmVrkOption)

public:
    explicit TfrmVrkOption(QWidget* parent = nullptr);
    ~TfrmVrkOption() override;
};

extern TfrmVrkOption* frmVrkOption;

} // namespace vrk
