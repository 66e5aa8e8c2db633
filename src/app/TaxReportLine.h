#pragma once

namespace vrk {

// Whether the command line asks for a tax report (--tax-report).
bool NamesTaxReport(int argc, char** argv);

// vrk --tax-report sales|purchases|pp30 IN.vx [MORE.vx ...] OUT.csv|OUT.pdf
//     [--month MM/YYYY] [--filed DD/MM/YYYY [--online] [--penalty AMOUNT]]
//     [--font FACE] [--size PX] (the font for a PDF only)
// writes the sales-tax report, the purchase-tax report or the VAT worksheet
// of the documents, the months of one shop, as CSV (UTF-8, through the safe
// write) or as PDF (our writer) by OUT's extension: the month given, or every
// tax month in order. Exit 0; 1 with the program's Thai message on standard
// error when a document cannot be read, the documents are of different
// shops, the month is in none of them, or OUT cannot be written (an older
// OUT is then left as it was); 2 with usage on standard error for a wrong
// command line.
int RunTaxReportLine(int argc, char** argv, const char* usage);

} // namespace vrk
