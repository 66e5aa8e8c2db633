#pragma once

#include "print/PagedReport.h"
#include "print/ReportJob.h"

namespace vrk {

class TVrkObj;

// The daily report of a document as a paged report: the layout and printer
// font of a prepared job on the sheet it was prepared for, and the report
// font as the screen shows it.
class DailyReport final : public PagedReport {
  public:
    // doc must outlive the report.
    DailyReport(const TVrkObj& doc, const ReportJob& job, const QPageLayout& sheet,
                const ReportFont& screenFont);

    int PageCount() const override { return m_job.Layout.PageCount; }
    QPageLayout Sheet() const override { return m_sheet; }
    QSize ScreenSheet() const override;
    ReportFont Font(PageSurface surface) const override;
    void DrawPage(ReportCanvas& canvas, PageSurface surface, int page) const override;

    const TReportLayout& Layout() const { return m_job.Layout; }

  private:
    const TVrkObj* m_doc;
    ReportJob m_job;
    QPageLayout m_sheet;
    ReportFont m_screenFont;
};

} // namespace vrk
