// Printing the report of a document, and printer setup.
#include "docwin/Document.h"
#include "platform/Printer.h"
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
QString PdfNameFor(const Document& doc)
{
    const QString file = doc.FileName();
    if (file.isEmpty())
        return doc.Title() + QStringLiteral(".pdf");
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

void PrintReportOf(QPrinter& printer, const Document& doc, const ReportJob& job, QWidget* owner)
{
    const bool intoPdf = NoPrinterInstalled(printer);
    if (intoPdf) {
        QWidget* over = QApplication::activeWindow() ? QApplication::activeWindow() : owner;
        const std::optional<QString> chosen = Ui().SavePdfFileName(over, PdfNameFor(doc));
        if (!chosen)
            return;
        printer.setOutputFileName(*chosen);
    }
    PrintReportPages(printer, doc.Book(), job);
    if (intoPdf)
        printer.setOutputFileName(QString());
}

bool SetUpPrinter(QPrinter& printer, QWidget* owner)
{
    return Ui().PrintSetup(owner, printer);
}

} // namespace vrk
