#pragma once

#include "print/ReportJob.h"

#include <memory>

class QPrinter;
class QWidget;

namespace vrk {

class Document;
class PagedReport;
class PreviewSource;
class ReportHost;
class TVrkObj;

// The commands of the report: printing, preview, printer setup, the page
// header of a document and the report font. The main window routes its menu
// items and tool buttons here.

// The print confirmation naming the document's file, then the report.
void ConfirmAndPrint(ReportHost& host, const TVrkObj& doc);
// The print command of every report: prints report on the printer; with no
// printer installed, into a PDF file the user names, starting from pdfName
// (the user may decline). False when the printer's job failed (a printer
// that prints into a file too); the file the user named here that cannot
// be written throws IoError naming it. An older file of that name stays as
// it was either way.
bool PrintPaged(QPrinter& printer, const PagedReport& report, const QString& pdfName, QWidget* owner);
// The file a report of the document is offered to print into: the
// document's file with suffix and ".pdf" in place of ".vx"; for a document
// never saved, its title ("Untitled - 1.pdf").
QString PdfNameFor(const Document& doc, const QString& suffix = {});
// Prints book (the document's entries, or those of them a filter shows) in
// job's layout through PrintPaged, offering the document's PDF name.
void PrintReportOf(QPrinter& printer, const Document& doc, const TVrkObj& book, const ReportJob& job,
                   QWidget* owner);

// The preview window for any report, maximised, until it is closed.
void ShowPreview(std::unique_ptr<PreviewSource> source, const QString& title, QWidget* parent = nullptr);
// What the preview of doc's report shows: the host's current layout, its
// print confirmation and its font button.
std::unique_ptr<PreviewSource> DailyReportPreview(const TVrkObj& doc, ReportHost& host);
// The preview of doc's report in the host's current layout.
void PreviewReport(ReportHost& host, const TVrkObj& doc);
// The printer setup dialog; true when the user confirmed it.
bool SetUpPrinter(QPrinter& printer, QWidget* owner);
// The page-header options of doc, a change of it (a beep without a document).
void EditPageHeader(Document* doc);
// The font dialog for the report font.
void ChooseReportFont(ReportHost& host, QWidget* owner);

} // namespace vrk
