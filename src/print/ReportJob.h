#pragma once

#include "platform/UiServices.h"
#include "print/Layout.h"

class QPrinter;

namespace vrk {

class TVrkObj;

// Print and Preview refuse a report font too large for any entry line.
inline const QString kFontTooLargeMessage =
    QStringLiteral("ตัวอักษรใหญ่เกินไป ไม่สามารถจัดหน้ารายงานได้\rกรุณาเลือกตัวอักษรให้เล็กลง");

// A report ready to print: its layout and the report font as the printer
// draws it. Print and the command line's PDF both go through it, so they
// cannot differ.
struct ReportJob {
    TReportLayout Layout;
    ReportFont PrinterFont;
};

// Turns the printer to landscape and lays out doc's report for the report
// font (as the user chose it; the stand-in face is applied here) on a screen
// of screenPpi.
ReportJob PrepareReport(QPrinter& printer, const TVrkObj& doc, const ReportFont& reportFont, int screenPpi);

// Prints every page of the report (the one page of an empty report too).
// False when the job failed; it is then thrown away (a PDF file is removed).
bool PrintReportPages(QPrinter& printer, const TVrkObj& doc, const ReportJob& job);

} // namespace vrk
