#include "print/Layout.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace vrk {
namespace {

struct ColumnCase {
    const char* name;
    int width;
    std::array<int, 13> cols;
};

class ColumnRuleTest : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(ColumnRuleTest, GivesTheBoundaries)
{
    EXPECT_EQ(ColumnRule(GetParam().width), GetParam().cols);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, ColumnRuleTest,
    ::testing::Values(
        // Even G: both halves 355 wide.
        ColumnCase{"Width711", 711, {0, 50, 90, 190, 245, 300, 355, 405, 445, 545, 600, 655, 710}},
        // Odd G: the right half's money columns follow G, one pixel further.
        ColumnCase{"Width712", 712, {0, 50, 90, 190, 245, 300, 355, 405, 445, 546, 601, 656, 711}}),
    [](const auto& info) { return std::string(info.param.name); });

// A printer of 300 pixels per inch, sheet 990 x 660, printable 900 x 600 at
// 45, 30, on a screen of 96 pixels per inch, screen line height 20.
constexpr PrinterMetrics kPrinter{990, 660, 900, 600, 45, 30, 300, 300};

TEST(ComputeLayoutTest, WorkedPrinterExample)
{
    const TReportLayout l = ComputeLayout(kPrinter, 96, 20, 9, 5);
    EXPECT_EQ(l.PaperWidthScr, 317);
    EXPECT_EQ(l.PaperHeightScr, 211);
    EXPECT_EQ(l.PageWidthScr, 288);
    EXPECT_EQ(l.PageHeightScr, 192);
    EXPECT_EQ(l.OffsetXScr, 14);
    EXPECT_EQ(l.OffsetYScr, 10);
    EXPECT_EQ(l.LineHeightScr, 20);
    EXPECT_EQ(l.ColScr, (std::array<int, 13>{0, 20, 36, 77, 99, 121, 143, 163, 179, 221, 243, 265, 287}));
    EXPECT_EQ(l.LinesPerPage, 4);   // 191 / 20 - 5
    EXPECT_EQ(l.PageCount, 3);      // 9 receipts on 4 lines a page
    EXPECT_EQ(l.LineHeightPrn, 62); // 62.5 truncated
    EXPECT_EQ(l.PageWidthPrn, 900);
    EXPECT_EQ(l.ColPrn, (std::array<int, 13>{0, 63, 114, 240, 310, 379, 449, 512, 563, 690, 760, 829, 899}));
}

TEST(ComputeLayoutTest, EachAxisUsesItsOwnResolution)
{
    PrinterMetrics m = kPrinter;
    m.DpiX = 600;
    m.PhysicalWidth = 1980;
    m.PageWidth = 1800;
    m.OffsetX = 90;
    const TReportLayout l = ComputeLayout(m, 96, 20, 0, 0);
    EXPECT_EQ(l.PaperWidthScr, 317);
    EXPECT_EQ(l.PageWidthScr, 288);
    EXPECT_EQ(l.OffsetXScr, 14);
    EXPECT_EQ(l.PageHeightScr, 192);
    EXPECT_EQ(l.LineHeightPrn, 62); // from the vertical resolution
    EXPECT_EQ(l.PageCount, 0);
}

TEST(ComputeLayoutTest, LargerFontGivesFewerLinesAndMorePages)
{
    const TReportLayout small = ComputeLayout(kPrinter, 96, 20, 40, 0);
    const TReportLayout large = ComputeLayout(kPrinter, 96, 30, 40, 0);
    EXPECT_EQ(small.LinesPerPage, 4);
    EXPECT_EQ(large.LinesPerPage, 1); // 191 / 30 - 5
    EXPECT_EQ(small.PageCount, 10);
    EXPECT_EQ(large.PageCount, 40);
    EXPECT_EQ(large.LineHeightPrn, 93); // 300 * 30 / 96 = 93.75
}

TEST(PrinterToScreenTest, DividesFirstThenRoundsToNearest)
{
    EXPECT_EQ(PrinterToScreen(990, 300, 96), 317); // 316.8
    EXPECT_EQ(PrinterToScreen(45, 300, 96), 14);   // 14.4
    EXPECT_EQ(PrinterToScreen(30, 300, 96), 10);   // 9.6
    EXPECT_EQ(PrinterToScreen(0, 300, 96), 0);
    EXPECT_EQ(PrinterToScreen(100, 0, 96), 0); // no resolution, no size
}

TEST(LinesPerPageTest, WholeLinesInTheHeightLessOnePixelMinusFive)
{
    EXPECT_EQ(LinesPerPageFor(192, 20), 4);
    EXPECT_EQ(LinesPerPageFor(181, 20), 4); // 180 / 20 = 9
    EXPECT_EQ(LinesPerPageFor(180, 20), 3); // the last pixel does not count
    EXPECT_EQ(LinesPerPageFor(120, 20), 0); // too large a font: callers refuse
    EXPECT_EQ(LinesPerPageFor(60, 20), -3);
    EXPECT_EQ(LinesPerPageFor(192, 0), 0);
}

struct PageCountCase {
    const char* name;
    int rcp;
    int pmt;
    int linesPerPage;
    int pages;
};

class PageCountTest : public ::testing::TestWithParam<PageCountCase> {};

TEST_P(PageCountTest, CountsPagesOfTheLongerList)
{
    const PageCountCase& c = GetParam();
    EXPECT_EQ(PageCountFor(c.rcp, c.pmt, c.linesPerPage), c.pages);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, PageCountTest,
    ::testing::Values(PageCountCase{"NoEntries", 0, 0, 33, 0}, PageCountCase{"OneReceipt", 1, 0, 33, 1},
                      PageCountCase{"ExactlyOnePage", 33, 10, 33, 1}, PageCountCase{"OneOver", 34, 0, 33, 2},
                      PageCountCase{"PaymentsLonger", 66, 67, 33, 3},
                      PageCountCase{"ReceiptsShort", 10, 99, 33, 3},
                      PageCountCase{"LargestDocument", 65535, 65535, 33, 1986},
                      PageCountCase{"NoEntryLine", 5, 5, 0, 0}, PageCountCase{"NegativeLines", 5, 5, -3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vrk
