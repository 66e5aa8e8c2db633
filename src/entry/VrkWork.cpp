#include "VrkWork.h"

namespace vrk {

TfrmVrkWork* frmVrkWork = nullptr;

TfrmVrkWork::TfrmVrkWork(QWidget* parent) : QDialog(parent) {}

TfrmVrkWork::~TfrmVrkWork()
{
    if (frmVrkWork == this)
        frmVrkWork = nullptr;
}

} // namespace vrk
