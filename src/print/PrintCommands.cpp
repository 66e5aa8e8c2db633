// Printing the report of a document, and printer setup.
#include "docwin/DocumentWindow.h"
#include "platform/Printer.h"
#include "platform/StatusMessage.h"
#include "print/PrintConfirmation.h"
#include "print/ReportCommands.h"
#include "print/ReportHost.h"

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

void ConfirmAndPrint(ReportHost& host, const TVrkObj& doc)
{
    frmPrint->lblFile->setText(QString::fromStdString(doc.FileName()));
    if (frmPrint->exec() != QDialog::Accepted)
        return;
    host.PrintReport();
}

void PrintReportOf(QPrinter& printer, const TfrmChild& child, const ReportJob& job, QWidget* owner)
{
    const bool intoPdf = NoPrinterInstalled(printer);
    if (intoPdf) {
        QWidget* over = QApplication::activeWindow() ? QApplication::activeWindow() : owner;
        const std::optional<QString> chosen = Ui().SavePdfFileName(over, PdfNameFor(child));
        if (!chosen)
            return;
        printer.setOutputFileName(*chosen);
    }
    // A report printed into a file (a PDF without a printer, or a file the
    // printer setup chose) is named in the status bar once written.
    if (PrintReportPages(printer, child.Doc, job) && !printer.outputFileName().isEmpty())
        ShowFileWritten(owner, printer.outputFileName());
    if (intoPdf)
        printer.setOutputFileName(QString());
}

bool SetUpPrinter(QPrinter& printer, QWidget* owner)
{
    return Ui().PrintSetup(owner, printer);
}

} // namespace vrk
