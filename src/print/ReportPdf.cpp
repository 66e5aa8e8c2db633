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

std::string PdfPageTransform(const QPrinter& printer)
{
    // Printer pixels from the printable area's corner, y downwards, onto
    // points from the sheet's lower left.
    const int dpi = printer.resolution();
    const QPageLayout page = printer.pageLayout();
    const QRect sheet = page.fullRectPoints();
    const QRect printable = page.paintRectPixels(dpi);
    const double scale = 72.0 / dpi;
    char transform[128];
    std::snprintf(transform, sizeof transform, "%.9g 0 0 %.9g %.9g %.9g", scale, -scale,
                  printable.left() * scale, sheet.height() - printable.top() * scale);
    return transform;
}

bool FinishPdf(PdfFile& file, PdfCanvas& canvas, const QString& title)
{
    file.EndPages();
    canvas.WriteResources();
    std::string kids;
    const std::vector<int> pages = file.PageObjects();
    for (const int number : pages)
        kids += std::to_string(number) + " 0 R ";
    file.WriteObject(PdfFile::kPages, "/Type/Pages/Kids[" + kids + "]/Count " + std::to_string(pages.size()));
    const std::string created =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString();
    file.WriteObject(PdfFile::kInfo, "/Title" + PdfText(title) + "/Producer" +
                                         PdfText(QStringLiteral("vrk")) + "/CreationDate(D:" + created +
                                         "Z)");
    return file.Finish();
}

ReportPdf WriteReportPdf(QPrinter& printer, const TVrkObj& doc, const ReportJob& job)
{
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty() ||
        printer.pdfVersion() != QPrinter::PdfVersion_1_4 || printer.colorMode() != QPrinter::Color)
        return ReportPdf::NotOurs;
    const TReportLayout& layout = job.Layout;

    const QRect sheet = printer.pageLayout().fullRectPoints();
    const QString path = printer.outputFileName();
    ReportPdf result = ReportPdf::Failed;
    {
        PdfFile file(sheet.width(), sheet.height());
        if (!file.Open(QFile::encodeName(path).toStdString()))
            return ReportPdf::Failed;
        try {
            PdfCanvas canvas(file, QFont(job.PrinterFont.Font, &printer), job.PrinterFont.Color,
                             PdfPageTransform(printer), printer.resolution());
            const ReportMedium medium = PaperMedium(layout);
            const int pages = layout.PageCount;
            for (int p = pages == 0 ? 0 : 1; p <= pages; ++p) {
                canvas.BeginPage();
                DrawPage(canvas, medium, doc, layout.LinesPerPage, p, pages);
                canvas.EndPage();
            }
            result = FinishPdf(file, canvas, printer.docName()) ? ReportPdf::Written : ReportPdf::Failed;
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
