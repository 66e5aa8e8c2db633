#include "print/TaxReportPaper.h"

#include "print/TaxReportPage.h"

#include <QPrinter>

#include <algorithm>

namespace vrk {

TaxReportPaper PrepareTaxReport(QPrinter& printer, std::vector<TaxReport> reports,
                                std::optional<ShopProfile> shop, const ReportFont& reportFont, int screenPpi)
{
    TaxReportPaper paper;
    paper.m_sheet = MeasureTaxSheet(printer, QPageLayout::Landscape, reportFont, screenPpi);
    paper.m_reports = std::move(reports);
    paper.m_shop = std::move(shop);
    paper.m_rowsPerPage = TaxReportRowsPerPage(paper.m_sheet.Paper.height(), paper.m_sheet.PaperLine);
    int next = 1;
    for (const TaxReport& report : paper.m_reports) {
        paper.m_firstPage.push_back(next);
        next += TaxReportPageCount(report.Rows.size(), paper.m_rowsPerPage);
    }
    paper.m_pageCount = next - 1;
    return paper;
}

void TaxReportPaper::DrawPage(ReportCanvas& canvas, PageSurface surface, int page) const
{
    if (page < 1 || page > m_pageCount)
        return;
    // The month whose pages hold this one.
    const auto after = std::upper_bound(m_firstPage.begin(), m_firstPage.end(), page);
    const auto month = static_cast<std::size_t>(after - m_firstPage.begin() - 1);
    const TaxReport& report = m_reports[month];
    const int pages = TaxReportPageCount(report.Rows.size(), m_rowsPerPage);
    DrawTaxReportPage(canvas, m_sheet.Medium(surface), m_shop, report, m_rowsPerPage,
                      page - m_firstPage[month] + 1, pages);
}

} // namespace vrk
