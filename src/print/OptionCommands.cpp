// The page-header options and the report font.
#include "app/Guard.h"
#include "app/Vrku.h"
#include "docwin/VrkChild.h"
#include "print/VrkOption.h"

#include <QCheckBox>
#include <QLineEdit>

namespace vrk {

void TfrmMain::spbOptionClick()
{
    Guarded([this] {
        TfrmChild* child = ActiveChild();
        if (!child) {
            Ui().Beep();
            return;
        }
        TVrkObj& doc = child->Doc;
        frmVrkOption->edtLeft->setText(QString::fromStdString(doc.GetHeaderLeft()));
        frmVrkOption->edtCenter->setText(QString::fromStdString(doc.GetHeaderCenter()));
        frmVrkOption->edtRight->setText(QString::fromStdString(doc.GetHeaderRight()));
        frmVrkOption->chkPrintPage->setChecked(doc.GetPrintPageNo());
        if (frmVrkOption->exec() != QDialog::Accepted)
            return;
        doc.SetHeaderLeft(frmVrkOption->edtLeft->text().toStdString());
        doc.SetHeaderCenter(frmVrkOption->edtCenter->text().toStdString());
        doc.SetHeaderRight(frmVrkOption->edtRight->text().toStdString());
        doc.SetPrintPageNo(frmVrkOption->chkPrintPage->isChecked());
        // Confirming counts as a change even when nothing was edited.
        doc.SetModified(true);
    });
}

void TfrmMain::spbFontClick()
{
    Guarded([this] {
        if (const std::optional<ReportFont> chosen = Ui().ChooseFont(this, CurrentReportFont()))
            SetReportFont(*chosen);
    });
}

} // namespace vrk
