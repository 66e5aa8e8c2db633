#include "model/VatSummary.h"
#include "model/Book.h"
#include "model/Vat.h"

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

// Raw ten-thousandths, for amounts that are no whole satang and sums that wrap.
constexpr Currency R(std::int64_t raw)
{
    return Currency::FromRaw(raw);
}

constexpr std::int64_t kTwo50 = std::int64_t{1} << 50;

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
        // Each line's VAT to the satang, half a satang away from zero: 0.01 (0.005) three
        // times and 0.02 (0.015): 0.05, not the unrounded 0.03.
        SummaryCase{"vatRoundedOnEachLine",
                    {{ekRcp, 1, 6, 2567, S(5), 10, false},
                     {ekRcp, 2, 6, 2567, S(5), 10, false},
                     {ekRcp, 3, 6, 2567, S(5), 10, false},
                     {ekRcp, 4, 6, 2567, S(15), 10, false}},
                    {Month(6, 2567, {S(30), S(0), S(5), S(0)}, kNone, S(5), S(0))},
                    Total({S(30), S(0), S(5), S(0)}, kNone, S(5), S(0))},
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
                          S(63'70))},
        // 1/2567 and 1/2575 are summed in the same place; they take turns there.
        SummaryCase{
            "monthsSharingASlotAndOddDates",
            {{ekRcp, 1, 1, 2567, S(100'00), 7, false},
             {ekRcp, 1, 1, 2575, S(200'00), 7, false},
             {ekPmt, 1, 1, 2567, S(50'00), 7, false},
             {ekRcp, 1, 1, 2567, S(300'00), 7, false},
             {ekPmt, 1, 1, 2575, S(10'00), 7, false},
             {ekRcp, 1, 0, 2567, S(1'00), 7, false},
             {ekRcp, 1, 200, 2567, S(2'00), 7, false},
             {ekRcp, 1, 1, -1, S(3'00), 7, false},
             {ekPmt, 1, 255, -32768, S(4'00), 0, false}},
            {Month(255, -32768, kNone, {S(0), S(4'00), S(0), S(0)}, S(0), S(0)),
             Month(1, -1, {S(3'00), S(0), S(21), S(0)}, kNone, S(21), S(0)),
             Month(0, 2567, {S(1'00), S(0), S(7), S(0)}, kNone, S(7), S(0)),
             Month(1, 2567, {S(400'00), S(0), S(28'00), S(0)}, {S(50'00), S(0), S(3'50), S(0)}, S(24'50),
                   S(0)),
             Month(200, 2567, {S(2'00), S(0), S(14), S(0)}, kNone, S(14), S(0)),
             Month(1, 2575, {S(200'00), S(0), S(14'00), S(0)}, {S(10'00), S(0), S(70), S(0)}, S(13'30),
                   S(0))},
            Total({S(606'00), S(0), S(42'42), S(0)}, {S(60'00), S(4'00), S(4'20), S(0)}, S(38'22), S(0))},
        // Amounts and VAT (100 % apart) ending in half a satang just within and beyond
        // 2^50 ten-thousandths, VAT (400 % apart) or an amount (1 %) beyond 2^51, and the
        // 64-bit limits. A month's first entry takes the exact way anyway, so the values
        // to check come later.
        SummaryCase{"amountsAtTheLimits",
                    {{ekRcp, 1, 1, 2567, R(kTwo50 + 26), 0, true},
                     {ekRcp, 2, 1, 2567, R(kTwo50 - 74), 0, false},
                     {ekRcp, 3, 2, 2567, R(-kTwo50 - 26), 0, false},
                     {ekRcp, 4, 2, 2567, R(-kTwo50 + 74), 0, false},
                     {ekPmt, 5, 1, 2567, R(kTwo50 - 74), 100, false},
                     {ekPmt, 6, 1, 2567, R(kTwo50 + 26), 100, false},
                     {ekPmt, 7, 2, 2567, R(-kTwo50 + 74), 100, false},
                     {ekPmt, 8, 3, 2567, R(kTwo50 - 74), 400, false},
                     {ekPmt, 8, 3, 2567, R(kTwo50 * 64), 1, false},
                     {ekRcp, 8, 3, 2567, S(1'00), 0, false},
                     {ekRcp, 8, 3, 2567, R(INT64_MAX), 0, false},
                     {ekRcp, 9, 4, 2567, S(1'00), 0, false},
                     {ekRcp, 9, 4, 2567, R(INT64_MIN), 0, true}},
                    {Month(1, 2567, {S(0), S(225179981368'53), S(0), S(0)},
                           {S(225179981368'53), S(0), S(225179981368'53), S(0)}, S(0), S(225179981368'53)),
                     Month(2, 2567, {S(0), S(-225179981368'53), S(0), S(0)},
                           {S(-112589990684'26), S(0), S(-112589990684'26), S(0)}, S(112589990684'26), S(0)),
                     Month(3, 2567, {S(0), R(-9223372036854765816), S(0), S(0)},
                           {S(7318349394477'05), S(0), S(522417556774'95), S(0)}, S(0), S(522417556774'95)),
                     Month(4, 2567, {S(0), R(-9223372036854765800), S(0), S(0)}, kNone, S(0), S(0))},
                    Total({S(0), S(2'00), S(0), S(0)}, {S(7430939385161'32), S(0), S(635007547459'22), S(0)},
                          S(112589990684'26), S(747597538143'48))},
        // Contained VAT: at 100 % (halves away from zero), at 999 % far beyond the amounts
        // where doubles are exact for it (11,258,999,066,534 satang comes out one satang off
        // in doubles), and at 7 % beyond 2^50 and at the 64-bit limit.
        SummaryCase{
            "containedAtTheLimits",
            {{ekRcp, 1, 1, 2567, S(1), 100, true},
             {ekRcp, 2, 1, 2567, S(3), 100, true},
             {ekRcp, 3, 2, 2567, S(112589990665'34), 999, true},
             {ekRcp, 4, 2, 2567, R(112702693377499), 999, true},
             {ekRcp, 5, 2, 2567, S(-112589990654'24), 999, true},
             {ekPmt, 7, 1, 2567, R(kTwo50 + 26), 7, true},
             {ekPmt, 8, 1, 2567, S(107'00), 7, true},
             {ekPmt, 9, 2, 2567, R(INT64_MIN), 7, true},
             {ekPmt, 9, 2, 2567, R(-kTwo50 + 74), 7, true}},
            {Month(1, 2567, {S(1), S(0), S(3), S(3)},
                   {S(105224290459'13), S(0), S(7365700332'14), S(7365700332'14)}, S(0), S(7365700332'11)),
             Month(2, 2567, {S(1025502215'56), S(0), S(10244767133'29), S(10244767133'29)},
                   {S(-862102610912300'78), S(0), S(-60347182763861'06), S(-60347182763861'06)},
                   S(60357427530994'35), S(0))},
            Total({S(1025502215'57), S(0), S(10244767133'32), S(10244767133'32)},
                  {S(-861997386621841'65), S(0), S(-60339817063528'92), S(-60339817063528'92)},
                  S(60357427530994'35), S(7365700332'11))},
        // Contained VAT on half a satang, from amounts with more than two decimals (0.005 …
        // 0.055 at 10 %, 0.035 at 7 %), taken from the exact amount; the largest such tie at
        // 7 % that doubles take, and one beyond; 999 % on either side of where doubles stop.
        // Negatives in a month of their own, so that mirrored errors cannot cancel.
        SummaryCase{
            "containedOnHalfASatang",
            {{ekRcp, 1, 7, 2567, S(1'00), 10, true},
             {ekRcp, 2, 7, 2567, R(550), 10, true},
             {ekRcp, 3, 7, 2567, R(1650), 10, true},
             {ekRcp, 4, 7, 2567, R(2750), 10, true},
             {ekRcp, 5, 7, 2567, R(3850), 10, true},
             {ekRcp, 6, 7, 2567, R(4950), 10, true},
             {ekRcp, 7, 7, 2567, R(6050), 10, true},
             {ekRcp, 9, 7, 2567, R(549), 10, true},
             {ekRcp, 10, 7, 2567, R(5350), 7, true},
             {ekRcp, 11, 7, 2567, R(160842843830650), 7, true},
             {ekRcp, 13, 7, 2567, R(160842843841350), 7, true},
             {ekRcp, 1, 8, 2567, S(1'00), 10, true},
             {ekRcp, 2, 8, 2567, R(-1650), 10, true},
             {ekRcp, 3, 8, 2567, R(-160842843830650), 7, true},
             {ekPmt, 1, 7, 2567, S(1'00), 999, true},
             {ekPmt, 2, 7, 2567, R(1127026933775), 999, true},
             {ekPmt, 3, 7, 2567, R(1127026933776), 999, true},
             {ekPmt, 1, 8, 2567, S(1'00), 999, true},
             {ekPmt, 4, 8, 2567, R(-1127026933776), 999, true},
             {ekPmt, 5, 8, 2567, R(-1127026933777), 999, true}},
            {Month(7, 2567, {S(30064082963'26), S(0), S(2104485807'55), S(2104485807'55)},
                   {S(20510044'39), S(0), S(204895343'37), S(204895343'37)}, S(1899590464'18), S(0)),
             Month(8, 2567, {S(-15032041478'74), S(0), S(-1052242903'50), S(-1052242903'50)},
                   {S(-20510044'21), S(0), S(-204895341'55), S(-204895341'55)}, S(0), S(847347561'95))},
            Total({S(15032041484'52), S(0), S(1052242904'05), S(1052242904'05)},
                  {S(18), S(0), S(1'82), S(1'82)}, S(1899590464'18), S(847347561'95))}),
    [](const testing::TestParamInfo<SummaryCase>& info) { return std::string(info.param.name); });

// Far more months than are summed at once: 4,000 years, each met twice in a
// scrambled order, so that every month is summed in parts.
TEST(VatSummaryManyYearsTest, EveryMonthOnceInDateOrder)
{
    constexpr int kYears = 4000;
    std::vector<Line> lines;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < kYears; ++i)
            lines.push_back({ekRcp, 1, 1, i * 7919 % kYears - 1000, S(100'00), 7, false});
    std::vector<VatMonth> months;
    for (int year = -1000; year < kYears - 1000; ++year)
        months.push_back(Month(1, year, {S(200'00), S(0), S(14'00), S(0)}, kNone, S(14'00), S(0)));

    const VatSummary summary = SummariseVat(Document(lines));
    EXPECT_EQ(summary.Months, months);
    EXPECT_EQ(summary.Total, Total({S(800000'00), S(0), S(56000'00), S(0)}, kNone, S(56000'00), S(0)));
}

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
                                         ContainedCase{"halfAwayFromZero", 100, 100, 100},    // 0.005
                                         ContainedCase{"halfAwayFromZeroOdd", 300, 100, 200}, // 0.015
                                         ContainedCase{"negativeHalfAwayFromZero", -100, 100, -100},
                                         ContainedCase{"largestAmount", INT64_MAX, 7, 603398170635359200},
                                         ContainedCase{"smallestAmount", INT64_MIN, 7, -603398170635359200}),
                         [](const testing::TestParamInfo<ContainedCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace vrk
