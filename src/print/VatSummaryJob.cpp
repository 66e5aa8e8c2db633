#include "print/VatSummaryJob.h"

#include "platform/FontFaces.h"
#include "platform/Printer.h"
#include "print/PainterCanvas.h"
#include "print/ReportJob.h"
#include "print/VatSummaryPage.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPrinter>

namespace vrk {

VatSummaryJob PrepareVatSummary(QPrinter& qprinter, const VatSummary& summary, const ReportFont& reportFont,
                                int screenPpi)
{
    TPrinter printer(qprinter);
    printer.SetLandscape();
    const QFont font = PrinterFontOf(StandInFont(reportFont.Font), screenPpi);
    const int lineHeight = QFontMetrics(font, &qprinter).height();
    VatSummaryJob job{ReportFont{font, reportFont.Color}, VatRowsPerPage(printer.PageHeight(), lineHeight),
                      0};
    job.PageCount = VatPageCount(summary.Months.size(), job.RowsPerPage);
    return job;
}

bool PrintVatSummaryPages(QPrinter& qprinter, const TVrkObj& doc, const VatSummary& summary,
                          const VatSummaryJob& job)
{
    if (job.RowsPerPage < 1)
        return false;
    return PrintPagesWith(
        qprinter, job.PrinterFont, job.PageCount,
        [&](ReportCanvas& canvas, QPainter& painter, TPrinter& printer, int page) {
            const VatSummaryMedium medium{0, 0, printer.PageWidth(), painter.fontMetrics().height(), 4, true};
            DrawVatSummaryPage(canvas, medium, doc, summary, job.RowsPerPage, page, job.PageCount);
        });
}

std::vector<QImage> VatSummaryPreviewPages(const TVrkObj& doc, const VatSummary& summary,
                                           const ReportFont& reportFont, int screenPpi)
{
    // A4 landscape, 297 × 210 mm, with a margin of 10 mm all round.
    const int width = qRound(297 / 25.4 * screenPpi);
    const int height = qRound(210 / 25.4 * screenPpi);
    const int margin = qRound(10 / 25.4 * screenPpi);
    const QFont font = StandInFont(reportFont.Font);
    const int lineHeight = QFontMetrics(font).height();
    const int rows = VatRowsPerPage(height - 2 * margin, lineHeight);
    std::vector<QImage> pages;
    if (rows < 1)
        return pages;
    const int count = VatPageCount(summary.Months.size(), rows);
    for (int page = 1; page <= count; ++page) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        PainterCanvas canvas(painter, reportFont.Color);
        DrawVatSummaryPage(canvas, VatSummaryMedium{margin, margin, width - 2 * margin, lineHeight, 2, true},
                           doc, summary, rows, page, count);
        pages.push_back(std::move(image));
    }
    return pages;
}

} // namespace vrk
