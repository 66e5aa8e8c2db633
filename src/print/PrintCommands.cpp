// The report layout of the active document, printing it, and printer setup.
#include "app/Guard.h"
#include "app/Vrku.h"
#include "docwin/VrkChild.h"
#include "print/ReportJob.h"
#include "print/VrkPrint.h"

#include <QDialog>
#include <QLabel>

namespace vrk {

namespace {

const QString kFontTooLarge = QStringLiteral(
    "ตัวอักษรใหญ่เกินไป ไม่สามารถจัดหน้ารายงานได้\rกรุณาเลือกตัวอักษรให้เล็กลง");

} // namespace

void TfrmMain::CalcLayout()
{
    TfrmChild* child = ActiveChild();
    if (!child)
        return;
    const ReportJob job = PrepareReport(Printer(), child->Doc, CurrentReportFont(), logicalDpiY());
    Layout = job.Layout;
    m_printFont = job.PrinterFont;
}

bool TfrmMain::LayoutUsable()
{
    if (Layout.LinesPerPage >= 1)
        return true;
    Ui().PlainMessage(kFontTooLarge);
    return false;
}

void TfrmMain::PrintReport()
{
    if (TfrmChild* child = ActiveChild())
        PrintReportPages(Printer(), child->Doc, ReportJob{Layout, m_printFont});
}

TfrmChild* TfrmMain::ChildForReport()
{
    TfrmChild* child = ActiveChild();
    if (!child) {
        Ui().Beep();
        return nullptr;
    }
    CalcLayout();
    return LayoutUsable() ? child : nullptr;
}

void TfrmMain::spbPrintClick()
{
    Guarded([this] {
        TfrmChild* child = ChildForReport();
        if (!child)
            return;
        frmPrint->lblFile->setText(QString::fromStdString(child->Doc.FileName()));
        if (frmPrint->exec() != QDialog::Accepted)
            return;
        PrintReport();
    });
}

void TfrmMain::spbPrintSetupClick()
{
    Guarded([this] {
        if (!Ui().PrintSetup(this, Printer()))
            return;
        if (ActiveChild())
            CalcLayout();
    });
}

} // namespace vrk
