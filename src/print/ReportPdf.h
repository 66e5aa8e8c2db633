#pragma once

#include <QString>

#include <string>

class QPrinter;

namespace vrk {

class PdfCanvas;
class PdfFile;
class TVrkObj;
struct ReportJob;

enum class ReportPdf { Written, Failed, NotOurs };

// Writes the report of a printer that prints to a PDF file with our own PDF
// writer: the same pages as through the printer, in a fraction of the time.
// NotOurs when the printer asks for what only Qt's writer does (another PDF
// version, grey scale, a font without TrueType outlines or with a made-up
// style); nothing is left in the file then. Failed leaves no file either.
// The job is one PrintReportPages accepts (at least one line a page).
ReportPdf WriteReportPdf(QPrinter& printer, const TVrkObj& doc, const ReportJob& job);

// The "cm" operands that place the printer's pixels, from the printable
// area's corner, on the sheet in points, as Qt's writer places them.
std::string PdfPageTransform(const QPrinter& printer);

// After the last page: the fonts, the page tree and the document
// information; true when the whole file was written.
bool FinishPdf(PdfFile& file, PdfCanvas& canvas, const QString& title);

} // namespace vrk
