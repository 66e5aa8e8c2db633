#pragma once

#include "platform/UiServices.h"

class QPrinter;
class QWidget;

namespace vrk {

class Document;

// The Revenue Department's papers of a document.
enum class TaxPaper { SalesReport, PurchaseReport, Pp30 };

// The paper of doc for a month the user chooses from its tax months (and, for
// the worksheet, its filing), in the preview that prints it and writes it as
// PDF. A beep without a document; a message when it has no tax month.
void ShowTaxPaper(const Document* doc, TaxPaper paper, QPrinter& printer, const ReportFont& reportFont,
                  QWidget* owner);

} // namespace vrk
