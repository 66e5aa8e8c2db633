#pragma once

#include "model/VatSummary.h"
#include "platform/ReportCanvas.h"

#include <array>

namespace vrk {

class TVrkObj;

// Where one medium draws the VAT summary page: the printable area's corner,
// its width, the line height, the downward nudge of text and whether negative
// money is red.
struct VatSummaryMedium {
    int Ox = 0;
    int Oy = 0;
    int Width = 0;
    int LineHeight = 0;
    int Nudge = 0;
    bool ColourNegatives = true;
};

// The page is a grid of lines: 0 empty, 1 page header, 2 title, 3 groups of
// columns, 4 column headings, then the month rows; the last page ends with
// the total row, an empty line and the tax to pay (or the excess) in figures
// and in words. Every page keeps room for that ending.
inline constexpr int kVatSummaryFixedLines = 9;

// Month rows on one page of the given height; below 1 when the font is too
// large for any row (callers refuse then).
int VatRowsPerPage(int pageHeight, int lineHeight);
// Pages for the months; at least 1 (a document without entries has the total row).
int VatPageCount(std::size_t months, int rowsPerPage);

// The 12 column boundaries for a width: month 9 units, ten money columns of
// 11 units.
std::array<int, 12> VatColumns(int width);

// One page (1-based) of the summary, the page header from doc's header texts.
void DrawVatSummaryPage(ReportCanvas& canvas, const VatSummaryMedium& medium, const TVrkObj& doc,
                        const VatSummary& summary, int rowsPerPage, int page, int pageCount);

} // namespace vrk
