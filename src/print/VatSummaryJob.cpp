#include "print/VatSummaryJob.h"

#include "platform/FontFaces.h"
#include "platform/Printer.h"
#include "print/PainterCanvas.h"
#include "print/VatSummaryPage.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPrinter>

namespace vrk {

namespace {

// A font sized in pixels becomes points at the screen's resolution, so that
// paper shows it as large as the screen does.
QFont InPoints(const QFont& screenFont, int screenPpi)
{
    QFont font = screenFont;
    if (font.pixelSize() > 0 && screenPpi > 0)
        font.setPointSizeF(font.pixelSize() * 72.0 / screenPpi);
    return font;
}

} // namespace

VatSummaryJob PrepareVatSummary(QPrinter& qprinter, const VatSummary& summary, const ReportFont& reportFont,
                                int screenPpi)
{
    TPrinter printer(qprinter);
    printer.SetLandscape();
    const QFont font = InPoints(StandInFont(reportFont.Font), screenPpi);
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
    TPrinter printer(qprinter);
    try {
        if (!printer.BeginDoc())
            return false;
        QPainter& painter = printer.Canvas();
        painter.setBrush(Qt::NoBrush);
        painter.setFont(job.PrinterFont.Font);
        PainterCanvas canvas(painter, job.PrinterFont.Color);
        const VatSummaryMedium medium{0, 0, printer.PageWidth(), painter.fontMetrics().height(), 4, true};
        bool sheetsOk = true;
        for (int page = 1; page <= job.PageCount && sheetsOk; ++page) {
            DrawVatSummaryPage(canvas, medium, doc, summary, job.RowsPerPage, page, job.PageCount);
            if (page < job.PageCount)
                sheetsOk = printer.NewPage();
        }
        if (sheetsOk && printer.EndDoc())
            return true;
    } catch (...) {
        // The job is thrown away; the caller tells the user.
    }
    printer.Abort();
    return false;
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
