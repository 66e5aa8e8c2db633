#pragma once

#include "platform/UiServices.h"

#include <QPageLayout>
#include <QSize>

#include <cstddef>

namespace vrk {

class ReportCanvas;

// Where a page is drawn: the screen shows the whole sheet in screen pixels;
// paper starts at the printable area's corner, in printer pixels.
enum class PageSurface { Screen, Paper };

// A report of pages, laid out for one printer: the preview shows it, the
// print command prints it or writes it into a PDF file, and our PDF writer
// draws it, each through this alone. A new report implements it and its
// page routine, nothing more.
class PagedReport {
  public:
    virtual ~PagedReport() = default;

    // Pages 1..PageCount(); 0 for a report with nothing in it, which still
    // prints its one page, numbered 0.
    virtual int PageCount() const = 0;
    // The paper: size, orientation and margins, as the report was laid out for.
    virtual QPageLayout Sheet() const = 0;
    // The sheet as the preview shows it, in screen pixels.
    virtual QSize ScreenSheet() const = 0;
    // The font the pages are drawn in on a surface.
    virtual ReportFont Font(PageSurface surface) const = 0;
    // Draws one page; the canvas is set to Font(surface).
    virtual void DrawPage(ReportCanvas& canvas, PageSurface surface, int page) const = 0;
};

// The rows a page holds below its fixedLines of headings and totals, on a
// page pageHeight high in lines lineHeight high; 0 for a line of no height.
inline int RowsPerPage(int pageHeight, int lineHeight, int fixedLines)
{
    if (lineHeight < 1)
        return 0;
    return (pageHeight - 1) / lineHeight - fixedLines;
}

// The pages of rows at rowsPerPage a page: at least one, as an empty report
// and one whose font is too large still print their one page.
inline int PagesFor(std::size_t rows, int rowsPerPage)
{
    if (rowsPerPage < 1 || rows == 0)
        return 1;
    const auto per = static_cast<std::size_t>(rowsPerPage);
    return static_cast<int>((rows + per - 1) / per);
}

} // namespace vrk
