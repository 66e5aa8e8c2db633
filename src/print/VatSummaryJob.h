#pragma once

#include "model/VatSummary.h"
#include "platform/UiServices.h"

class QPrinter;
class QImage;

#include <vector>

namespace vrk {

class TVrkObj;

// The VAT summary as a print job, on A4 landscape like the daily report, in
// the report font (sized for a screen of screenPpi).
struct VatSummaryJob {
    ReportFont PrinterFont;
    int RowsPerPage = 0; // below 1: the font is too large for the page
    int PageCount = 0;
};

// Turns the printer to landscape and lays the summary out.
VatSummaryJob PrepareVatSummary(QPrinter& printer, const VatSummary& summary, const ReportFont& reportFont,
                                int screenPpi);

// Prints every page; false when the job failed (a PDF file is then removed)
// or the font does not fit.
bool PrintVatSummaryPages(QPrinter& printer, const TVrkObj& doc, const VatSummary& summary,
                          const VatSummaryJob& job);

// The pages as the screen shows them: white A4 landscape sheets at the
// screen's pixels per inch, in the report font. Empty when the font is too large.
std::vector<QImage> VatSummaryPreviewPages(const TVrkObj& doc, const VatSummary& summary,
                                           const ReportFont& reportFont, int screenPpi);

} // namespace vrk
