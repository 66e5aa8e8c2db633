#pragma once

#include "print/ReportJob.h"

class QPrinter;
class QWidget;

namespace vrk {

class Document;
class ReportHost;
class TVrkObj;

// The commands of the report: printing, preview, printer setup, the page
// header of a document and the report font. The main window routes its menu
// items and tool buttons here.

// The print confirmation naming the document's file, then the report.
void ConfirmAndPrint(ReportHost& host, const TVrkObj& doc);
// Prints doc in job's layout; with no printer installed,
// into a PDF file the user names, starting from the document's own name.
void PrintReportOf(QPrinter& printer, const Document& doc, const ReportJob& job, QWidget* owner);
// The preview of doc's report in the host's current layout.
void PreviewReport(ReportHost& host, const TVrkObj& doc);
// The printer setup dialog; true when the user confirmed it.
bool SetUpPrinter(QPrinter& printer, QWidget* owner);
// The page-header options of doc, a change of it (a beep without a document).
void EditPageHeader(Document* doc);
// The font dialog for the report font.
void ChooseReportFont(ReportHost& host, QWidget* owner);

} // namespace vrk
