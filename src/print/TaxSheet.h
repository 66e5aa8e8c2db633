#pragma once

#include "print/PagedReport.h"
#include "print/TaxPage.h"

#include <QRect>

class QPrinter;

namespace vrk {

// The sheet of a tax paper: A4 in the orientation asked for, the report
// font on paper and on the screen, and where each surface draws.
struct TaxSheet {
    QPageLayout Sheet;
    QSize ScreenSheet;
    ReportFont PrinterFont;
    ReportFont ScreenFont;
    QRect Paper; // the printable area, printer pixels
    int PaperLine = 0;
    QRect Screen; // the printable area on the whole sheet, screen pixels
    int ScreenLine = 0;

    ReportFont Font(PageSurface surface) const;
    // Negatives are red on the screen only.
    TaxPageMedium Medium(PageSurface surface) const;
};

// Sets the printer to A4 in orientation and measures the sheet for the
// report font (as chosen; the stand-in face is applied here) on a screen of
// screenPpi.
TaxSheet MeasureTaxSheet(QPrinter& printer, QPageLayout::Orientation orientation,
                         const ReportFont& reportFont, int screenPpi);

} // namespace vrk
