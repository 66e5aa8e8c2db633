// The print command of every report, printing a document's report, and
// printer setup.
#include "docwin/Document.h"
#include "model/FileAccess.h"
#include "platform/Printer.h"
#include "platform/StatusMessage.h"
#include "print/DailyReport.h"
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

// The printer prints into the file the user named until the command ends.
class PdfOutput final {
  public:
    PdfOutput(QPrinter& printer, const QString& path) : m_printer(printer)
    {
        printer.setOutputFileName(path);
    }
    ~PdfOutput() { m_printer.setOutputFileName(QString()); }
    PdfOutput(const PdfOutput&) = delete;
    PdfOutput& operator=(const PdfOutput&) = delete;

  private:
    QPrinter& m_printer;
};

} // namespace

QString PdfNameFor(const Document& doc, const QString& suffix)
{
    const QString file = doc.FileName();
    if (file.isEmpty())
        return doc.Title() + suffix + QStringLiteral(".pdf");
    const QFileInfo info(file);
    return info.dir().filePath(info.completeBaseName() + suffix + QStringLiteral(".pdf"));
}

bool PrintPaged(QPrinter& printer, const PagedReport& report, const QString& pdfName, QWidget* owner)
{
    if (!NoPrinterInstalled(printer)) {
        // A printer set to print into a file fails as any printer does: the
        // job is dropped (an older file of that name stays as it was).
        // A report printed into a file the printer setup chose is named in
        // the status bar once written.
        try {
            const bool printed = PrintPagedReport(printer, report);
            if (printed && !printer.outputFileName().isEmpty())
                ShowFileWritten(owner, printer.outputFileName());
            return printed;
        } catch (const IoError&) {
            return false;
        }
    }
    // The file the user named here: a failure says why.
    QWidget* over = QApplication::activeWindow() ? QApplication::activeWindow() : owner;
    const std::optional<QString> chosen = Ui().SavePdfFileName(over, pdfName);
    if (!chosen)
        return true;
    const PdfOutput output(printer, *chosen);
    const bool printed = PrintPagedReport(printer, report);
    if (printed)
        ShowFileWritten(owner, *chosen);
    return printed;
}

void ConfirmAndPrint(ReportHost& host, const TVrkObj& doc)
{
    frmPrint->lblFile->setText(QString::fromStdString(doc.FileName()));
    if (frmPrint->exec() != QDialog::Accepted)
        return;
    host.PrintReport();
}

void PrintReportOf(QPrinter& printer, const Document& doc, const TVrkObj& book, const ReportJob& job,
                   QWidget* owner)
{
    // A printer that fails prints nothing and says nothing, as it always did.
    PrintPaged(printer, DailyReport(book, job, printer.pageLayout(), job.PrinterFont), PdfNameFor(doc),
               owner);
}

bool SetUpPrinter(QPrinter& printer, QWidget* owner)
{
    return Ui().PrintSetup(owner, printer);
}

} // namespace vrk
