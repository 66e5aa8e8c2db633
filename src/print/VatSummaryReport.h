#pragma once

#include "model/VatSummary.h"
#include "print/PagedReport.h"

#include <QRect>

class QPrinter;

namespace vrk {

class TVrkObj;

// The VAT summary as a paged report, on the printer's sheet turned to
// landscape like the daily report, in the report font.
class VatSummaryReport final : public PagedReport {
  public:
    int PageCount() const override { return m_pageCount; }
    QPageLayout Sheet() const override { return m_sheet; }
    QSize ScreenSheet() const override { return m_screenSheet; }
    ReportFont Font(PageSurface surface) const override;
    void DrawPage(ReportCanvas& canvas, PageSurface surface, int page) const override;

    // Below 1: the font is too large for the page; the report must be refused.
    int RowsPerPage() const { return m_rowsPerPage; }

  private:
    friend VatSummaryReport PrepareVatSummary(QPrinter& printer, const TVrkObj& doc,
                                              const VatSummary& summary, const ReportFont& reportFont,
                                              int screenPpi);
    VatSummaryReport(const TVrkObj& doc, const VatSummary& summary) : m_doc(&doc), m_summary(&summary) {}

    const TVrkObj* m_doc;
    const VatSummary* m_summary;
    QPageLayout m_sheet;
    QSize m_screenSheet;
    ReportFont m_printerFont;
    ReportFont m_screenFont;
    int m_rowsPerPage = 0;
    int m_pageCount = 0;
    // Where each surface draws: the printable area's corner, width and line height.
    QRect m_paper;
    int m_paperLine = 0;
    QRect m_screen;
    int m_screenLine = 0;
};

// Turns the printer to landscape and lays the summary out for a screen of
// screenPpi; doc and summary must outlive the report.
VatSummaryReport PrepareVatSummary(QPrinter& printer, const TVrkObj& doc, const VatSummary& summary,
                                   const ReportFont& reportFont, int screenPpi);

} // namespace vrk
