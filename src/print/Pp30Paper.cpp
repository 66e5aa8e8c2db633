#include "print/Pp30Paper.h"

#include "print/Pp30Page.h"

#include <QPrinter>

namespace vrk {

Pp30Paper PreparePp30(QPrinter& printer, std::vector<Pp30> forms, std::optional<ShopProfile> shop,
                      const std::optional<Pp30Filing>& filing, const ReportFont& reportFont, int screenPpi)
{
    Pp30Paper paper;
    paper.m_sheet = MeasureTaxSheet(printer, QPageLayout::Portrait, reportFont, screenPpi);
    paper.m_forms = std::move(forms);
    paper.m_shop = std::move(shop);
    paper.m_filing = filing;
    paper.m_fits = Pp30Fits(paper.m_sheet.Paper.height(), paper.m_sheet.PaperLine);
    return paper;
}

void Pp30Paper::DrawPage(ReportCanvas& canvas, PageSurface surface, int page) const
{
    if (page < 1 || page > PageCount())
        return;
    DrawPp30Page(canvas, m_sheet.Medium(surface), m_shop, m_forms[static_cast<std::size_t>(page - 1)],
                 m_filing);
}

} // namespace vrk
