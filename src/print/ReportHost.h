#pragma once

#include "platform/UiServices.h"
#include "print/Layout.h"

namespace vrk {

// What the report windows and commands need of the window that keeps the
// printer, the report font and the layout of the active document's report.
class ReportHost {
  public:
    virtual ~ReportHost() = default;
    // The layout last made for the active document's report.
    virtual const TReportLayout& CurrentLayout() const = 0;
    virtual ReportFont CurrentReportFont() const = 0;
    virtual void SetReportFont(const ReportFont& font) = 0;
    // Makes font the report font and lays the report out again; false, after
    // telling the user and with the old font and layout back, when no entry
    // line fits a page in it.
    virtual bool TryReportFont(const ReportFont& font) = 0;
    // Prints the active document's report in the current layout.
    virtual void PrintReport() = 0;
};

} // namespace vrk
