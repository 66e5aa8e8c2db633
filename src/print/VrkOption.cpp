#include "VrkOption.h"

namespace vrk {

TfrmVrkOption* frmVrkOption = nullptr;

TfrmVrkOption::TfrmVrkOption(QWidget* parent) : QDialog(parent) {}

TfrmVrkOption::~TfrmVrkOption()
{
    if (frmVrkOption == this)
        frmVrkOption = nullptr;
}

} // namespace vrk
