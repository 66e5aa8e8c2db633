#pragma once

#include "model/TaxReport.h"
#include "print/PagedReport.h"
#include "print/TaxSheet.h"

#include <optional>
#include <vector>

class QPrinter;

namespace vrk {

// The VAT return worksheet, one A4 portrait page a month, in the report font.
class Pp30Paper final : public PagedReport {
  public:
    int PageCount() const override { return static_cast<int>(m_forms.size()); }
    QPageLayout Sheet() const override { return m_sheet.Sheet; }
    QSize ScreenSheet() const override { return m_sheet.ScreenSheet; }
    ReportFont Font(PageSurface surface) const override { return m_sheet.Font(surface); }
    void DrawPage(ReportCanvas& canvas, PageSurface surface, int page) const override;

    // False: the font is too large for the page; the worksheet must be refused.
    bool Fits() const { return m_fits; }

  private:
    friend Pp30Paper PreparePp30(QPrinter& printer, std::vector<Pp30> forms, std::optional<ShopProfile> shop,
                                 const std::optional<Pp30Filing>& filing, const ReportFont& reportFont,
                                 int screenPpi);
    Pp30Paper() = default;

    std::vector<Pp30> m_forms;
    std::optional<ShopProfile> m_shop;
    std::optional<Pp30Filing> m_filing;
    TaxSheet m_sheet;
    bool m_fits = false;
};

// Sets the printer to A4 portrait and lays the worksheets out (a page each,
// in their order) for a screen of screenPpi.
Pp30Paper PreparePp30(QPrinter& printer, std::vector<Pp30> forms, std::optional<ShopProfile> shop,
                      const std::optional<Pp30Filing>& filing, const ReportFont& reportFont, int screenPpi);

} // namespace vrk
