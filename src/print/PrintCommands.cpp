// The report layout of the active document, printing it, and printer setup.
#include "app/Vrku.h"
#include "docwin/VrkChild.h"
#include "platform/Guard.h"
#include "platform/Printer.h"
#include "print/ReportJob.h"
#include "print/VrkPrint.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>

namespace vrk {

namespace {

// The document's file with ".pdf" in place of ".vx"; for a document never
// saved, its window's caption ("Untitled - 1.pdf").
QString PdfNameFor(const TfrmChild& child)
{
    const QString file = QString::fromStdString(child.Doc.FileName());
    if (file.isEmpty())
        return child.windowTitle() + QStringLiteral(".pdf");
    const QFileInfo info(file);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".pdf"));
}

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
    Ui().PlainMessage(kFontTooLargeMessage);
    return false;
}

void TfrmMain::PrintReport()
{
    TfrmChild* child = ActiveChild();
    if (!child)
        return;
    // With no printer installed the report goes into a PDF file the user
    // names each time, starting from the document's own name.
    const bool intoPdf = NoPrinterInstalled(Printer());
    if (intoPdf) {
        QWidget* over = QApplication::activeWindow() ? QApplication::activeWindow() : this;
        const std::optional<QString> chosen = Ui().SavePdfFileName(over, PdfNameFor(*child));
        if (!chosen)
            return;
        Printer().setOutputFileName(*chosen);
    }
    PrintReportPages(Printer(), child->Doc, ReportJob{Layout, m_printFont});
    if (intoPdf)
        Printer().setOutputFileName(QString());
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
