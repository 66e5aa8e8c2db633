#pragma once

#include "platform/UiServices.h"
#include "print/Layout.h"

#include <functional>

class QPainter;
class QPrinter;

namespace vrk {

class PagedReport;
class ReportCanvas;
class TPrinter;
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

// Prints every page of the report (the one page of an empty report too)
// through PrintPagedReport. False when the job failed, a PDF file that could
// not be written whole included; it is then thrown away.
bool PrintReportPages(QPrinter& printer, const TVrkObj& doc, const ReportJob& job);

// Prints every page of any paged report on the report's sheet: on the
// printer, or into the printer's PDF file when it names one (WritePdfFile).
// False when the printer's job failed; throws IoError when the PDF file
// cannot be written (an older file of that name is then left as it was).
bool PrintPagedReport(QPrinter& printer, const PagedReport& report);

// The screen's pixels per inch, by which a report font sized in pixels
// becomes points on paper.
int ScreenPpi();

// A screen font as the printer draws it: a size in pixels becomes points at
// the screen's pixels per inch, so that paper shows it as large as the screen.
QFont PrinterFontOf(const QFont& screenFont, int screenPpi);

// Draws one page of a printed job on the canvas.
using PageDrawer = std::function<void(ReportCanvas& canvas, QPainter& painter, TPrinter& printer, int page)>;

// Prints pages 1..pageCount (the one page 0 when pageCount is 0) in the
// printer font. False when the job failed; it is then thrown away (a PDF
// file is removed).
bool PrintPagesWith(QPrinter& qprinter, const ReportFont& printerFont, int pageCount, const PageDrawer& draw);

} // namespace vrk
