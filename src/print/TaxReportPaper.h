#pragma once

#include "model/TaxReport.h"
#include "print/PagedReport.h"
#include "print/TaxSheet.h"

#include <optional>
#include <vector>

class QPrinter;

namespace vrk {

// The sales-tax or purchase-tax report of one month or more, A4 landscape in
// the report font: each month starts its own pages, numbered within it, and
// ends with its total.
class TaxReportPaper final : public PagedReport {
  public:
    int PageCount() const override { return m_pageCount; }
    QPageLayout Sheet() const override { return m_sheet.Sheet; }
    QSize ScreenSheet() const override { return m_sheet.ScreenSheet; }
    ReportFont Font(PageSurface surface) const override { return m_sheet.Font(surface); }
    void DrawPage(ReportCanvas& canvas, PageSurface surface, int page) const override;

    // Below 1: the font is too large for the page; the report must be refused.
    int RowsPerPage() const { return m_rowsPerPage; }

  private:
    friend TaxReportPaper PrepareTaxReport(QPrinter& printer, std::vector<TaxReport> reports,
                                           std::optional<ShopProfile> shop, const ReportFont& reportFont,
                                           int screenPpi);
    TaxReportPaper() = default;

    std::vector<TaxReport> m_reports;
    std::optional<ShopProfile> m_shop;
    TaxSheet m_sheet;
    int m_rowsPerPage = 0;
    std::vector<int> m_firstPage; // of each month, 1-based
    int m_pageCount = 0;
};

// Sets the printer to A4 landscape and lays the reports out (in their order)
// for a screen of screenPpi.
TaxReportPaper PrepareTaxReport(QPrinter& printer, std::vector<TaxReport> reports,
                                std::optional<ShopProfile> shop, const ReportFont& reportFont, int screenPpi);

} // namespace vrk
