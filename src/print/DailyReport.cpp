#include "print/DailyReport.h"

#include "platform/FontFaces.h"
#include "print/ReportPage.h"

namespace vrk {

DailyReport::DailyReport(const TVrkObj& doc, const ReportJob& job, const QPageLayout& sheet,
                         const ReportFont& screenFont)
    : m_doc(&doc), m_job(job), m_sheet(sheet), m_screenFont{StandInFont(screenFont.Font), screenFont.Color}
{
}

QSize DailyReport::ScreenSheet() const
{
    return QSize(m_job.Layout.PaperWidthScr, m_job.Layout.PaperHeightScr);
}

ReportFont DailyReport::Font(PageSurface surface) const
{
    return surface == PageSurface::Paper ? m_job.PrinterFont : m_screenFont;
}

void DailyReport::DrawPage(ReportCanvas& canvas, PageSurface surface, int page) const
{
    const TReportLayout& layout = m_job.Layout;
    const ReportMedium medium = surface == PageSurface::Paper ? PaperMedium(layout) : PreviewMedium(layout);
    vrk::DrawPage(canvas, medium, *m_doc, layout.LinesPerPage, page, layout.PageCount);
}

} // namespace vrk
