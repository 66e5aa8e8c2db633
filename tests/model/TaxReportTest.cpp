// The Revenue Department's figures of each entry, and the sales-tax and
// purchase-tax reports built from one or more documents.
#include "model/TaxReport.h"

#include "TaxFixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vrk {

void PrintTo(const EntryTaxFigures& f, std::ostream* os)
{
    *os << "{value " << f.Value.Raw() << ", vat " << f.Vat.Raw() << "}";
}

namespace {

using namespace testing_model;

TEST(RoundTaxSatangTest, HalfASatangGoesAwayFromZero)
{
    struct Case {
        std::int64_t raw, rounded;
    };
    const Case cases[] = {
        {0, 0},
        {49, 0},
        {50, 100},
        {149, 100},
        {150, 200}, // half to even would give 200 too; 250 tells them apart
        {250, 300},
        {12345, 12300},
        {12350, 12400},
        {-49, 0},
        {-50, -100},
        {-250, -300},
        {-12350, -12400},
        {INT64_MAX, 9223372036854775800},
        {INT64_MIN, -9223372036854775800},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundTaxSatang(R(c.raw)).Raw(), c.rounded) << c.raw;
}

struct FiguresCase {
    const char* name;
    TEntryKind list;
    Currency amount;
    int ratePercent;
    bool included;
    std::optional<TaxDetail> detail;
    EntryTaxFigures expected;
};

class EntryTaxFiguresTest : public testing::TestWithParam<FiguresCase> {};

TEST_P(EntryTaxFiguresTest, Figures)
{
    const FiguresCase& c = GetParam();
    const TEntryRec entry = TaxEntry(1, 1, 2569, c.amount, c.ratePercent, c.included);
    EXPECT_EQ(EntryTaxFiguresOf(entry, c.list, c.detail ? &*c.detail : nullptr), c.expected);
}

TaxDetail Printed(Currency vat)
{
    TaxDetail d;
    d.PrintedVat = vat;
    return d;
}

INSTANTIATE_TEST_SUITE_P(
    Entries, EntryTaxFiguresTest,
    testing::Values(
        // VAT apart: 0.105 and 0.245 lie on half a satang.
        FiguresCase{"separateOneFifty", ekRcp, S(150), 7, false, {}, {S(150), S(11)}},
        FiguresCase{"separateThreeFifty", ekRcp, S(350), 7, false, {}, {S(350), S(25)}},
        FiguresCase{"separateCreditNote", ekPmt, S(-350), 7, false, {}, {S(-350), S(-25)}},
        FiguresCase{"separateSubSatangAmount", ekPmt, R(10050), 7, false, {}, {S(101), S(7)}},
        // VAT included: 6.5420… and 11.7757…
        FiguresCase{"includedHundred", ekRcp, S(100'00), 7, true, {}, {S(93'46), S(6'54)}},
        FiguresCase{"includedHundredEighty", ekRcp, S(180'00), 7, true, {}, {S(168'22), S(11'78)}},
        FiguresCase{"includedCreditNote", ekRcp, S(-180'00), 7, true, {}, {S(-168'22), S(-11'78)}},
        // The contained VAT exactly on half a satang, from amounts with more than two
        // decimals: 0.005, 0.015, … 0.055 at 10 %, 0.035 at 7 %; taken from the exact
        // amount, not from the amount rounded first.
        FiguresCase{"containedTie005", ekRcp, R(550), 10, true, {}, {S(5), S(1)}},
        FiguresCase{"containedTie015", ekRcp, R(1650), 10, true, {}, {S(15), S(2)}},
        FiguresCase{"containedTie025", ekRcp, R(2750), 10, true, {}, {S(25), S(3)}},
        FiguresCase{"containedTie035", ekPmt, R(3850), 10, true, {}, {S(35), S(4)}},
        FiguresCase{"containedTie045", ekPmt, R(4950), 10, true, {}, {S(45), S(5)}},
        FiguresCase{"containedTie055", ekPmt, R(6050), 10, true, {}, {S(55), S(6)}},
        FiguresCase{"containedTieAtSeven", ekRcp, R(5350), 7, true, {}, {S(50), S(4)}},
        FiguresCase{"containedTieNegative", ekRcp, R(-1650), 10, true, {}, {S(-15), S(-2)}},
        FiguresCase{"containedJustBelowATie", ekRcp, R(549), 10, true, {}, {S(5), S(0)}},
        // No VAT: rate 0, and receipts sold zero-rated or exempt whatever their rate.
        FiguresCase{"rateZeroIncluded", ekPmt, S(40'00), 0, true, {}, {S(40'00), S(0)}},
        FiguresCase{"rateZeroSeparate", ekRcp, R(10050), 0, false, {}, {S(101), S(0)}},
        FiguresCase{"zeroRatedSale", ekRcp, S(107'00), 7, true, Sale(SaleKind::ZeroRated), {S(107'00), S(0)}},
        FiguresCase{"exemptSale", ekRcp, S(100'00), 7, false, Sale(SaleKind::Exempt), {S(100'00), S(0)}},
        FiguresCase{"saleKindOfAPaymentIsNotRead",
                    ekPmt,
                    S(100'00),
                    7,
                    false,
                    Sale(SaleKind::Exempt),
                    {S(100'00), S(7'00)}},
        // The VAT printed on the invoice wins over the program's.
        FiguresCase{"printedSeparate", ekPmt, S(100'00), 7, false, Printed(S(7'01)), {S(100'00), S(7'01)}},
        FiguresCase{"printedIncluded", ekRcp, S(107'00), 7, true, Printed(S(6'99)), {S(100'01), S(6'99)}}),
    [](const testing::TestParamInfo<FiguresCase>& info) { return std::string(info.param.name); });

TEST(TaxDefaultsTest, KindOfSaleAndClaimMonth)
{
    const TEntryRec taxed = TaxEntry(9, 12, 2568, S(100'00), 7, false);
    const TEntryRec untaxed = TaxEntry(9, 12, 2568, S(100'00), 0, false);
    EXPECT_EQ(SaleKindOf(taxed, nullptr), SaleKind::Taxable);
    EXPECT_EQ(SaleKindOf(untaxed, nullptr), SaleKind::ZeroRated);
    const TaxDetail noKind = Party("ก", "", "");
    EXPECT_EQ(SaleKindOf(untaxed, &noKind), SaleKind::ZeroRated);
    const TaxDetail exempt = Sale(SaleKind::Exempt);
    EXPECT_EQ(SaleKindOf(taxed, &exempt), SaleKind::Exempt);

    EXPECT_EQ(ClaimMonthOf(taxed, nullptr), (TaxMonth{2568, 12}));
    const TaxDetail later = Claim("01/2569");
    EXPECT_EQ(ClaimMonthOf(taxed, &later), (TaxMonth{2569, 1}));
    const TaxDetail unreadable = Claim("13/2569");
    EXPECT_EQ(ClaimMonthOf(taxed, &unreadable), (TaxMonth{2568, 12}));
}

TEST(TaxMonthTextTest, WrittenAndRead)
{
    EXPECT_EQ(TaxMonthText({2569, 3}), "03/2569");
    EXPECT_EQ(TaxMonthText({2568, 12}), "12/2568");
    struct Case {
        const char* text;
        std::optional<TaxMonth> month;
    };
    const Case cases[] = {
        {"03/2569", TaxMonth{2569, 3}},  {"3/2569", TaxMonth{2569, 3}},
        {"12/2568", TaxMonth{2568, 12}}, {"13/2569", std::nullopt},
        {"0/2569", std::nullopt},        {"03/69", std::nullopt},
        {"03-2569", std::nullopt},       {"", std::nullopt},
        {"03/2569x", std::nullopt},      {"/2569", std::nullopt},
        {"003/2569", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseTaxMonth(c.text), c.month) << c.text;
    EXPECT_EQ(ThaiMonthName(1), "มกราคม");
    EXPECT_EQ(ThaiMonthName(12), "ธันวาคม");
    EXPECT_EQ(ThaiMonthName(13), "");
}

TEST(EstablishmentTextTest, HeadOfficeOrBranch)
{
    EXPECT_EQ(EstablishmentText(""), "สำนักงานใหญ่");
    EXPECT_EQ(EstablishmentText("00000"), "สำนักงานใหญ่");
    EXPECT_EQ(EstablishmentText("00012"), "สาขาที่ 00012");
    EXPECT_EQ(EstablishmentText("12"), "สาขาที่ 00012");
}

// Two documents of one shop over December 2568 and January 2569.
struct TwoDocuments {
    TaxDocument A, B;
    TwoDocuments()
    {
        A.Tax.Shop = Shop("ร้านตัวอย่าง", "0105551234567");
        A.Add(ekRcp, TaxEntry(5, 12, 2568, S(1000'00), 7, false, "INV-1", "ขายสินค้า"),
              Party("บริษัท ก จำกัด", "0105551234567", "00000"));
        A.Add(ekRcp, TaxEntry(3, 12, 2568, S(500'00), 0, false, "INV-2", "ขายส่งออก"));
        A.Add(ekRcp, TaxEntry(3, 12, 2568, S(300'00), 7, true, "INV-3", "ค่าเช่า"), Sale(SaleKind::Exempt));
        A.Add(ekRcp, TaxEntry(10, 1, 2569, S(107'00), 7, true, "INV-4", "ขายปลีก"));
        A.Add(ekPmt, TaxEntry(20, 12, 2568, S(200'00), 7, false, "P-1", "ซื้อของ"));
        A.Add(ekPmt, TaxEntry(28, 12, 2568, S(100'00), 7, false, "P-2", "ซื้อปลายเดือน"), Claim("01/2569"));
        A.Add(ekPmt, TaxEntry(15, 12, 2568, S(50'00), 7, false, "P-3", "ไม่ขอเครดิต"), Claim("", false));
        A.Add(ekPmt, TaxEntry(16, 12, 2568, S(80'00), 0, false, "P-4", "ไม่มีภาษี"));
        B.Tax.Shop = Shop("ร้านตัวอย่าง", "0105551234567", "");
        B.Add(ekRcp, TaxEntry(3, 12, 2568, S(214'00), 7, true, "B-1", "ขายสาขา"),
              Party("นาย ข", "3101234567893", "12", "TX-9"));
    }
    std::vector<TaxSource> Sources() const { return {{&A.Book, &A.Tax}, {&B.Book, &B.Tax}}; }
};

struct RowSeen {
    int Sequence;
    TaxDate Date;
    std::string Invoice, Party, Tin, Establishment;
    Currency Value, Vat;
    int Source, Position;
    bool operator==(const RowSeen&) const = default;
};

std::vector<RowSeen> Seen(const TaxReport& report)
{
    std::vector<RowSeen> rows;
    for (const TaxReportRow& r : report.Rows)
        rows.push_back({r.Sequence, r.Date, r.Invoice, r.Party, r.Tin, r.Establishment, r.Value, r.Vat,
                        r.Source, r.Position});
    return rows;
}

TEST(TaxReportTest, SalesByDateThenDocumentThenPosition)
{
    const TwoDocuments docs;
    const TaxReport report = BuildTaxReport(docs.Sources(), TaxReportKind::Sales, {2568, 12});
    // The exempt sale is left out; the zero-rated one is listed without VAT.
    const std::vector<RowSeen> expected = {
        {1, {2568, 12, 3}, "INV-2", "ขายส่งออก", "", "", S(500'00), S(0), 0, 2},
        {2, {2568, 12, 3}, "TX-9", "นาย ข", "3101234567893", "สาขาที่ 00012", S(200'00), S(14'00), 1, 1},
        {3, {2568, 12, 5}, "INV-1", "บริษัท ก จำกัด", "0105551234567", "สำนักงานใหญ่", S(1000'00), S(70'00), 0, 1},
    };
    EXPECT_EQ(Seen(report), expected);
    EXPECT_EQ(report.TotalValue, S(1700'00));
    EXPECT_EQ(report.TotalVat, S(84'00));
    EXPECT_EQ(report.Rows[0].List, ekRcp);
}

TEST(TaxReportTest, PurchasesByClaimMonthWithInputCredit)
{
    const TwoDocuments docs;
    // P-2 is claimed in January; P-3 claims no credit; P-4 has no VAT to claim.
    const TaxReport december = BuildTaxReport(docs.Sources(), TaxReportKind::Purchases, {2568, 12});
    const std::vector<RowSeen> inDecember = {
        {1, {2568, 12, 20}, "P-1", "ซื้อของ", "", "", S(200'00), S(14'00), 0, 1},
    };
    EXPECT_EQ(Seen(december), inDecember);
    const TaxReport january = BuildTaxReport(docs.Sources(), TaxReportKind::Purchases, {2569, 1});
    const std::vector<RowSeen> inJanuary = {
        {1, {2568, 12, 28}, "P-2", "ซื้อปลายเดือน", "", "", S(100'00), S(7'00), 0, 2},
    };
    EXPECT_EQ(Seen(january), inJanuary);
    EXPECT_EQ(january.TotalValue, S(100'00));
    EXPECT_EQ(january.TotalVat, S(7'00));
    EXPECT_EQ(january.Rows[0].List, ekPmt);
    EXPECT_TRUE(BuildTaxReport(docs.Sources(), TaxReportKind::Purchases, {2569, 2}).Rows.empty());
}

TEST(TaxReportTest, MonthsOfReceiptsAndOfClaims)
{
    TaxDocument doc;
    doc.Add(ekRcp, TaxEntry(1, 3, 2569, S(1'00), 7, false));
    doc.Add(ekPmt, TaxEntry(2, 12, 2568, S(1'00), 7, false), Claim("02/2569"));
    doc.Add(ekRcp, TaxEntry(9, 3, 2569, S(1'00), 7, false));
    const std::vector<TaxMonth> expected = {{2569, 2}, {2569, 3}};
    EXPECT_EQ(TaxMonths({{&doc.Book, &doc.Tax}}), expected);
    EXPECT_TRUE(TaxMonths({}).empty());
}

TEST(ShopOfTest, DocumentsOfOneShopOrNot)
{
    TaxDetails first, sameBranchWritten, none, renamed, otherBranch;
    first.Shop = Shop("ร้านตัวอย่าง", "0105551234567", "00000");
    sameBranchWritten.Shop = Shop("ร้านตัวอย่าง", "0105551234567", "");
    renamed.Shop = Shop("ร้านอื่น", "0105551234567");
    otherBranch.Shop = Shop("ร้านตัวอย่าง", "0105551234567", "00002");
    const TVrkObj book;

    const ShopOfSources agree =
        ShopOf({{&book, &none}, {&book, &first}, {&book, nullptr}, {&book, &sameBranchWritten}});
    ASSERT_TRUE(agree.Shop);
    EXPECT_EQ(agree.Shop->Name, "ร้านตัวอย่าง");
    EXPECT_EQ(agree.Mismatch, "");

    const ShopOfSources name = ShopOf({{&book, &first}, {&book, &renamed}});
    EXPECT_NE(name.Mismatch.find("เอกสารที่ 1 และเอกสารที่ 2"), std::string::npos) << name.Mismatch;
    EXPECT_NE(name.Mismatch.find("ชื่อผู้ประกอบการ \"ร้านตัวอย่าง\" กับ \"ร้านอื่น\""), std::string::npos)
        << name.Mismatch;
    EXPECT_EQ(name.Mismatch.find("สาขา"), std::string::npos) << name.Mismatch;

    const ShopOfSources branch = ShopOf({{&book, &first}, {&book, &otherBranch}});
    EXPECT_NE(branch.Mismatch.find("สาขา \"00000\" กับ \"00002\""), std::string::npos) << branch.Mismatch;
    EXPECT_EQ(branch.Mismatch.find("ชื่อผู้ประกอบการ"), std::string::npos) << branch.Mismatch;

    EXPECT_FALSE(ShopOf({{&book, &none}}).Shop);
}

TEST(TaxReportCsvTest, RowsThenTheirTotal)
{
    TaxDocument doc;
    doc.Add(ekRcp, TaxEntry(3, 12, 2568, S(214'00), 7, true, "B-1", "ขายสาขา"),
            Party("=บริษัท, ก", "3101234567893", "00012", "TX-9"));
    doc.Add(ekRcp, TaxEntry(9, 12, 2568, R(5350), 7, true, "B-2", "ขายปลีก"));
    doc.Add(ekRcp, TaxEntry(2, 1, 2569, S(-107'00), 7, true, "CN-1", "ลดหนี้"));
    const std::vector<TaxSource> sources = {{&doc.Book, &doc.Tax}};
    const std::vector<TaxReport> reports = {BuildTaxReport(sources, TaxReportKind::Sales, {2568, 12}),
                                            BuildTaxReport(sources, TaxReportKind::Sales, {2569, 1})};
    EXPECT_EQ(TaxReportCsv(reports),
              "\xEF\xBB\xBF"
              "ลำดับที่,วัน เดือน ปี,เลขที่ใบกำกับภาษี,ชื่อผู้ซื้อสินค้า/ผู้รับบริการ,เลขประจำตัวผู้เสียภาษีอากร,"
              "สถานประกอบการ,มูลค่าสินค้าหรือบริการ,จำนวนเงินภาษีมูลค่าเพิ่ม\r\n"
              "1,03/12/2568,TX-9,\"'=บริษัท, ก\",3101234567893,สาขาที่ 00012,200.00,14.00\r\n"
              "2,09/12/2568,B-2,ขายปลีก,,,0.50,0.04\r\n"
              "รวมทั้งสิ้น,,,,,,200.50,14.04\r\n"
              "1,02/01/2569,CN-1,ลดหนี้,,,-100.00,-7.00\r\n"
              "รวมทั้งสิ้น,,,,,,-100.00,-7.00\r\n");

    const TaxReport purchases = BuildTaxReport(sources, TaxReportKind::Purchases, {2568, 12});
    EXPECT_EQ(TaxReportCsv({purchases}),
              "\xEF\xBB\xBF"
              "ลำดับที่,วัน เดือน ปี,เลขที่ใบกำกับภาษี,ชื่อผู้ขายสินค้า/ผู้ให้บริการ,เลขประจำตัวผู้เสียภาษีอากร,"
              "สถานประกอบการ,มูลค่าสินค้าหรือบริการ,จำนวนเงินภาษีมูลค่าเพิ่ม\r\n"
              "รวมทั้งสิ้น,,,,,,0.00,0.00\r\n");
}

} // namespace
} // namespace vrk
