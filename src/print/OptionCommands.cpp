// The page-header options and the report font.
#include "docwin/Document.h"
#include "print/PageHeaderOptions.h"
#include "print/ReportCommands.h"
#include "print/ReportHost.h"

#include <QCheckBox>
#include <QLineEdit>

#include <string>

namespace vrk {

void EditPageHeader(Document* document)
{
    if (!document) {
        Ui().Beep();
        return;
    }
    const TVrkObj& doc = document->Book();
    const QString left = QString::fromStdString(doc.GetHeaderLeft());
    const QString center = QString::fromStdString(doc.GetHeaderCenter());
    const QString right = QString::fromStdString(doc.GetHeaderRight());
    frmVrkOption->edtLeft->setText(left);
    frmVrkOption->edtCenter->setText(center);
    frmVrkOption->edtRight->setText(right);
    frmVrkOption->chkPrintPage->setChecked(doc.GetPrintPageNo());
    if (frmVrkOption->exec() != QDialog::Accepted)
        return;
    // A text left as it was keeps its stored bytes, including any the
    // code page leaves undefined (shown as U+FFFD, written back as "?").
    TVrkObj edited;
    edited.RestorePageHeader(doc.Header());
    const auto store = [](const QLineEdit* edit, const QString& loaded, auto setter) {
        if (edit->text() != loaded)
            setter(edit->text().toStdString());
    };
    store(frmVrkOption->edtLeft, left, [&edited](const std::string& t) { edited.SetHeaderLeft(t); });
    store(frmVrkOption->edtCenter, center, [&edited](const std::string& t) { edited.SetHeaderCenter(t); });
    store(frmVrkOption->edtRight, right, [&edited](const std::string& t) { edited.SetHeaderRight(t); });
    edited.SetPrintPageNo(frmVrkOption->chkPrintPage->isChecked());
    // Confirming counts as a change even when nothing was edited.
    document->ChangePageHeader(edited.Header());
}

void ChooseReportFont(ReportHost& host, QWidget* owner)
{
    if (const std::optional<ReportFont> chosen = Ui().ChooseFont(owner, host.CurrentReportFont()))
        host.SetReportFont(*chosen);
}

} // namespace vrk
