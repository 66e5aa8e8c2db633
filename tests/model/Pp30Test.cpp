// The VAT return worksheet: its sixteen fields, the excess carried from month
// to month, the surcharge for filing late, the amount in words and its CSV.
#include "model/TaxReport.h"
#include "model/VatSummary.h"

#include "TaxFixture.h"

#include <gtest/gtest.h>

namespace vrk {
namespace {

using namespace testing_model;

using Fields = std::array<Currency, 17>;

// Fields 1 to 16 in satang (field 0 unused).
Fields InSatang(std::array<std::int64_t, 16> satang)
{
    Fields fields{};
    for (std::size_t i = 0; i < satang.size(); ++i)
        fields[i + 1] = S(satang[i]);
    return fields;
}

// December 2568 and January 2569 of one shop, in two documents; the shop
// carried 100.00 into December, and a January figure that the chain overrides.
struct YearEnd {
    TaxDocument A, B;
    YearEnd()
    {
        ShopProfile shop = Shop("ร้านตัวอย่าง", "0105551234567");
        shop.CarriedExcess = {{"12/2568", "100.00"}, {"01/2569", "999.00"}};
        A.Tax.Shop = shop;
        A.Add(ekRcp, TaxEntry(5, 12, 2568, S(1000'00), 7, false));
        A.Add(ekRcp, TaxEntry(3, 12, 2568, S(500'00), 0, false));                        // zero-rated
        A.Add(ekRcp, TaxEntry(3, 12, 2568, S(300'00), 7, true), Sale(SaleKind::Exempt)); // exempt
        A.Add(ekPmt, TaxEntry(20, 12, 2568, S(200'00), 7, false));
        A.Add(ekPmt, TaxEntry(28, 12, 2568, S(100'00), 7, false), Claim("01/2569"));
        A.Add(ekPmt, TaxEntry(15, 12, 2568, S(50'00), 7, false), Claim("", false));
        B.Add(ekRcp, TaxEntry(10, 1, 2569, S(107'00), 7, true));
        B.Add(ekRcp, TaxEntry(11, 1, 2569, S(40'00), 7, false));
    }
    std::vector<TaxSource> Sources() const { return {{&A.Book, &A.Tax}, {&B.Book, &B.Tax}}; }
};

TEST(Pp30Test, FieldsOfTwoMonthsChainedOverTheYearEnd)
{
    const YearEnd docs;
    // December: output 70.00 against input 14.00 leaves 56.00, less the 100.00 carried in.
    const Pp30 december = BuildPp30(docs.Sources(), {2568, 12}, std::nullopt);
    EXPECT_EQ(december.Month, (TaxMonth{2568, 12}));
    EXPECT_EQ(december.Field, InSatang({1800'00, 500'00, 300'00, 1000'00, 70'00, 200'00, 14'00, 56'00, 0,
                                        100'00, 0, 44'00, 0, 0, 0, 44'00}));
    EXPECT_EQ(december.Words, "สี่สิบสี่บาทถ้วน");
    EXPECT_FALSE(december.Due);

    // January takes December's 44.00 (not the shop's 999.00): 9.80 output, 7.00 input.
    const Pp30 january = BuildPp30(docs.Sources(), {2569, 1}, std::nullopt);
    EXPECT_EQ(january.Field,
              InSatang({140'00, 0, 0, 140'00, 9'80, 100'00, 7'00, 2'80, 0, 44'00, 0, 41'20, 0, 0, 0, 41'20}));

    // The months at once give the same.
    const std::vector<Pp30> both = BuildPp30Months(docs.Sources(), {{2568, 12}, {2569, 1}}, std::nullopt);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].Field, december.Field);
    EXPECT_EQ(both[1].Field, january.Field);
    EXPECT_EQ(both[1].Words, january.Words);

    // Without December the shop's figure for January is carried in.
    TaxDetails shopOnly;
    shopOnly.Shop = docs.A.Tax.Shop;
    const Pp30 alone = BuildPp30({{&docs.B.Book, &shopOnly}}, {2569, 1}, std::nullopt);
    EXPECT_EQ(alone.Field[10], S(999'00));
    EXPECT_EQ(alone.Field[12], S(999'00 - 9'80));
}

TEST(Pp30Test, TaxToPayAndWords)
{
    TaxDocument doc;
    doc.Add(ekRcp, TaxEntry(1, 3, 2569, S(1000'00), 7, false));
    doc.Add(ekPmt, TaxEntry(2, 3, 2569, S(100'00), 7, false));
    const Pp30 march = BuildPp30({{&doc.Book, &doc.Tax}}, {2569, 3}, std::nullopt);
    EXPECT_EQ(march.Field,
              InSatang({1000'00, 0, 0, 1000'00, 70'00, 100'00, 7'00, 63'00, 0, 0, 63'00, 0, 0, 0, 63'00, 0}));
    EXPECT_EQ(march.Words, "หกสิบสามบาทถ้วน");

    const Pp30 nothing = BuildPp30({{&doc.Book, &doc.Tax}}, {2569, 4}, std::nullopt);
    EXPECT_EQ(nothing.Field, Fields{});
    EXPECT_EQ(nothing.Words, "ศูนย์บาทถ้วน");
}

struct SurchargeCase {
    const char* name;
    std::int64_t taxSatang; // field 11
    TaxDate filed;
    bool online;
    std::int64_t surchargeSatang; // field 13
};

class Pp30SurchargeTest : public testing::TestWithParam<SurchargeCase> {};

// January 2569, due on 15 February (23 February online).
TEST_P(Pp30SurchargeTest, OneAndAHalfPercentAMonthOrPart)
{
    const SurchargeCase& c = GetParam();
    TaxDocument doc;
    doc.Add(ekRcp, TaxEntry(10, 1, 2569, S(c.taxSatang), 100, false)); // VAT equal to the amount
    const Pp30 pp30 = BuildPp30({{&doc.Book, &doc.Tax}}, {2569, 1}, Pp30Filing{c.filed, c.online, {}});
    ASSERT_EQ(pp30.Field[11], S(c.taxSatang));
    EXPECT_EQ(pp30.Due, (TaxDate{2569, 2, static_cast<std::uint8_t>(c.online ? 23 : 15)}));
    EXPECT_EQ(pp30.Field[13], S(c.surchargeSatang));
    EXPECT_EQ(pp30.Field[15], S(c.taxSatang + c.surchargeSatang));
}

INSTANTIATE_TEST_SUITE_P(
    DaysLate, Pp30SurchargeTest,
    testing::Values(SurchargeCase{"early", 70'00, {2569, 2, 1}, false, 0},
                    SurchargeCase{"onTheDueDay", 70'00, {2569, 2, 15}, false, 0},
                    SurchargeCase{"oneDayLate", 70'00, {2569, 2, 16}, false, 1'05},
                    SurchargeCase{"exactlyOneMonthLate", 70'00, {2569, 3, 15}, false, 1'05},
                    SurchargeCase{"oneMonthAndADay", 70'00, {2569, 3, 16}, false, 2'10},
                    SurchargeCase{"intoTheNextYear", 70'00, {2570, 1, 1}, false, 11'55},
                    SurchargeCase{"atMostTheTax", 70'00, {2575, 2, 16}, false, 70'00},
                    SurchargeCase{"halfASatangGoesUp", 7'00, {2569, 2, 16}, false, 11}, // 0.105
                    SurchargeCase{"onlineOnItsDueDay", 70'00, {2569, 2, 23}, true, 0},
                    SurchargeCase{"onlineOneDayLate", 70'00, {2569, 2, 24}, true, 1'05},
                    SurchargeCase{"nothingToPay", 0, {2569, 5, 1}, false, 0}),
    [](const testing::TestParamInfo<SurchargeCase>& info) { return std::string(info.param.name); });

TEST(Pp30Test, PenaltyAddsToTheTaxOrTakesFromTheExcess)
{
    TaxDocument doc;
    doc.Add(ekRcp, TaxEntry(10, 1, 2569, S(1000'00), 7, false));
    const std::vector<TaxSource> sources = {{&doc.Book, &doc.Tax}};
    const Pp30 late = BuildPp30(sources, {2569, 1}, Pp30Filing{{2569, 2, 16}, false, S(200'00)});
    EXPECT_EQ(late.Field[14], S(200'00));
    EXPECT_EQ(late.Field[15], S(271'05));
    EXPECT_EQ(late.Field[16], S(0));
    EXPECT_EQ(late.Words, "สองร้อยเจ็ดสิบเอ็ดบาทห้าสตางค์");

    TaxDocument excess;
    excess.Add(ekPmt, TaxEntry(10, 1, 2569, S(1000'00), 7, false));
    const Pp30 withExcess =
        BuildPp30({{&excess.Book, &excess.Tax}}, {2569, 1}, Pp30Filing{{2569, 3, 1}, false, S(20'00)});
    EXPECT_EQ(withExcess.Field[12], S(70'00));
    EXPECT_EQ(withExcess.Field[13], S(0));
    EXPECT_EQ(withExcess.Field[15], S(20'00));
    EXPECT_EQ(withExcess.Field[16], S(50'00));
    EXPECT_EQ(withExcess.Words, "ยี่สิบบาทถ้วน");
}

TEST(Pp30CsvTest, OneRowPerMonth)
{
    const YearEnd docs;
    const std::vector<Pp30> months = {BuildPp30(docs.Sources(), {2568, 12}, std::nullopt),
                                      BuildPp30(docs.Sources(), {2569, 1}, std::nullopt)};
    EXPECT_EQ(Pp30Csv(months), "\xEF\xBB\xBF"
                               "เดือนภาษี,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,จำนวนเงินตัวอักษร\r\n"
                               "12/2568,1800.00,500.00,300.00,1000.00,70.00,200.00,14.00,56.00,0.00,100.00,"
                               "0.00,44.00,0.00,0.00,0.00,44.00,สี่สิบสี่บาทถ้วน\r\n"
                               "01/2569,140.00,0.00,0.00,140.00,9.80,100.00,7.00,2.80,0.00,44.00,"
                               "0.00,41.20,0.00,0.00,0.00,41.20,สี่สิบเอ็ดบาทยี่สิบสตางค์\r\n");
}

void ExpectTheWorksheetsFigures(const VatSummary& summary, const std::vector<TaxSource>& sources)
{
    const std::vector<TaxMonth> months = TaxMonths(sources);
    ASSERT_EQ(summary.Months.size(), months.size());
    for (std::size_t i = 0; i < months.size(); ++i) {
        const VatMonth& m = summary.Months[i];
        EXPECT_EQ((TaxMonth{m.Year, m.Month}), months[i]);
        const auto& f = BuildPp30(sources, months[i], std::nullopt).Field;
        const std::string at = TaxMonthText(months[i]);
        EXPECT_EQ(m.Sales.Base, f[4]) << at;
        EXPECT_EQ(m.Sales.WithoutVat, f[2] + f[3]) << at;
        EXPECT_EQ(m.Sales.Vat, f[5]) << at;
        EXPECT_EQ(m.Purchases.Base, f[6]) << at;
        EXPECT_EQ(m.Purchases.Vat, f[7]) << at;
        EXPECT_EQ(m.ToPay, f[8]) << at;
        EXPECT_EQ(m.Excess, f[9]) << at;
    }
}

// The VAT summary gives each month the worksheet's figures, whether an entry
// takes the fast way or the exact one: a varied document (amounts with more
// than two decimals, several rates, both kinds of VAT, months revisited, and
// details that change the kind of sale, the claim month, the credit and the
// printed VAT) summed both ways.
TEST(VatSummaryOfTheWorksheetTest, EveryMonthAgrees)
{
    std::uint32_t state = 12345;
    auto next = [&state](std::uint32_t below) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % below;
    };
    const int rates[] = {7, 7, 7, 10, 0, 100};
    TaxDocument doc;
    for (int i = 0; i < 3000; ++i) {
        const TEntryKind list = next(2) == 0 ? ekRcp : ekPmt;
        const int month = static_cast<int>(next(3)) + 11; // 11, 12, and 1 of the year after
        const int year = month > 12 ? 2569 : 2568;
        std::int64_t raw = static_cast<std::int64_t>(next(2000000)) * (next(4) == 0 ? 5 : 100);
        if (next(10) == 0)
            raw = -raw;
        const TEntryRec entry = TaxEntry(static_cast<int>(next(28)) + 1, (month - 1) % 12 + 1, year, R(raw),
                                         rates[next(sizeof rates / sizeof *rates)], next(2) == 0);
        std::optional<TaxDetail> detail;
        switch (next(12)) {
        case 0:
            detail = Sale(next(2) == 0 ? SaleKind::Exempt : SaleKind::ZeroRated);
            break;
        case 1:
            detail = Claim(next(2) == 0 ? "01/2569" : "02/2569");
            break;
        case 2:
            detail = Claim("", false);
            break;
        case 3:
            detail = TaxDetail{};
            detail->PrintedVat = R(static_cast<std::int64_t>(next(100000)) * 50);
            break;
        default:
            break;
        }
        doc.Add(list, entry, detail);
    }
    ExpectTheWorksheetsFigures(SummariseVat(doc.Book, &doc.Tax), {{&doc.Book, &doc.Tax}});
    // Without details every entry takes the defaults, and the fast way where it can.
    ExpectTheWorksheetsFigures(SummariseVat(doc.Book), {{&doc.Book, nullptr}});
}

} // namespace
} // namespace vrk
