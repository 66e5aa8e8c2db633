// The sales-tax report's pages drawn into a recording canvas: each page ends
// with its own total, the last one with the report's, and negatives are red
// on the screen only.
#include "print/TaxReportPage.h"

#include "RecordingCanvas.h"

#include <gtest/gtest.h>

#include <map>

namespace vrk {
namespace {

constexpr TaxPageMedium kScreen{10, 20, 1000, 30, 2, true};

// Rows 1..count of March 2569, row n worth n × 100.00 with 7.00 of VAT each;
// row 5 is a credit note.
TaxReport SalesReport(int count)
{
    TaxReport report;
    report.Kind = TaxReportKind::Sales;
    report.Month = TaxMonth{2569, 3};
    for (int n = 1; n <= count; ++n) {
        TaxReportRow row;
        row.Sequence = n;
        row.Date = TaxDate{2569, 3, static_cast<std::uint8_t>(n)};
        row.Invoice = "INV-" + std::to_string(n);
        row.Party = "ลูกค้า " + std::to_string(n);
        row.Value = Currency::FromUnits(n == 5 ? -500 : n * 100);
        row.Vat = Currency::FromUnits(n == 5 ? -35 : 7);
        report.Rows.push_back(row);
        report.TotalValue += row.Value;
        report.TotalVat += row.Vat;
    }
    return report;
}

// The texts of a page by line (the top of their rectangles), left to right.
std::map<int, QStringList> Lines(const RecordingCanvas& canvas)
{
    std::map<int, QStringList> lines;
    for (const CanvasCall& c : canvas.Calls())
        if (c.kind == CanvasCall::Text)
            lines[(c.rect.y() - kScreen.Oy - kScreen.Nudge) / kScreen.LineHeight] << c.text.trimmed();
    return lines;
}

TEST(TaxReportPageTest, EachPageEndsWithItsTotalAndTheLastWithTheReports)
{
    const TaxReport report = SalesReport(10);
    const int perPage = 4;
    ASSERT_EQ(TaxReportPageCount(report.Rows.size(), perPage), 3);
    const ShopProfile shop{"ร้านสมใจ", "0105551234567", "00012", "สาขาท่าพระ", "", {}, {}};
    struct Expected {
        int Page;
        int Rows;
        QStringList PageTotal;
        bool GrandTotal;
    };
    // Page 2 holds rows 5..8: -500 + 600 + 700 + 800 and -35 + 3 × 7.
    const Expected pages[] = {
        {1, 4, {"รวมหน้านี้", "1,000.00", "28.00"}, false},
        {2, 4, {"รวมหน้านี้", "1,600.00", "-14.00"}, false},
        {3, 2, {"รวมหน้านี้", "1,900.00", "14.00"}, true},
    };
    for (const Expected& e : pages) {
        RecordingCanvas canvas(Qt::black);
        DrawTaxReportPage(canvas, kScreen, shop, report, perPage, e.Page, 3);
        const std::map<int, QStringList> lines = Lines(canvas);
        EXPECT_EQ(lines.at(1), (QStringList{"รายงานภาษีขาย", QString("หน้า %1 / 3").arg(e.Page)}));
        EXPECT_EQ(lines.at(2), QStringList{"เดือนภาษี มีนาคม  ปี 2569"});
        EXPECT_EQ(lines.at(3),
                  (QStringList{"ชื่อผู้ประกอบการ  ร้านสมใจ", "เลขประจำตัวผู้เสียภาษีอากร  0105551234567"}));
        EXPECT_EQ(lines.at(4), (QStringList{"ชื่อสถานประกอบการ  สาขาท่าพระ", "สาขาที่ 00012"}));
        EXPECT_EQ(lines.at(5).value(3), "ชื่อผู้ซื้อสินค้า/ผู้รับบริการ");
        const int firstRow = kTaxReportFirstRowLine;
        EXPECT_EQ(lines.at(firstRow).value(0), QString::number((e.Page - 1) * perPage + 1));
        const int totalLine = firstRow + e.Rows;
        EXPECT_EQ(lines.at(totalLine), e.PageTotal) << "page " << e.Page;
        if (e.GrandTotal)
            EXPECT_EQ(lines.at(totalLine + 1), (QStringList{"รวมทั้งสิ้น", "4,500.00", "28.00"}));
        else
            EXPECT_EQ(lines.count(totalLine + 1), 0u) << "page " << e.Page;
    }
}

TEST(TaxReportPageTest, NegativesAreRedOnTheScreenOnly)
{
    const TaxReport report = SalesReport(5);
    for (const bool screen : {true, false}) {
        TaxPageMedium medium = kScreen;
        medium.ColourNegatives = screen;
        RecordingCanvas canvas(Qt::black);
        DrawTaxReportPage(canvas, medium, std::nullopt, report, 10, 1, 1);
        QStringList red;
        for (const CanvasCall& c : canvas.Calls())
            if (c.kind == CanvasCall::Text && c.colour == QColor(255, 0, 0))
                red << c.text.trimmed();
        // The row, then the page's total and the report's (500.00 of value, -7.00 of VAT).
        EXPECT_EQ(red, screen ? QStringList({"-500.00", "-35.00", "-7.00", "-7.00"}) : QStringList())
            << screen;
    }
}

TEST(TaxReportPageTest, AnEmptyMonthHasOnePageWithZeroTotals)
{
    TaxReport report;
    report.Kind = TaxReportKind::Purchases;
    report.Month = TaxMonth{2569, 12};
    ASSERT_EQ(TaxReportPageCount(0, 20), 1);
    RecordingCanvas canvas(Qt::black);
    DrawTaxReportPage(canvas, kScreen, std::nullopt, report, 20, 1, 1);
    const std::map<int, QStringList> lines = Lines(canvas);
    EXPECT_EQ(lines.at(1).value(0), "รายงานภาษีซื้อ");
    EXPECT_EQ(lines.at(4), (QStringList{"ชื่อสถานประกอบการ", "สำนักงานใหญ่"}));
    EXPECT_EQ(lines.at(5).value(3), "ชื่อผู้ขายสินค้า/ผู้ให้บริการ");
    EXPECT_EQ(lines.at(kTaxReportFirstRowLine), (QStringList{"รวมหน้านี้", "0.00", "0.00"}));
    EXPECT_EQ(lines.at(kTaxReportFirstRowLine + 1), (QStringList{"รวมทั้งสิ้น", "0.00", "0.00"}));
}

} // namespace
} // namespace vrk
