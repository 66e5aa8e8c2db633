#pragma once

#include <array>

namespace vrk {

// The report layout of the active document, in screen pixels ("Scr") and
// printer pixels ("Prn"), as CalcLayout computes it.
struct TReportLayout {
    int PaperWidthScr = 0;
    int PaperHeightScr = 0;
    int PageWidthScr = 0;
    int PageHeightScr = 0;
    int OffsetXScr = 0;
    int OffsetYScr = 0;
    int LineHeightScr = 0;
    std::array<int, 13> ColScr{};
    int LinesPerPage = 0;
    int PageCount = 0;
    int PageWidthPrn = 0;
    int LineHeightPrn = 0;
    std::array<int, 13> ColPrn{};
};

} // namespace vrk
