#pragma once

#include "model/TaxReport.h"
#include "platform/ReportCanvas.h"

#include <QString>

#include <vector>

namespace vrk {

// Where one medium draws a page of the tax papers: the printable area's
// corner, its width, the line height, the downward nudge of text and whether
// negative money is red (on the screen only, as the daily report does).
struct TaxPageMedium {
    int Ox = 0;
    int Oy = 0;
    int Width = 0;
    int LineHeight = 0;
    int Nudge = 0;
    bool ColourNegatives = false;
};

// The tax papers' common texts.
QString TaxAmountText(Currency value); // "1,234.56"
QString TaxDateText(TaxDate date);     // "05/03/2569"
// "เดือนภาษี มีนาคม  ปี 2569"
QString TaxMonthHeading(TaxMonth month);

// A line of text across the whole width of line `line`.
QRect TaxLineRect(const TaxPageMedium& medium, int line);
// Its left part and the right part beside it, for a text at each end that
// must not run into the other.
QRect TaxLineLeft(const TaxPageMedium& medium, int line);
QRect TaxLineRight(const TaxPageMedium& medium, int line);
// An amount right-aligned in r; red when negative and the medium colours negatives.
void DrawTaxAmount(ReportCanvas& canvas, const TaxPageMedium& medium, const QRect& r, Currency value);

} // namespace vrk
