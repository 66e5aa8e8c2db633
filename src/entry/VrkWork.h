#pragma once

#include <QDialog>

namespace vrk {

// The entry dialog: adds, inserts, edits or deletes one receipt or payment of
// the active document, in the mode its Tag holds.
class TfrmVrkWork final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmVrkWork)

public:
    explicit TfrmVrkWork(QWidget* parent = nullptr);
    ~TfrmVrkWork() override;

    int Tag = 0;  // the mode (TEntryMode)
};

extern TfrmVrkWork* frmVrkWork;

} // namespace vrk
