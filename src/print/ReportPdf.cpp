#include "print/ReportPdf.h"

#include "print/PdfCanvas.h"
#include "print/PdfFile.h"
#include "print/ReportJob.h"
#include "print/ReportPage.h"

#include <QDateTime>
#include <QFile>
#include <QPrinter>

#include <cstdio>

namespace vrk {
namespace {

// A text string of the document information: UTF-16 with its byte-order mark.
std::string PdfText(const QString& text)
{
    std::string out = "<FEFF";
    char unit[8];
    for (const QChar c : text) {
        std::snprintf(unit, sizeof unit, "%04X", c.unicode());
        out += unit;
    }
    return out + ">";
}

} // namespace

ReportPdf WriteReportPdf(QPrinter& printer, const TVrkObj& doc, const ReportJob& job)
{
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty() ||
        printer.pdfVersion() != QPrinter::PdfVersion_1_4 || printer.colorMode() != QPrinter::Color)
        return ReportPdf::NotOurs;
    const TReportLayout& layout = job.Layout;
    if (layout.LinesPerPage < 1)
        return ReportPdf::Failed;

    // The pages as Qt's writer places them: printer pixels from the printable
    // area's corner, y downwards, onto points from the sheet's lower left.
    const int dpi = printer.resolution();
    const QPageLayout page = printer.pageLayout();
    const QRect sheet = page.fullRectPoints();
    const QRect printable = page.paintRectPixels(dpi);
    const double scale = 72.0 / dpi;
    char transform[128];
    std::snprintf(transform, sizeof transform, "%.9g 0 0 %.9g %.9g %.9g", scale, -scale,
                  printable.left() * scale, sheet.height() - printable.top() * scale);

    const QString path = printer.outputFileName();
    ReportPdf result = ReportPdf::Failed;
    {
        PdfFile file(sheet.width(), sheet.height());
        if (!file.Open(QFile::encodeName(path).toStdString()))
            return ReportPdf::Failed;
        try {
            PdfCanvas canvas(file, QFont(job.PrinterFont.Font, &printer), job.PrinterFont.Color, transform,
                             dpi);
            const ReportMedium medium = PaperMedium(layout);
            const int pages = layout.PageCount;
            for (int p = pages == 0 ? 0 : 1; p <= pages; ++p) {
                canvas.BeginPage();
                DrawPage(canvas, medium, doc, layout.LinesPerPage, p, pages);
                canvas.EndPage();
            }
            file.EndPages();
            canvas.WriteResources();
            std::string kids;
            for (const int number : file.PageObjects())
                kids += std::to_string(number) + " 0 R ";
            file.WriteObject(PdfFile::kPages, "/Type/Pages/Kids[" + kids + "]/Count " +
                                                  std::to_string(file.PageObjects().size()));
            file.WriteObject(
                PdfFile::kInfo,
                "/Title" + PdfText(printer.docName()) + "/Producer" + PdfText(QStringLiteral("vrk")) +
                    "/CreationDate(D:" +
                    QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString() +
                    "Z)");
            result = file.Finish() ? ReportPdf::Written : ReportPdf::Failed;
        } catch (const PdfFontUnsupported&) {
            result = ReportPdf::NotOurs;
        } catch (...) {
            result = ReportPdf::Failed;
        }
    }
    if (result != ReportPdf::Written)
        QFile::remove(path);
    return result;
}

} // namespace vrk
