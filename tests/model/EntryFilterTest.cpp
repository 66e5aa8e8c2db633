#include "model/EntryFilter.h"

#include <gtest/gtest.h>

#include <vector>

namespace vrk {
namespace {

constexpr Currency S(std::int64_t satang)
{
    return Currency::FromRaw(satang * 100);
}

// A small month across a new year, with Thai marks, mixed Latin case and negatives.
TVrkObj Month()
{
    TVrkObj doc;
    auto add = [&doc](int d, int m, int y, const char* bill, const char* desc, Currency amount,
                      Currency vat) {
        doc.AddRcp(MakeEntry(d, m, y, bill, desc, amount, vat, amount + vat, Currency::FromUnits(7), false));
    };
    add(28, 12, 2566, "INV-001", "ค่าน้ำมันรถ", S(10000), S(700));               // 1
    add(31, 12, 2566, "inv-002", "ขายข้าวสาร", S(-5050), S(-353));             // 2
    add(1, 1, 2567, "A7", "ค่าน้ำ", S(100), S(7));                              // 3
    add(15, 1, 2567, "", "Coffee BEANS", Currency::FromRaw(1234550), S(0));   // 4: 123.455 shows 123.46
    add(2, 2, 2567, "X", "กาแฟ coffee", Currency::FromRaw(1234450), S(8641)); // 5: 123.445 shows 123.44
    return doc;
}

// Tax details of two entries: a Thai party with its own invoice number, and a
// Latin one whose invoice is the bill.
TaxDetails MonthTax(const TVrkObj& doc)
{
    TaxDetails tax;
    tax.Fit(doc);
    TaxDetail timber;
    timber.Party.Name = "ห้างหุ้นส่วน สยามไม้";
    timber.Invoice = "Tx-77";
    tax.Lists[ekRcp][2] = timber;
    TaxDetail paper;
    paper.Party.Name = "Siam Paper Co";
    tax.Lists[ekRcp][4] = paper;
    return tax;
}

struct FilterCase {
    const char* name;
    EntryCriteria criteria;
    std::vector<std::uint16_t> shown;
};

EntryCriteria Text(const char* text)
{
    EntryCriteria c;
    c.Text = text;
    return c;
}

EntryCriteria Amounts(std::optional<std::int64_t> from, std::optional<std::int64_t> to,
                      AmountColumn column = AmountColumn::Any)
{
    EntryCriteria c;
    c.SatangFrom = from;
    c.SatangTo = to;
    c.Column = column;
    return c;
}

EntryCriteria Dates(std::optional<EntryDate> from, std::optional<EntryDate> to)
{
    EntryCriteria c;
    c.DateFrom = from;
    c.DateTo = to;
    return c;
}

TEST(EntryFilter, FindsWhatTheCriteriaDescribe)
{
    EntryCriteria textAndAmount = Text("coffee");
    textAndAmount.SatangFrom = 12346;
    textAndAmount.Column = AmountColumn::Amount;
    const std::vector<FilterCase> cases = {
        {"no criteria: every entry", EntryCriteria{}, {1, 2, 3, 4, 5}},
        {"Thai as typed, in the description", Text("ค่าน้ำ"), {1, 3}},
        {"Thai with its marks: a vowel mark must match", Text("ค่าน้ำมัน"), {1}},
        {"Thai without the tone mark is another text", Text("คาน้ำ"), {}},
        {"Latin letters in any case", Text("cOFFee"), {4, 5}},
        {"in the bill, any case", Text("INV-00"), {1, 2}},
        {"a character no entry can hold", Text("☕"), {}},
        {"one amount as shown, any column", Amounts(700, 700), {1}},
        {"a half satang rounds to even: 123.455 shows 123.46", Amounts(12346, 12346), {4}},
        {"123.445 shows 123.44, not 123.45", Amounts(12345, 12345), {}},
        {"negatives in a range", Amounts(-6000, -1), {2}},
        {"range typed backwards", Amounts(-1, -6000), {2}},
        {"from only", Amounts(10000, std::nullopt, AmountColumn::Amount), {1, 4, 5}},
        {"to only, over VAT", Amounts(std::nullopt, 0, AmountColumn::Vat), {2, 4}},
        {"total column", Amounts(10700, 10700, AmountColumn::Total), {1}},
        {"amount column leaves a matching VAT out", Amounts(700, 700, AmountColumn::Amount), {}},
        {"dates across the new year", Dates(EntryDate{2566, 12, 31}, EntryDate{2567, 1, 1}), {2, 3}},
        {"date from only", Dates(EntryDate{2567, 1, 15}, std::nullopt), {4, 5}},
        {"date to only", Dates(std::nullopt, EntryDate{2566, 12, 31}), {1, 2}},
        {"text and amount both", textAndAmount, {4}},
    };
    const TVrkObj doc = Month();
    const TaxDetails tax = MonthTax(doc);
    for (const FilterCase& c : cases) {
        EXPECT_EQ(EntryMatcher(c.criteria).Filter(doc, ekRcp), c.shown) << c.name;
        EXPECT_EQ(EntryMatcher(c.criteria).Filter(doc, ekRcp, &tax), c.shown)
            << c.name << ", with tax details";
    }
}

TEST(EntryFilter, TaxDetailsJoinTheTextSearch)
{
    const std::vector<FilterCase> cases = {
        {"party's name, Thai as typed", Text("สยาม"), {3}},
        {"party's name, Thai missing a tone mark", Text("หุนส่วน"), {}},
        {"party's name, Latin in any case", Text("siam PAPER"), {5}},
        {"invoice number in any case", Text("tX-77"), {3}},
        {"the bill still found beside an invoice number", Text("a7"), {3}},
        {"name and amount both",
         [] {
             EntryCriteria c = Text("siam");
             c.SatangFrom = c.SatangTo = 12344;
             return c;
         }(),
         {5}},
    };
    const TVrkObj doc = Month();
    const TaxDetails tax = MonthTax(doc);
    for (const FilterCase& c : cases) {
        EXPECT_EQ(EntryMatcher(c.criteria).Filter(doc, ekRcp, &tax), c.shown) << c.name;
        std::vector<std::uint16_t> found;
        for (std::uint16_t n = 1; n <= doc.CountRcp(); ++n)
            if (EntryMatcher(c.criteria).Matches(*doc.Entry(ekRcp, n), tax.At(ekRcp, n)))
                found.push_back(n);
        EXPECT_EQ(found, c.shown) << c.name << ", one entry at a time";
    }
    // Without the details the names are not searched.
    EXPECT_EQ(EntryMatcher(Text("สยาม")).Filter(doc, ekRcp), std::vector<std::uint16_t>{});
}

TEST(EntryFilter, MoreTextsJoinTheSearch)
{
    const TVrkObj doc = Month();
    const EntryMatcher matcher(Text("SIAM"));
    EXPECT_FALSE(matcher.Matches(*doc.Entry(ekRcp, 3)));
    EXPECT_TRUE(matcher.Matches(*doc.Entry(ekRcp, 3), {"Siam Trading"}));
}

TEST(EntryFilter, ReadsTypedAmounts)
{
    struct Case {
        const char* text;
        std::optional<std::int64_t> satang;
    } cases[] = {
        {"1,234.50", 123450},
        {"-12", -1200},
        {".5", 50},
        {" 7.05 ", 705},
        {"0", 0},
        {"1.234", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"12a", std::nullopt},
        {",5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseSatang(c.text), c.satang) << c.text;
}

TEST(EntryFilter, SumsTheShownEntries)
{
    const TVrkObj doc = Month();
    const auto sums = SumEntries(doc, ekRcp, {1, 3});
    EXPECT_EQ(sums[0], S(10100));
    EXPECT_EQ(sums[1], S(707));
    EXPECT_EQ(sums[2], S(10807));
}

} // namespace
} // namespace vrk
