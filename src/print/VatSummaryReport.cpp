#include "print/VatSummaryReport.h"

#include "platform/FontFaces.h"
#include "platform/Printer.h"
#include "print/Layout.h"
#include "print/ReportJob.h"
#include "print/VatSummaryPage.h"

#include <QFontMetrics>
#include <QPrinter>

namespace vrk {

VatSummaryReport PrepareVatSummary(QPrinter& qprinter, const TVrkObj& doc, const VatSummary& summary,
                                   const ReportFont& reportFont, int screenPpi)
{
    TPrinter printer(qprinter);
    printer.SetLandscape();
    VatSummaryReport report(doc, summary);
    report.m_sheet = qprinter.pageLayout();
    const QFont screenFont = StandInFont(reportFont.Font);
    const QFont font = PrinterFontOf(screenFont, screenPpi);
    report.m_printerFont = ReportFont{font, reportFont.Color};
    report.m_screenFont = ReportFont{screenFont, reportFont.Color};
    const int lineHeight = QFontMetrics(font, &qprinter).height();
    report.m_rowsPerPage = VatRowsPerPage(printer.PageHeight(), lineHeight);
    report.m_pageCount = VatPageCount(summary.Months.size(), report.m_rowsPerPage);

    report.m_paper = QRect(0, 0, printer.PageWidth(), printer.PageHeight());
    report.m_paperLine = lineHeight;
    // The screen shows the whole sheet, the paper's pixels at the screen's
    // resolution, so the preview's pages are the printed ones.
    const auto x = [&](int v) { return PrinterToScreen(v, printer.DpiX(), screenPpi); };
    const auto y = [&](int v) { return PrinterToScreen(v, printer.DpiY(), screenPpi); };
    report.m_screenSheet = QSize(x(printer.PhysicalWidth()), y(printer.PhysicalHeight()));
    report.m_screen = QRect(x(printer.PhysicalOffsetX()), y(printer.PhysicalOffsetY()),
                            x(printer.PageWidth()), y(printer.PageHeight()));
    report.m_screenLine = y(lineHeight);
    return report;
}

ReportFont VatSummaryReport::Font(PageSurface surface) const
{
    return surface == PageSurface::Paper ? m_printerFont : m_screenFont;
}

void VatSummaryReport::DrawPage(ReportCanvas& canvas, PageSurface surface, int page) const
{
    const bool paper = surface == PageSurface::Paper;
    const QRect area = paper ? m_paper : m_screen;
    const VatSummaryMedium medium{area.x(),      area.y(), area.width(), paper ? m_paperLine : m_screenLine,
                                  paper ? 4 : 2, true};
    DrawVatSummaryPage(canvas, medium, *m_doc, *m_summary, m_rowsPerPage, page, m_pageCount);
}

} // namespace vrk
