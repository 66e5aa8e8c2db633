#include "print/ReportJob.h"

#include "model/Book.h"
#include "platform/FontFaces.h"
#include "platform/Printer.h"
#include "print/DailyReport.h"
#include "print/PainterCanvas.h"
#include "print/ReportPdf.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QScreen>

namespace vrk {

QFont PrinterFontOf(const QFont& screenFont, int screenPpi)
{
    QFont font = screenFont;
    if (font.pixelSize() > 0 && screenPpi > 0)
        font.setPointSizeF(font.pixelSize() * 72.0 / screenPpi);
    return font;
}

ReportJob PrepareReport(QPrinter& qprinter, const TVrkObj& doc, const ReportFont& reportFont, int screenPpi)
{
    TPrinter printer(qprinter);
    printer.SetLandscape();
    const PrinterMetrics metrics{
        printer.PhysicalWidth(),   printer.PhysicalHeight(),  printer.PageWidth(), printer.PageHeight(),
        printer.PhysicalOffsetX(), printer.PhysicalOffsetY(), printer.DpiX(),      printer.DpiY()};
    const QFont font = StandInFont(reportFont.Font);
    // The font's full line height on the screen, as a line of report text occupies it.
    const int lineHeightScr = QFontMetrics(font).height();
    return ReportJob{ComputeLayout(metrics, screenPpi, lineHeightScr, doc.CountRcp(), doc.CountPmt()),
                     ReportFont{PrinterFontOf(font, screenPpi), reportFont.Color}};
}

bool PrintPagesWith(QPrinter& qprinter, const ReportFont& printerFont, int pageCount, const PageDrawer& draw)
{
    TPrinter printer(qprinter);
    try {
        if (!printer.BeginDoc())
            return false;
        QPainter& painter = printer.Canvas();
        painter.setBrush(Qt::NoBrush);
        painter.setFont(printerFont.Font);
        PainterCanvas canvas(painter, printerFont.Color);
        bool sheetsOk = true;
        if (pageCount == 0)
            draw(canvas, painter, printer, 0);
        for (int page = 1; page <= pageCount && sheetsOk; ++page) {
            draw(canvas, painter, printer, page);
            if (page < pageCount)
                sheetsOk = printer.NewPage();
        }
        if (sheetsOk && printer.EndDoc())
            return true;
    } catch (...) {
        // Printing fails quietly: the job is thrown away and the caller goes on.
    }
    printer.Abort();
    return false;
}

int ScreenPpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

bool PrintPagedReport(QPrinter& qprinter, const PagedReport& report)
{
    const QPageLayout sheet = report.Sheet();
    if (sheet.isValid() && !(qprinter.pageLayout() == sheet))
        qprinter.setPageLayout(sheet);
    if (qprinter.outputFormat() == QPrinter::PdfFormat && !qprinter.outputFileName().isEmpty())
        return WritePdfFile(qprinter, report);
    return PrintPagesWith(qprinter, report.Font(PageSurface::Paper), report.PageCount(),
                          [&](ReportCanvas& canvas, QPainter&, TPrinter&, int page) {
                              report.DrawPage(canvas, PageSurface::Paper, page);
                          });
}

bool PrintReportPages(QPrinter& qprinter, const TVrkObj& doc, const ReportJob& job)
{
    if (job.Layout.LinesPerPage < 1)
        return false;
    try {
        return PrintPagedReport(qprinter, DailyReport(doc, job, qprinter.pageLayout(), job.PrinterFont));
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace vrk
