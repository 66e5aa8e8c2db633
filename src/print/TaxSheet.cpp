#include "print/TaxSheet.h"

#include "platform/FontFaces.h"
#include "platform/Printer.h"
#include "print/Layout.h"
#include "print/ReportJob.h"

#include <QFontMetrics>
#include <QPageSize>
#include <QPrinter>

namespace vrk {

ReportFont TaxSheet::Font(PageSurface surface) const
{
    return surface == PageSurface::Paper ? PrinterFont : ScreenFont;
}

TaxPageMedium TaxSheet::Medium(PageSurface surface) const
{
    const bool paper = surface == PageSurface::Paper;
    const QRect area = paper ? Paper : Screen;
    return TaxPageMedium{area.x(),      area.y(), area.width(), paper ? PaperLine : ScreenLine,
                         paper ? 4 : 2, !paper};
}

TaxSheet MeasureTaxSheet(QPrinter& qprinter, QPageLayout::Orientation orientation,
                         const ReportFont& reportFont, int screenPpi)
{
    qprinter.setPageSize(QPageSize(QPageSize::A4));
    qprinter.setPageOrientation(orientation);
    TPrinter printer(qprinter);
    TaxSheet sheet;
    sheet.Sheet = qprinter.pageLayout();
    const QFont screenFont = StandInFont(reportFont.Font);
    const QFont font = PrinterFontOf(screenFont, screenPpi);
    sheet.PrinterFont = ReportFont{font, reportFont.Color};
    sheet.ScreenFont = ReportFont{screenFont, reportFont.Color};
    const int lineHeight = QFontMetrics(font, &qprinter).height();
    sheet.Paper = QRect(0, 0, printer.PageWidth(), printer.PageHeight());
    sheet.PaperLine = lineHeight;
    // The screen shows the whole sheet, the paper's pixels at the screen's
    // resolution, so the preview's pages are the printed ones.
    const auto x = [&](int v) { return PrinterToScreen(v, printer.DpiX(), screenPpi); };
    const auto y = [&](int v) { return PrinterToScreen(v, printer.DpiY(), screenPpi); };
    sheet.ScreenSheet = QSize(x(printer.PhysicalWidth()), y(printer.PhysicalHeight()));
    sheet.Screen = QRect(x(printer.PhysicalOffsetX()), y(printer.PhysicalOffsetY()), x(printer.PageWidth()),
                         y(printer.PageHeight()));
    sheet.ScreenLine = y(lineHeight);
    return sheet;
}

} // namespace vrk
