#pragma once

#include "platform/ReportCanvas.h"
#include "print/Layout.h"

#include <array>

namespace vrk {

class TVrkObj;

// Where and how one medium draws the page: origin, line height, column
// boundaries X0..X12, the downward nudge of every text rectangle, and whether
// negative money cells are shown in red.
struct ReportMedium {
    int Ox = 0;
    int Oy = 0;
    int LineHeight = 0;
    std::array<int, 13> Cols{};
    int Nudge = 0;
    bool ColourNegatives = false;
};

// Paper: origin at the printable area's corner, printer pixels, nudge 4.
ReportMedium PaperMedium(const TReportLayout& layout);
// Preview: the whole sheet, so shifted by the physical offsets; screen pixels, nudge 2.
ReportMedium PreviewMedium(const TReportLayout& layout);

// The page is a grid of lines of height L from the origin: 0 empty, 1 page
// header, 2 section titles, 3 column headings, 4..linesPerPage+3 entries,
// linesPerPage+4 totals. The text rectangle of line k between Xa and Xb is
// QRect(ox+Xa, oy+k*L+d, Xb-Xa, L), so its right() is ox+Xb-1.
// page is 1-based, or 0 with pageCount 0 for the one page of a report
// without entries.

// Page header (with " page / count" when the document asks for page numbers),
// section titles, column headings and, when page == pageCount, the two
// totals labels.
void DrawPageHeader(ReportCanvas& canvas, const ReportMedium& medium, const TVrkObj& doc, int linesPerPage,
                    int page, int pageCount);

// The entry lines of the page: receipts in the left half, then payments in
// the right half. Touches only this page's entries. Nothing for page < 1.
void DrawPageEntries(ReportCanvas& canvas, const ReportMedium& medium, const TVrkObj& doc, int linesPerPage,
                     int page);

// The six totals on the totals line, in the current text colour.
void DrawPageTotals(ReportCanvas& canvas, const ReportMedium& medium, const TVrkObj& doc, int linesPerPage);

// The rules, pen 1 and 2 for the middle divider; leaves the pen at 1.
void DrawPageFrame(ReportCanvas& canvas, const ReportMedium& medium, int linesPerPage);

// A whole page: header, entries, totals (last page with entries only), rules.
void DrawPage(ReportCanvas& canvas, const ReportMedium& medium, const TVrkObj& doc, int linesPerPage,
              int page, int pageCount);

} // namespace vrk
