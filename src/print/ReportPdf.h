#pragma once

#include <string>

class QPrinter;

namespace vrk {

class ByteSink;
class PagedReport;

// Whether our own PDF writer takes what the printer asks for: a PDF file of
// version 1.4 in colour. (Another version or grey scale: Qt's writer.)
bool OurPdfWriterTakes(const QPrinter& printer);

// Writes every page of report with our own PDF writer into sink, on the
// printer's sheet and at its resolution; the document's title is the
// printer's document name. False, with part of a file in sink, when the font
// is one only Qt's writer draws (no TrueType outlines, a made-up style, a
// line through the text). Throws what the sink throws.
bool WritePagedPdf(QPrinter& printer, const PagedReport& report, ByteSink& sink);

// Writes report into the printer's PDF file through the safe write: ours
// where it can, else Qt's writer, whose output is then copied in. The file
// is replaced only when whole; an older file of that name stays as it was
// otherwise. False when Qt's writer failed; throws IoError when the file
// cannot be written.
bool WritePdfFile(QPrinter& printer, const PagedReport& report);

// The "cm" operands that place the printer's pixels, from the printable
// area's corner, on the sheet in points, as Qt's writer places them.
std::string PdfPageTransform(const QPrinter& printer);

} // namespace vrk
