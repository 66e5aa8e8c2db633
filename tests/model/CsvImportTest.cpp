#include "model/CsvImport.h"

#include "model/Cp874.h"
#include "model/CsvExport.h"
#include "model/CsvFields.h"
#include "support/VariedBook.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vrk {
namespace {

using testing_support::MakeVariedBook;
using testing_support::VariedEntry;

std::string DateText(const std::optional<CsvDate>& d)
{
    return d ? std::to_string(d->Day) + "/" + std::to_string(d->Month) + "/" + std::to_string(d->Year) : "-";
}

TEST(CsvImportFields, Dates)
{
    struct Case {
        const char* Text;
        bool Buddhist;    // two-digit years
        const char* Date; // d/m/yyyy (Buddhist era), or "-" when refused
        const char* Problem;
    };
    const Case cases[] = {
        {"31/12/2568", true, "31/12/2568", ""},
        {"1/3/2026", true, "1/3/2569", ""}, // Common era
        {"2026-03-01", true, "1/3/2569", ""},
        {"2569-03-01", true, "1/3/2569", ""},
        {"01.03.2569", true, "1/3/2569", ""},
        {"1/3/69", true, "1/3/2569", ""},
        {"1/3/69", false, "1/3/2612", ""}, // 2069 + 543
        {"1/3/26", false, "1/3/2569", ""},
        {"๓๑/๑๒/๒๕๖๘", true, "31/12/2568", ""},
        {" 05/01/2569 10:30:15 ", true, "5/1/2569", ""},
        {"2026-01-05T08:00", true, "5/1/2569", ""},
        {"29/02/2567", true, "29/2/2567", ""}, // 2024, a leap year
        {"2400-01-01", true, "1/1/2943", ""},  // at most 2400 is Common era
        {"31/02/2569", true, "-", "วันที่ 31/02/2569 ไม่มีในปฏิทิน"},
        {"29/02/2568", true, "-", "วันที่ 29/02/2568 ไม่มีในปฏิทิน"},
        {"1/13/2569", true, "-", "ไม่มีในปฏิทิน"},
        {"0/1/2569", true, "-", "ไม่มีในปฏิทิน"},
        {"1/1/1000", true, "-", "อยู่นอกช่วง 1990 ถึง 9999"},
        {"", true, "-", "ไม่มีวันที่"},
        {"1/3/569", true, "-", "อ่านวันที่ \"1/3/569\" ไม่ได้"},
        {"1-3/2569", true, "-", "ไม่ได้"},
        {"มีนาคม 2569", true, "-", "ไม่ได้"},
        {"1/3/2569 บ่าย", true, "-", "ไม่ได้"},
        {"2569-3-1x", true, "-", "ไม่ได้"},
    };
    for (const Case& c : cases) {
        std::string problem;
        const std::optional<CsvDate> date = ParseCsvDate(c.Text, c.Buddhist, problem);
        EXPECT_EQ(DateText(date), c.Date) << c.Text;
        EXPECT_NE(problem.find(c.Problem), std::string::npos) << c.Text << ": " << problem;
        EXPECT_EQ(problem.empty(), std::string_view(c.Problem).empty()) << c.Text;
    }
}

TEST(CsvImportFields, AmountsAndRates)
{
    struct Case {
        const char* Text;
        std::int64_t Raw;
        const char* Problem; // empty when read
    };
    const Case amounts[] = {
        {"1234.56", 1234'5600, ""},
        {"1,234,567.8", 1'234'567'8000, ""},
        {"-12", -12'0000, ""},
        {"(1,500.25)", -1'500'2500, ""},
        {"1500 บาท", 1'500'0000, ""},
        {"1500บาท", 1'500'0000, ""},
        {"(20.00 บาท)", -20'0000, ""},
        {"฿99", 99'0000, ""},
        {"๑,๒๓๔.๕", 1'234'5000, ""},
        {".5", 5000, ""},
        {"7.0385", 7'0385, ""},
        {"7.03850000", 7'0385, ""},
        {"922337203685477.5807", INT64_MAX, ""},
        {"7.03851", 0, "จำนวนเงิน \"7.03851\" มีทศนิยมเกิน 4 ตำแหน่ง"},
        {"922337203685477.5808", 0, "มากเกินกว่าที่เก็บได้"},
        {"99999999999999999999999", 0, "มากเกินกว่าที่เก็บได้"},
        {"1,23", 0, "ไม่ใช่ตัวเลข"},
        {"1234,567", 0, "ไม่ใช่ตัวเลข"},
        {"12,5", 0, "ไม่ใช่ตัวเลข"},
        {"1.2.3", 0, "ไม่ใช่ตัวเลข"},
        {"--5", 0, "ไม่ใช่ตัวเลข"},
        {"abc", 0, "ไม่ใช่ตัวเลข"},
        {"บาท", 0, "ไม่ใช่ตัวเลข"},
    };
    for (const Case& c : amounts) {
        std::string problem;
        const std::optional<Currency> value = ParseCsvAmount(c.Text, "จำนวนเงิน", problem);
        EXPECT_NE(problem.find(c.Problem), std::string::npos) << c.Text << ": " << problem;
        EXPECT_EQ(value.has_value(), std::string_view(c.Problem).empty()) << c.Text;
        if (value) {
            EXPECT_EQ(value->Raw(), c.Raw) << c.Text;
        }
    }
    const Case rates[] = {
        {"7", 7'0000, ""},
        {"7.5%", 7'5000, ""},
        {"0", 0, ""},
        {"-7", 0, "อัตราภาษี \"-7\" ติดลบ"},
        {"7.00001", 0, "มีทศนิยมเกิน 4 ตำแหน่ง"},
        {"เจ็ด", 0, "ไม่ใช่ตัวเลข"},
    };
    for (const Case& c : rates) {
        std::string problem;
        const std::optional<Currency> value = ParseCsvRate(c.Text, problem);
        EXPECT_NE(problem.find(c.Problem), std::string::npos) << c.Text << ": " << problem;
        EXPECT_EQ(value.has_value(), std::string_view(c.Problem).empty()) << c.Text;
        if (value) {
            EXPECT_EQ(value->Raw(), c.Raw) << c.Text;
        }
    }
}

TEST(CsvImportRead, EncodingSeparatorAndQuoting)
{
    struct Case {
        const char* Name;
        std::string Bytes;
        CsvEncoding Encoding;
        char Separator;
        std::vector<std::vector<std::string>> Rows;
        std::vector<int> Lines;
    };
    const Case cases[] = {
        {"UTF-8 with a byte-order mark, CR LF",
         "\xEF\xBB\xBF"
         "วันที่,จำนวนเงิน\r\n1/1/2569,5\r\n",
         CsvEncoding::Utf8,
         ',',
         {{"วันที่", "จำนวนเงิน"}, {"1/1/2569", "5"}},
         {1, 2}},
        {"code page 874",
         Utf8ToCp874("วันที่;รายการ\n1/1/2569;ค่าน้ำ\n"),
         CsvEncoding::Cp874,
         ';',
         {{"วันที่", "รายการ"}, {"1/1/2569", "ค่าน้ำ"}},
         {1, 2}},
        {"tab, CR line ends, a blank line skipped",
         "a\tb\r\r1\t2,5\r",
         CsvEncoding::Utf8,
         '\t',
         {{"a", "b"}, {"1", "2,5"}},
         {1, 3}},
        {"quoted separators, doubled quotes and line breaks",
         "a,b,c\n\"x,y\",\"say \"\"hi\"\"\",\"two\r\nlines\"\n3,\"\",z\"q\n",
         CsvEncoding::Utf8,
         ',',
         {{"a", "b", "c"}, {"x,y", "say \"hi\"", "two\r\nlines"}, {"3", "", "z\"q"}},
         {1, 2, 4}},
        {"semicolons although the texts hold commas",
         "date;desc;amount\n1/1/26;a, b;1,000.00\n2/1/26;c;2\n",
         CsvEncoding::Utf8,
         ';',
         {{"date", "desc", "amount"}, {"1/1/26", "a, b", "1,000.00"}, {"2/1/26", "c", "2"}},
         {1, 2, 3}},
        {"empty cells at the ends of lines left out, and lines of empty cells",
         "a,b,\n1,,\n,,\n\"\",2\n\"\"\n3,",
         CsvEncoding::Utf8,
         ',',
         {{"a", "b"}, {"1"}, {"", "2"}, {"3"}},
         {1, 2, 4, 6}},
        {"no line end at the end, an unclosed quote kept",
         "a,b\n1,\"open",
         CsvEncoding::Utf8,
         ',',
         {{"a", "b"}, {"1", "open"}},
         {1, 2}},
    };
    for (const Case& c : cases) {
        const CsvTable table = ReadCsv(c.Bytes);
        EXPECT_EQ(table.Encoding, c.Encoding) << c.Name;
        EXPECT_EQ(table.Separator, c.Separator) << c.Name;
        EXPECT_EQ(table.Rows, c.Rows) << c.Name;
        EXPECT_EQ(table.Lines, c.Lines) << c.Name;
    }
    // The user's choice wins over what is detected.
    const CsvTable forced = ReadCsv("a;b,c\n", CsvEncoding::Cp874, ',');
    EXPECT_EQ(forced.Encoding, CsvEncoding::Cp874);
    EXPECT_EQ(forced.Rows, (std::vector<std::vector<std::string>>{{"a;b", "c"}}));
}

TEST(CsvImportMapping, GuessedFromOwnAndCommonHeaders)
{
    using C = CsvColumn;
    const CsvTable own = ReadCsv(EntriesCsv(TVrkObj()));
    EXPECT_EQ(GuessCsvMapping(own.Rows[0]),
              (CsvMapping{C::List, C::Position, C::Date, C::Bill, C::Desc, C::Amount, C::Rate, C::Vat,
                          C::Total, C::VatKind, C::Party, C::Tin, C::Branch, C::Invoice, C::SaleKind,
                          C::ClaimMonth, C::InputCredit}));
    EXPECT_EQ(GuessCsvMapping({"Date", " Bill No. ", "DESCRIPTION", "Net_Amount", "VAT %", "VAT",
                               "Grand Total", "Customer", "Tax ID", "Colour", "date"}),
              (CsvMapping{C::Date, C::Bill, C::Desc, C::Amount, C::Rate, C::Vat, C::Total, C::Party, C::Tin,
                          C::Ignore, C::Ignore}));
    EXPECT_EQ(GuessCsvMapping({"วันที่ขาย", "เลขที่ใบเสร็จ", "ชื่อสินค้า", "ยอดขาย", "ภาษีขาย", "ยอดรวม"}),
              (CsvMapping{C::Date, C::Bill, C::Desc, C::Amount, C::Vat, C::Total}));
    EXPECT_EQ(CsvHeaderKey({" Date", "VAT %"}), CsvHeaderKey({"date ", "vat%"}));
    EXPECT_NE(CsvHeaderKey({"date", "vat"}), CsvHeaderKey({"vat", "date"}));
    EXPECT_EQ(CsvMappingProblem({C::Date, C::Amount}), "");
    EXPECT_EQ(CsvMappingProblem({C::Desc}), "ไม่ได้กำหนดคอลัมน์ วันที่ และ จำนวนเงิน");
    EXPECT_EQ(CsvMappingProblem({C::Date}), "ไม่ได้กำหนดคอลัมน์ จำนวนเงิน");
}

std::vector<CsvImportRow> Plan(const std::string& bytes, const TVrkObj& into = TVrkObj(),
                               CsvImportOptions options = {})
{
    const CsvTable table = ReadCsv(bytes);
    return PlanCsvImport(table, GuessCsvMapping(table.Rows.at(0)), options, into);
}

// Our own export read back gives the same records, byte for byte but for the
// fill bytes, and the same tax details.
TEST(CsvImportRoundTrip, OwnExportGivesTheSameRecordsAndDetails)
{
    const auto original = MakeVariedBook();
    const std::vector<CsvImportRow> rows = Plan(EntriesCsv(original.Book, &original.Tax));
    EXPECT_EQ(CsvImportRefusals(rows), std::vector<std::string>{});
    TVrkObj book;
    TaxDetails tax;
    const CsvImportApplied applied = AppendCsvImport(rows, book, tax);
    EXPECT_EQ(applied.Receipts, original.Book.CountRcp());
    EXPECT_EQ(applied.Payments, original.Book.CountPmt());
    for (TEntryKind list : {ekRcp, ekPmt}) {
        ASSERT_EQ(book.Count(list), original.Book.Count(list));
        for (int n = 1; n <= book.Count(list); ++n) {
            const TEntryRec a = CopyEntry(*original.Book.Entry(list, n));
            const TEntryRec b = CopyEntry(*book.Entry(list, n));
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << list << " " << n << " " << book.GetDesc(list, n);
        }
        EXPECT_EQ(tax.Lists[list], original.Tax.Lists[list]) << list;
    }
    // A row's detail reads as the optional detail it stands for.
    const std::optional<TaxDetail> first = rows.front().Detail;
    EXPECT_EQ(first, original.Tax.Lists[ekRcp][0]);
    EXPECT_FALSE(rows[2].Detail);
}

// Rows of other programs: a spreadsheet's, a code page 874 file, a shop
// system's sales export.
TEST(CsvImportPlan, FilesOfOtherPrograms)
{
    struct Case {
        const char* Name;
        std::string Bytes;
        std::vector<TEntryRec> Receipts;
        std::vector<TEntryRec> Payments;
    };
    const Case cases[] = {
        {"a spreadsheet: semicolons, Common-era dates, decimal texts with thousands",
         "Date;Description;Amount;VAT %\n"
         "2026-03-01;Rent;\"12,000.00\";7\n"
         "15/03/2026;Stationery;99.5;0\n",
         {VariedEntry(1, 3, 2569, "", "Rent", 12'000'0000, 7'0000, false),
          VariedEntry(15, 3, 2569, "", "Stationery", 99'5000, 0, false)},
         {}},
        {"code page 874, no rate column (10%), Thai digits",
         Utf8ToCp874("วันที่,เลขที่,รายการ,จำนวนเงิน,บัญชี\r\n"
                     "๐๑/๐๓/๖๙,A1,ค่าน้ำประปา,๑๒๐.๕๐ บาท,รายจ่าย\r\n"),
         {},
         {VariedEntry(1, 3, 2569, "A1", "ค่าน้ำประปา", 120'5000, 10'0000, false)}},
        {"a point-of-sale export: Thai headers, parentheses for refunds, VAT included",
         "\xEF\xBB\xBF"
         "วันที่ขาย,เลขที่ใบเสร็จ,ชื่อสินค้า,ยอดขาย,อัตราภาษี,ประเภทภาษี,ภาษีขาย,ยอดรวม\n"
         "01/03/2569 09:15,R0001,กาแฟเย็น,55.00,7,รวม,0,55.00\n"
         "01/03/2569 09:20,R0002,คืนเงินกาแฟ,(55.00),7,รวม,,(55.00)\n"
         "01/03/2569 09:30,R0003,ชาเขียว,100.00,7%,แยก,7.00,107.00\n",
         {VariedEntry(1, 3, 2569, "R0001", "กาแฟเย็น", 55'0000, 7'0000, true),
          VariedEntry(1, 3, 2569, "R0002", "คืนเงินกาแฟ", -55'0000, 7'0000, true),
          VariedEntry(1, 3, 2569, "R0003", "ชาเขียว", 100'0000, 7'0000, false)},
         {}},
    };
    for (const Case& c : cases) {
        const std::vector<CsvImportRow> rows = Plan(c.Bytes);
        EXPECT_EQ(CsvImportRefusals(rows), std::vector<std::string>{}) << c.Name;
        TVrkObj book;
        TaxDetails tax;
        AppendCsvImport(rows, book, tax);
        for (TEntryKind list : {ekRcp, ekPmt}) {
            const std::vector<TEntryRec>& expected = list == ekRcp ? c.Receipts : c.Payments;
            ASSERT_EQ(book.Count(list), static_cast<int>(expected.size())) << c.Name;
            for (int n = 1; n <= book.Count(list); ++n)
                EXPECT_EQ(std::memcmp(book.Entry(list, n), &expected[static_cast<std::size_t>(n - 1)],
                                      sizeof(TEntryRec)),
                          0)
                    << c.Name << " " << n;
        }
        EXPECT_TRUE(tax.Empty()) << c.Name;
    }
}

// Each kind of fault refuses its row with a reason, and only that row.
TEST(CsvImportPlan, RowsWithErrorsAreRefusedWithTheirReason)
{
    const std::string csv = "วันที่,เลขที่,รายการ,จำนวนเงิน,ภาษี (%),ภาษี,รวมเงิน,ประเภท,บัญชี,"
                            "เลขประจำตัวผู้เสียภาษี,สาขา,ประเภทการขาย,เดือนที่ขอเครดิต,เครดิตภาษีซื้อ\n"
                            "31/02/2569,,ก,1,7,,,,,,,,,\n"                           // 2
                            "1/1/2569,123456789,ก,1,7,,,,,,,,,\n"                    // 3
                            "1/1/2569,,รายการนี้ยาวเกินยี่สิบห้าตัวอักษรไปมาก,1,7,,,,,,,,,\n" // 4
                            "1/1/2569,,ค่ากาแฟ ☕,1,7,,,,,,,,,\n"                      // 5
                            "1/1/2569,,ก,,7,,,,,,,,,\n"                              // 6
                            "1/1/2569,,ก,1.00005,7,,,,,,,,,\n"                       // 7
                            "1/1/2569,,ก,100,7,7.01,107.00,,,,,,,\n"                 // 8
                            "1/1/2569,,ก,100,7,,108,,,,,,,\n"                        // 9
                            "1/1/2569,,ก,100,7,,,บางส่วน,,,,,,\n"                     // 10
                            "1/1/2569,,ก,100,7,,,,ยืม,,,,,\n"                         // 11
                            "1/1/2569,,ก,100,7,,,,,0105536000314,,,,\n"              // 12
                            "1/1/2569,,ก,100,7,,,,,,001,,,\n"                        // 13
                            "1/1/2569,,ก,100,7,,,,,,,ลดหย่อน,,\n"                     // 14
                            "1/1/2569,,ก,100,7,,,,รายจ่าย,,,,09/2569,\n"              // 15
                            "1/1/2569,,ก,100,7,,,,รายจ่าย,,,,,บางที\n"                 // 16
                            "1/1/2569,,ก,100,-7,,,,,,,,,\n"                          // 17
                            "1/1/2569,,ก,922337203685477,7,,,,,,,,,\n"               // 18
                            "1/1/2569,,ก,100.55,7,7.1,,,,,,,,\n"                     // 19
                            "1/1/2569,,ก,100,7,7.004,107.004,,,,,,,\n";              // 20: taken
    const std::vector<CsvImportRow> rows = Plan(csv);
    const std::vector<std::string> expected = {
        "บรรทัด 2: วันที่ 31/02/2569 ไม่มีในปฏิทิน",
        "บรรทัด 3: เลขที่ \"123456789\" ยาว 9 ตัวอักษร เกิน 8 ตัว",
        "บรรทัด 4: รายการ \"รายการนี้ยาวเกินยี่สิบห้าตัวอักษรไปมาก\" ยาว 38 ตัวอักษร เกิน 25 ตัว",
        "บรรทัด 5: รายการ \"ค่ากาแฟ ☕\" มีอักษร \"☕\" ที่สมุดเก็บไม่ได้",
        "บรรทัด 6: ไม่มีจำนวนเงิน",
        "บรรทัด 7: จำนวนเงิน \"1.00005\" มีทศนิยมเกิน 4 ตำแหน่ง",
        "บรรทัด 8: ภาษี 7.01 รวมเงิน 107.00 ในแฟ้มไม่ตรงกับที่คำนวณได้ ภาษี 7.00 รวมเงิน 107.00 (แยกภาษี อัตรา 7.00%)",
        "บรรทัด 9: รวมเงิน 108 ในแฟ้มไม่ตรงกับที่คำนวณได้ รวมเงิน 107.00 (แยกภาษี อัตรา 7.00%)",
        "บรรทัด 10: ประเภทภาษี \"บางส่วน\" ไม่ใช่ รวม หรือ แยก",
        "บรรทัด 11: บัญชี \"ยืม\" ไม่ใช่ รายรับ หรือ รายจ่าย",
        "บรรทัด 12: เลขประจำตัวผู้เสียภาษีไม่ถูกต้อง: หลักที่ 13 (หลักตรวจสอบ) เป็น 4 แต่ตามหลักที่ 1 ถึง 12 ต้องเป็น 3 "
        "(0105536000314)",
        "บรรทัด 13: เลขที่สาขาต้องเป็นตัวเลข 5 หลัก (สำนักงานใหญ่คือ 00000) (001)",
        "บรรทัด 14: ประเภทการขาย \"ลดหย่อน\" ไม่ใช่ ต้องเสียภาษี อัตราศูนย์ หรือ ยกเว้นภาษี",
        "บรรทัด 15: เดือนที่ขอเครดิต \"09/2569\": ขอเครดิตภาษีซื้อได้ในเดือนภาษีที่ออกใบกำกับภาษี "
        "หรือภายในหกเดือนถัดจากเดือนนั้น (ใบกำกับภาษีเดือน 01/2569)",
        "บรรทัด 16: เครดิตภาษีซื้อ \"บางที\" ไม่ใช่ ขอ หรือ ไม่ขอ",
        "บรรทัด 17: อัตราภาษี \"-7\" ติดลบ",
        "บรรทัด 18: ภาษีหรือรวมเงินของจำนวนเงิน 922,337,203,685,477.00 ที่อัตรา 7.00% มากเกินกว่าที่เก็บได้",
        "บรรทัด 19: ภาษี 7.1 ในแฟ้มไม่ตรงกับที่คำนวณได้ ภาษี 7.0385 (แยกภาษี อัตรา 7.00%)",
    };
    EXPECT_EQ(CsvImportRefusals(rows), expected);
    ASSERT_EQ(rows.size(), 19u);
    EXPECT_TRUE(rows.back().Ticked);
    for (const CsvImportRow& row : rows)
        EXPECT_EQ(row.Ticked, row.Problem.empty()) << row.Line;
}

TEST(CsvImportPlan, LongDescriptionsCutWhenAskedButNeverAForeignCharacter)
{
    CsvImportOptions cut;
    cut.CutLongDescriptions = true;
    // The 26th character is a mark over the 25th: both go.
    const std::vector<CsvImportRow> rows = Plan("date,desc,amount\n"
                                                "1/1/2569,abcdefghijklmnopqrstuvwxyz,1\n"
                                                "1/1/2569,abcdefghijklmnopqrstuvwxน้ำ,2\n"
                                                "1/1/2569,สั้น,3\n"
                                                "1/1/2569,abcdefghijklmnopqrstuvwxyz☕,4\n",
                                                TVrkObj(), cut);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(Cp874ToUtf8(rows[0].Entry.Desc.Bytes()), "abcdefghijklmnopqrstuvwxy");
    EXPECT_TRUE(rows[0].Cut);
    EXPECT_EQ(Cp874ToUtf8(rows[1].Entry.Desc.Bytes()), "abcdefghijklmnopqrstuvwx");
    EXPECT_TRUE(rows[1].Cut);
    EXPECT_FALSE(rows[2].Cut);
    EXPECT_TRUE(rows[2].Ticked);
    EXPECT_NE(rows[3].Problem.find("ที่สมุดเก็บไม่ได้"), std::string::npos);
}

// A file read as UTF-8 by the user's choice may hold bytes that are not
// UTF-8: a character written the long way round ("A" as C1 81, a NUL as
// C0 80, "ก" in four bytes) or a surrogate is malformed: the row is refused
// naming the byte, never taken with a guessed character.
TEST(CsvImportPlan, MalformedUtf8IsRefusedNotGuessed)
{
    const std::string csv = "date,bill,desc,amount\n"
                            "1/1/2569,1,\xC1\x81,1\n"
                            "1/1/2569,1,a\xC0\x80,2\n"
                            "1/1/2569,1,\xF0\x80\xB8\x81,3\n"
                            "1/1/2569,\xE0\x80\xB1,a,4\n"
                            "1/1/2569,1,\xED\xA0\x80,5\n"
                            "1/1/2569,1,\xE0\xB8\x81,6\n";
    const CsvTable table = ReadCsv(csv, CsvEncoding::Utf8);
    const std::vector<CsvImportRow> rows =
        PlanCsvImport(table, GuessCsvMapping(table.Rows.at(0)), {}, TVrkObj());
    ASSERT_EQ(rows.size(), 6u);
    const std::vector<std::string> expected = {
        "บรรทัด 2: รายการ มีไบต์ C1 ที่ไม่ใช่อักษร UTF-8 (แฟ้มอาจเป็นรหัสอักษร 874)",
        "บรรทัด 3: รายการ มีไบต์ C0 ที่ไม่ใช่อักษร UTF-8 (แฟ้มอาจเป็นรหัสอักษร 874)",
        "บรรทัด 4: รายการ มีไบต์ F0 ที่ไม่ใช่อักษร UTF-8 (แฟ้มอาจเป็นรหัสอักษร 874)",
        "บรรทัด 5: เลขที่ มีไบต์ E0 ที่ไม่ใช่อักษร UTF-8 (แฟ้มอาจเป็นรหัสอักษร 874)",
        "บรรทัด 6: รายการ มีไบต์ ED ที่ไม่ใช่อักษร UTF-8 (แฟ้มอาจเป็นรหัสอักษร 874)",
    };
    EXPECT_EQ(CsvImportRefusals(rows), expected);
    EXPECT_TRUE(rows.back().Ticked);
    EXPECT_EQ(Cp874ToUtf8(rows.back().Entry.Desc.Bytes()), "ก");
}

TEST(CsvImportPlan, DuplicatesOfTheBookAndOfEarlierRowsStartUnticked)
{
    TVrkObj book;
    book.AddPmt(VariedEntry(1, 3, 2569, "B1", "ค่าไฟ", 100'0000, 7'0000, false));
    const std::string csv = "บัญชี,วันที่,เลขที่,รายการ,จำนวนเงิน\n"
                            "รายจ่าย,01/03/2569,B1,อื่น,100\n"     // the book's payment 1
                            "รายรับ,01/03/2569,B1,ขาย,100\n"     // another list: no duplicate
                            "รายรับ,01/03/2569,B1,ขาย,100.00\n"  // row 3 again
                            "รายรับ,01/03/2569,B2,ขาย,100\n"     // another bill
                            "รายรับ,02/03/2569,B1,ขาย,100\n"     // another day
                            "รายรับ,01/03/2569,B1,ขาย,100.01\n"; // another amount
    const std::vector<CsvImportRow> rows = Plan(csv, book);
    EXPECT_EQ(CsvImportRefusals(rows), (std::vector<std::string>{
                                           "บรรทัด 2: ซ้ำกับรายจ่ายลำดับที่ 1 ที่มีอยู่แล้ว (วันที่ เลขที่ และจำนวนเงินเดียวกัน)",
                                           "บรรทัด 4: ซ้ำกับบรรทัด 3 ของแฟ้ม (วันที่ เลขที่ และจำนวนเงินเดียวกัน)",
                                       }));
    EXPECT_TRUE(rows[0].Problem.empty());
    EXPECT_FALSE(rows[0].Ticked);
    // Ticked by the user, a duplicate is taken all the same.
    std::vector<CsvImportRow> chosen = rows;
    chosen[0].Ticked = true;
    TaxDetails tax;
    const CsvImportApplied applied = AppendCsvImport(chosen, book, tax);
    EXPECT_EQ(applied.Payments, 1);
    EXPECT_EQ(applied.Receipts, 4);
    EXPECT_EQ(book.CountPmt(), 2);
    EXPECT_TRUE(tax.Empty()); // no row brought a detail
}

TEST(CsvImportPlan, AFullListRefusesTheRowsBeyond)
{
    TVrkObj book;
    const TEntryRec e = VariedEntry(1, 1, 2569, "", "x", 1'0000, 0, false);
    for (std::size_t i = 0; i + 1 < kMaxEntries; ++i)
        book.AddRcp(e);
    const std::vector<CsvImportRow> rows = Plan("date,amount\n2/1/2569,1\n3/1/2569,1\n", book);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].Ticked);
    EXPECT_EQ(rows[1].Problem, "รายรับเต็มแล้ว: เก็บได้ไม่เกิน 65,535 รายการ");
    // Both ticked, the list cannot take them: nothing changes.
    std::vector<CsvImportRow> both = rows;
    both[1].Problem.clear();
    both[1].Ticked = true;
    TaxDetails tax;
    EXPECT_THROW(AppendCsvImport(both, book, tax), ListFullError);
    EXPECT_EQ(book.CountRcp(), kMaxEntries - 1);
}

TEST(CsvImportPlan, MissingColumnsRefuseEveryRowAndBlankRowsAreNoRows)
{
    const std::vector<CsvImportRow> rows = Plan("รายการ,ราคาต่อหน่วย\nก,1\n,\nข,2\n");
    EXPECT_EQ(CsvImportRefusals(rows),
              (std::vector<std::string>{"บรรทัด 2: ไม่ได้กำหนดคอลัมน์ วันที่ และ จำนวนเงิน",
                                        "บรรทัด 4: ไม่ได้กำหนดคอลัมน์ วันที่ และ จำนวนเงิน"}));
    EXPECT_TRUE(Plan("date,amount\n").empty());
}

} // namespace
} // namespace vrk
