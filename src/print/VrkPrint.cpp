#include "VrkPrint.h"

#include <QLabel>

namespace vrk {

TfrmPrint* frmPrint = nullptr;

TfrmPrint::TfrmPrint(QWidget* parent) : QDialog(parent), lblFile(new QLabel(this)) {}

TfrmPrint::~TfrmPrint()
{
    if (frmPrint == this)
        frmPrint = nullptr;
}

} // namespace vrk
