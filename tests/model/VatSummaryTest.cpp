#include "model/VatSummary.h"
#include "model/Vat.h"
#include "model/VrkObj.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace vrk {

void PrintTo(const VatMonth& m, std::ostream* os)
{
    auto side = [os](const VatSide& s) {
        *os << "{base " << s.Base.Raw() << ", without " << s.WithoutVat.Raw() << ", vat " << s.Vat.Raw()
            << ", contained " << s.Contained.Raw() << "}";
    };
    *os << static_cast<int>(m.Month) << "/" << m.Year << " sales ";
    side(m.Sales);
    *os << " purchases ";
    side(m.Purchases);
    *os << " pay " << m.ToPay.Raw() << " excess " << m.Excess.Raw();
}

namespace {

// Money in satang, so that every expected figure is exact.
constexpr Currency S(std::int64_t satang)
{
    return Currency::FromRaw(satang * 100);
}

struct Line {
    TEntryKind Kind;
    int Day, Month, Year;
    Currency Amount;
    int RatePercent;
    bool Included;
};

struct SummaryCase {
    const char* name;
    std::vector<Line> lines;
    std::vector<VatMonth> months;
    VatMonth total;
};

// Entries as the entry dialog stores them: VAT worked out from amount and rate.
TVrkObj Document(const std::vector<Line>& lines)
{
    TVrkObj doc;
    for (const Line& l : lines) {
        const Currency rate = Currency::FromUnits(l.RatePercent);
        const auto worked = WorkOutVat(l.Amount, rate, l.Included);
        doc.Add(l.Kind, MakeEntry(l.Day, l.Month, l.Year, "", "", l.Amount, worked->Vat, worked->Total, rate,
                                  l.Included));
    }
    return doc;
}

VatMonth Month(int month, int year, VatSide sales, VatSide purchases, Currency toPay, Currency excess)
{
    return VatMonth{
        static_cast<std::int16_t>(year), static_cast<std::uint8_t>(month), sales, purchases, toPay, excess};
}

VatMonth Total(VatSide sales, VatSide purchases, Currency toPay, Currency excess)
{
    return Month(0, 0, sales, purchases, toPay, excess);
}

class VatSummaryTest : public testing::TestWithParam<SummaryCase> {};

TEST_P(VatSummaryTest, Figures)
{
    const VatSummary summary = SummariseVat(Document(GetParam().lines));
    EXPECT_EQ(summary.Months, GetParam().months);
    EXPECT_EQ(summary.Total, GetParam().total);
}

const VatSide kNone{};

INSTANTIATE_TEST_SUITE_P(
    Documents, VatSummaryTest,
    testing::Values(
        SummaryCase{"empty", {}, {}, Total(kNone, kNone, S(0), S(0))},
        SummaryCase{
            "returnsReduceTheirMonth",
            {{ekRcp, 3, 5, 2567, S(1000'00), 7, false},
             {ekRcp, 9, 5, 2567, S(-200'00), 7, false},
             {ekPmt, 4, 5, 2567, S(300'00), 7, false},
             {ekPmt, 6, 5, 2567, S(-50'00), 7, true}},
            {Month(5, 2567, {S(800'00), S(0), S(56'00), S(0)}, {S(253'27), S(0), S(17'73), S(-3'27)},
                   S(38'27), S(0))},
            Total({S(800'00), S(0), S(56'00), S(0)}, {S(253'27), S(0), S(17'73), S(-3'27)}, S(38'27), S(0))},
        SummaryCase{"onlyPurchasesLeaveAnExcess",
                    {{ekPmt, 1, 2, 2567, S(500'00), 7, false}},
                    {Month(2, 2567, kNone, {S(500'00), S(0), S(35'00), S(0)}, S(0), S(35'00))},
                    Total(kNone, {S(500'00), S(0), S(35'00), S(0)}, S(0), S(35'00))},
        SummaryCase{"includedAtSevenAndTenPercent",
                    {{ekRcp, 1, 3, 2567, S(107'00), 7, true},
                     {ekRcp, 2, 3, 2567, S(110'00), 10, true},
                     {ekRcp, 3, 3, 2567, S(100'00), 7, true}},
                    {Month(3, 2567, {S(293'46), S(0), S(23'54), S(23'54)}, kNone, S(23'54), S(0))},
                    Total({S(293'46), S(0), S(23'54), S(23'54)}, kNone, S(23'54), S(0))},
        SummaryCase{"rateZeroIsApartOfEitherKind",
                    {{ekRcp, 1, 4, 2567, S(250'00), 0, false},
                     {ekRcp, 2, 4, 2567, S(40'00), 0, true},
                     {ekPmt, 3, 4, 2567, S(80'00), 0, true}},
                    {Month(4, 2567, {S(0), S(290'00), S(0), S(0)}, {S(0), S(80'00), S(0), S(0)}, S(0), S(0))},
                    Total({S(0), S(290'00), S(0), S(0)}, {S(0), S(80'00), S(0), S(0)}, S(0), S(0))},
        // The lines print 0.00 (0.005) three times and 0.02 (0.015): 0.02, not the unrounded 0.03.
        SummaryCase{"vatAsPrintedOnEachLine",
                    {{ekRcp, 1, 6, 2567, S(5), 10, false},
                     {ekRcp, 2, 6, 2567, S(5), 10, false},
                     {ekRcp, 3, 6, 2567, S(5), 10, false},
                     {ekRcp, 4, 6, 2567, S(15), 10, false}},
                    {Month(6, 2567, {S(30), S(0), S(2), S(0)}, kNone, S(2), S(0))},
                    Total({S(30), S(0), S(2), S(0)}, kNone, S(2), S(0))},
        SummaryCase{"monthsAndYearsOutOfDateOrder",
                    {{ekRcp, 15, 1, 2567, S(1000'00), 7, false},
                     {ekRcp, 3, 12, 2566, S(200'00), 7, false},
                     {ekPmt, 20, 1, 2567, S(2000'00), 7, false},
                     {ekPmt, 28, 12, 2566, S(100'00), 7, false},
                     {ekRcp, 5, 1, 2567, S(100'00), 7, false},
                     {ekPmt, 1, 2, 2567, S(10'00), 7, false}},
                    {Month(12, 2566, {S(200'00), S(0), S(14'00), S(0)}, {S(100'00), S(0), S(7'00), S(0)},
                           S(7'00), S(0)),
                     Month(1, 2567, {S(1100'00), S(0), S(77'00), S(0)}, {S(2000'00), S(0), S(140'00), S(0)},
                           S(0), S(63'00)),
                     Month(2, 2567, kNone, {S(10'00), S(0), S(70), S(0)}, S(0), S(70))},
                    Total({S(1300'00), S(0), S(91'00), S(0)}, {S(2110'00), S(0), S(147'70), S(0)}, S(7'00),
                          S(63'70))}),
    [](const testing::TestParamInfo<SummaryCase>& info) { return std::string(info.param.name); });

struct SatangCase {
    const char* name;
    std::int64_t raw;
    std::int64_t printedRaw;
};

class PrintedSatangTest : public testing::TestWithParam<SatangCase> {};

TEST_P(PrintedSatangTest, RoundsHalfToEven)
{
    EXPECT_EQ(PrintedSatang(Currency::FromRaw(GetParam().raw)).Raw(), GetParam().printedRaw);
}

INSTANTIATE_TEST_SUITE_P(
    Values, PrintedSatangTest,
    testing::Values(SatangCase{"whole", 12300, 12300}, SatangCase{"below", 49, 0},
                    SatangCase{"above", 51, 100}, SatangCase{"halfDownToEven", 50, 0},
                    SatangCase{"halfUpToEven", 150, 200}, SatangCase{"negativeHalfToZero", -50, 0},
                    SatangCase{"negativeHalfToEven", -150, -200}, SatangCase{"negativeAbove", -151, -200},
                    SatangCase{"largest", INT64_MAX, 9223372036854775800},
                    SatangCase{"nearLargest", INT64_MAX - 99, 9223372036854775700},
                    SatangCase{"smallest", INT64_MIN, -9223372036854775800}),
    [](const testing::TestParamInfo<SatangCase>& info) { return std::string(info.param.name); });

struct ContainedCase {
    const char* name;
    std::int64_t amountRaw;
    int ratePercent;
    std::int64_t vatRaw;
};

class ContainedVatTest : public testing::TestWithParam<ContainedCase> {};

TEST_P(ContainedVatTest, IsExactToTheSatang)
{
    const ContainedCase& c = GetParam();
    EXPECT_EQ(ContainedVat(Currency::FromRaw(c.amountRaw), Currency::FromUnits(c.ratePercent)).Raw(),
              c.vatRaw);
}

INSTANTIATE_TEST_SUITE_P(Amounts, ContainedVatTest,
                         testing::Values(ContainedCase{"sevenOfHundredSeven", 1070000, 7, 70000},
                                         ContainedCase{"roundsDown", 1000000, 7, 65400}, // 6.5420...
                                         ContainedCase{"negative", -1000000, 7, -65400},
                                         ContainedCase{"halfToEvenDown", 100, 100, 0}, // 0.005
                                         ContainedCase{"halfToEvenUp", 300, 100, 200}, // 0.015
                                         ContainedCase{"largestAmount", INT64_MAX, 7, 603398170635359200},
                                         ContainedCase{"smallestAmount", INT64_MIN, 7, -603398170635359200}),
                         [](const testing::TestParamInfo<ContainedCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace vrk
