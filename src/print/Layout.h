#pragma once

#include <array>

namespace vrk {

// The report layout of the active document, in screen pixels ("Scr") and
// printer pixels ("Prn"), as CalcLayout computes it.
struct TReportLayout {
    int PaperWidthScr = 0;
    int PaperHeightScr = 0;
    int PageWidthScr = 0;
    int PageHeightScr = 0;
    int OffsetXScr = 0;
    int OffsetYScr = 0;
    int LineHeightScr = 0;
    std::array<int, 13> ColScr{};
    int LinesPerPage = 0;
    int PageCount = 0;
    int PageWidthPrn = 0;
    int LineHeightPrn = 0;
    std::array<int, 13> ColPrn{};
};

// What CalcLayout reads from the printer (landscape), in printer pixels.
struct PrinterMetrics {
    int PhysicalWidth = 0; // whole sheet
    int PhysicalHeight = 0;
    int PageWidth = 0; // printable area
    int PageHeight = 0;
    int OffsetX = 0; // sheet edge to printable area
    int OffsetY = 0;
    int DpiX = 0;
    int DpiY = 0;
};

// The 13 column boundaries X0..X12 of a printable width: each half page is 71
// units wide; date 10, bill 8, description 20 and three money columns of 11
// units, the money columns measured back from the right edge of their half.
std::array<int, 13> ColumnRule(int width);

// value / printerPpi * screenPpi in floating point, rounded to the nearest
// integer (an exact half goes to the even one). 0 when printerPpi < 1.
int PrinterToScreen(int value, int printerPpi, int screenPpi);

// Entry lines on one page: whole lines in the printable height less one pixel,
// minus the five lines of top margin, header, titles, headings and totals.
// Below 1 when the font is too large for any entry line; callers must refuse
// to print or preview then. 0 when lineHeightScr < 1.
int LinesPerPageFor(int pageHeightScr, int lineHeightScr);

// Pages needed for the longer list; 0 without entries. Also 0 when
// linesPerPage < 1, where no page count exists (the caller refuses first).
int PageCountFor(int countRcp, int countPmt, int linesPerPage);

// Every field of the layout from the printer's metrics, the screen's pixels
// per inch and the report font's line height on the screen.
TReportLayout ComputeLayout(const PrinterMetrics& m, int screenPpi, int lineHeightScr, int countRcp,
                            int countPmt);

} // namespace vrk
