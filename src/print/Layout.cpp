#include "print/Layout.h"

#include <algorithm>
#include <cmath>

namespace vrk {

namespace {

// Round to nearest with the FPU's default mode, so an exact half goes to even.
int Nearest(double x)
{
    return static_cast<int>(std::nearbyint(x));
}

} // namespace

std::array<int, 13> ColumnRule(int width)
{
    const int g = width - 1; // last pixel column
    const int h = g / 2;     // the middle
    const double u = h / 71.0;
    auto units = [u](int n) { return Nearest(n * u); };
    return {0, units(10),     units(18),     h - units(33), h - units(22), h - units(11),
            h, h + units(10), h + units(18), g - units(33), g - units(22), g - units(11),
            g};
}

int PrinterToScreen(int value, int printerPpi, int screenPpi)
{
    if (printerPpi < 1)
        return 0;
    return Nearest(static_cast<double>(value) / printerPpi * screenPpi);
}

int LinesPerPageFor(int pageHeightScr, int lineHeightScr)
{
    if (lineHeightScr < 1)
        return 0;
    return (pageHeightScr - 1) / lineHeightScr - 5;
}

int PageCountFor(int countRcp, int countPmt, int linesPerPage)
{
    if (linesPerPage < 1)
        return 0;
    const int n = std::max(countRcp, countPmt);
    return n / linesPerPage + (n % linesPerPage > 0 ? 1 : 0);
}

TReportLayout ComputeLayout(const PrinterMetrics& m, int screenPpi, int lineHeightScr, int countRcp,
                            int countPmt)
{
    TReportLayout l;
    l.PaperWidthScr = PrinterToScreen(m.PhysicalWidth, m.DpiX, screenPpi);
    l.PaperHeightScr = PrinterToScreen(m.PhysicalHeight, m.DpiY, screenPpi);
    l.PageWidthScr = PrinterToScreen(m.PageWidth, m.DpiX, screenPpi);
    l.PageHeightScr = PrinterToScreen(m.PageHeight, m.DpiY, screenPpi);
    l.OffsetXScr = PrinterToScreen(m.OffsetX, m.DpiX, screenPpi);
    l.OffsetYScr = PrinterToScreen(m.OffsetY, m.DpiY, screenPpi);
    l.ColScr = ColumnRule(l.PageWidthScr);
    l.LineHeightScr = lineHeightScr;
    l.LinesPerPage = LinesPerPageFor(l.PageHeightScr, lineHeightScr);
    l.PageCount = PageCountFor(countRcp, countPmt, l.LinesPerPage);
    // Scaled from the screen, not measured on the printer: product first, then
    // a truncating division.
    l.LineHeightPrn = screenPpi > 0 ? m.DpiY * lineHeightScr / screenPpi : 0;
    l.PageWidthPrn = m.PageWidth;
    l.ColPrn = ColumnRule(l.PageWidthPrn);
    return l;
}

} // namespace vrk
