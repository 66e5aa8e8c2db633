#include "model/Book.h"

#include <gtest/gtest.h>

namespace vrk {
namespace {

struct AmountCase {
    const char* name;
    std::int64_t raw;
    const char* text;
};

class FormatAmountTest : public testing::TestWithParam<AmountCase> {};

TEST_P(FormatAmountTest, Formats)
{
    EXPECT_EQ(FormatAmount(Currency::FromRaw(GetParam().raw)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, FormatAmountTest,
    testing::Values(AmountCase{"zero", 0, "0.00"}, AmountCase{"hundred", 1000000, "100.00"},
                    AmountCase{"thousand", 10000000, "1,000.00"},
                    AmountCase{"roundsBeforeGrouping", 9999950, "1,000.00"},
                    AmountCase{"millions", 12345678910, "1,234,567.89"},
                    AmountCase{"negativeThousands", -1000000000, "-100,000.00"},
                    AmountCase{"negativeFraction", -12345000, "-1,234.50"},
                    AmountCase{"minusHalf", -5000, "-0.50"}, AmountCase{"negativeRoundsToZero", -40, "0.00"},
                    AmountCase{"tieToEvenDown", 1250, "0.12"}, AmountCase{"tieToEvenUp", 1350, "0.14"},
                    AmountCase{"vatTieDown", 245250, "24.52"}, AmountCase{"vatTieUp", 245350, "24.54"},
                    AmountCase{"justAboveTie", 1251, "0.13"},
                    AmountCase{"elevenDigits", 123456789012300, "12,345,678,901.23"},
                    AmountCase{"largest", INT64_MAX, "922,337,203,685,477.58"},
                    AmountCase{"smallest", INT64_MIN, "-922,337,203,685,477.58"}),
    [](const auto& info) { return info.param.name; });

TEST(CellText, ColumnsOfAnEntry)
{
    TVrkObj doc;
    doc.AddRcp(MakeEntry(5, 3, 2543, "123-4567", "ขายสินค้า", Currency::FromRaw(12345600),
                         Currency::FromRaw(1234560), Currency::FromRaw(13580160), Currency::FromUnits(10),
                         false));
    doc.AddPmt(MakeEntry(31, 12, 2543, "", "ค่าไฟฟ้า", Currency::FromUnits(-500), Currency(),
                         Currency::FromUnits(-500), Currency::FromUnits(7), true));
    const char* rcp[] = {"",       " 5- 3-2543", "123-4567", "ขายสินค้า", "1,234.56",
                         "123.46", "1,358.02",   "10.00",    "แยก",     ""};
    for (int c = 0; c <= 9; ++c)
        EXPECT_EQ(doc.GetRcpCellText(1, c), rcp[c]) << "column " << c;
    const char* pmt[] = {"", "31-12-2543", "", "ค่าไฟฟ้า", "-500.00", "", "-500.00", "7.00", "รวม", ""};
    for (int c = 0; c <= 9; ++c)
        EXPECT_EQ(doc.GetPmtCellText(1, c), pmt[c]) << "column " << c;
    EXPECT_EQ(doc.GetRcpCellText(2, 1), ""); // count + 1
}

TEST(CellText, SeparateVatOfZeroStillShows)
{
    TVrkObj doc;
    doc.AddRcp(MakeEntry(1, 1, 2543, "", "x", Currency(), Currency(), Currency(), Currency(), false));
    EXPECT_EQ(doc.GetRcpCellText(1, 5), "0.00");
}

TEST(Totals, SumsAreExactAndTextsRoundHalfToEven)
{
    TVrkObj doc;
    EXPECT_EQ(doc.TotalsText(), (std::array<std::string, 6>{"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}));
    // Two VATs of 12.2625 add to 24.525 exactly, shown as 24.52.
    for (int i = 0; i < 2; ++i)
        doc.AddRcp(MakeEntry(1, 1, 2543, "", "x", Currency::FromUnits(100), Currency::FromRaw(122625),
                             Currency::FromRaw(1122625), Currency::FromUnits(7), false));
    doc.AddPmt(MakeEntry(1, 1, 2543, "", "y", Currency::FromRaw(-10000), Currency::FromRaw(245350),
                         Currency::FromRaw(1), Currency(), false));
    const auto totals = doc.CalcTotals();
    EXPECT_EQ(totals[0].Raw(), 2000000);
    EXPECT_EQ(totals[1].Raw(), 245250);
    EXPECT_EQ(totals[2].Raw(), 2245250);
    EXPECT_EQ(totals[3].Raw(), -10000);
    EXPECT_EQ(totals[4].Raw(), 245350);
    EXPECT_EQ(totals[5].Raw(), 1);
    EXPECT_EQ(doc.TotalsText(),
              (std::array<std::string, 6>{"200.00", "24.52", "224.52", "-1.00", "24.54", "0.00"}));
}

} // namespace
} // namespace vrk
