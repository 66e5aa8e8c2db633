#pragma once

#include "model/TaxReport.h"
#include "print/TaxPage.h"

#include <array>
#include <optional>

namespace vrk {

// The page of the sales-tax or purchase-tax report is a grid of lines: 0
// empty, 1 the report's name and the page number, 2 the tax month, 3 the
// shop and its tax number, 4 its establishment and branch, 5 the column
// headings, then the rows, the page's total (รวมหน้านี้) and on the last page
// the report's total (รวมทั้งสิ้น).
inline constexpr int kTaxReportFirstRowLine = 6;
inline constexpr int kTaxReportFixedLines = kTaxReportFirstRowLine + 3;

// Rows on one page of the given height; below 1 when the font is too large.
int TaxReportRowsPerPage(int pageHeight, int lineHeight);
// Pages of a report of rows; at least 1 (an empty month still shows its totals).
int TaxReportPageCount(std::size_t rows, int rowsPerPage);

// The 9 column boundaries for a width: ลำดับที่, วัน เดือน ปี, เลขที่ใบกำกับภาษี,
// the party, its tax number, its establishment, value, VAT.
std::array<int, 9> TaxReportColumns(int width);

// The report's name: "รายงานภาษีขาย" or "รายงานภาษีซื้อ".
QString TaxReportName(TaxReportKind kind);

// One page (1-based, of pageCount) of the report; shop may be empty.
void DrawTaxReportPage(ReportCanvas& canvas, const TaxPageMedium& medium,
                       const std::optional<ShopProfile>& shop, const TaxReport& report, int rowsPerPage,
                       int page, int pageCount);

} // namespace vrk
