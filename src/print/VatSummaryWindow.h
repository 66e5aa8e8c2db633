#pragma once

#include "model/VatSummary.h"
#include "platform/UiServices.h"

#include <QDialog>

class QLabel;
class QPrinter;
class QPushButton;
class QTableWidget;

namespace vrk {

class Document;
class TVrkObj;
struct TaxDetails;

// The monthly VAT summary of a document: one row per month and the total
// row, the tax to pay (or the excess) in figures and in Thai words under the
// table; it prints and previews as any paged report (VatSummaryReport).
class VatSummaryWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VatSummaryWindow)

  public:
    // tax: the document's tax details, or null without any.
    VatSummaryWindow(const TVrkObj& doc, const TaxDetails* tax, const QString& pdfName, QPrinter& printer,
                     const ReportFont& reportFont, QWidget* parent = nullptr);
    ~VatSummaryWindow() override;

    QTableWidget* grdSummary = nullptr;
    QLabel* lblToPay = nullptr;  // in figures and in words; hidden when only an excess
    QLabel* lblExcess = nullptr; // hidden without an excess
    QPushButton* btnPrint = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* btnClose = nullptr;

    void Print();
    void Preview();

  private:
    void Fill();

    const TVrkObj& m_doc;
    VatSummary m_summary;
    QString m_pdfName;
    QPrinter& m_printer;
    ReportFont m_reportFont;
};

// The summary window of doc (a beep without a document).
void ShowVatSummary(const Document* doc, QPrinter& printer, const ReportFont& reportFont, QWidget* owner);

} // namespace vrk
