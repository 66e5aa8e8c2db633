#include "model/CsvExport.h"
#include "model/Book.h"
#include "model/TaxDetails.h"

#include <gtest/gtest.h>

namespace vrk {
namespace {

TEST(CsvExport, TextFieldsQuoteAsRfc4180AndNeverStartAFormula)
{
    struct Case {
        const char* Name;
        const char* Text;
        const char* Field;
    };
    const Case cases[] = {
        {"plain Thai", "ขายสินค้า", "ขายสินค้า"},
        {"Thai marks", "น้ำมันเชื้อเพลิง", "น้ำมันเชื้อเพลิง"},
        {"comma", "ค่าน้ำ, ค่าไฟ", "\"ค่าน้ำ, ค่าไฟ\""},
        {"quotes", "ป้าย \"ลดราคา\"", "\"ป้าย \"\"ลดราคา\"\"\""},
        {"only a quote", "\"", "\"\"\"\""},
        {"line break", "a\nb", "\"a\nb\""},
        {"formula", "=SUM(A1:A9)", "'=SUM(A1:A9)"},
        {"leading minus", "-ส่วนลด", "'-ส่วนลด"},
        {"leading plus", "+1", "'+1"},
        {"leading at", "@cmd", "'@cmd"},
        {"formula with comma", "=A1,B1", "\"'=A1,B1\""},
        {"empty", "", ""},
        {"undefined code-page byte", "ab\xEF\xBF\xBD", "ab\xEF\xBF\xBD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CsvTextField(c.Text), c.Field) << c.Name;
}

TEST(CsvExport, AmountsArePlainNumbersRoundedHalfToEven)
{
    struct Case {
        std::int64_t Raw;
        const char* Text;
    };
    const Case cases[] = {
        {0, "0.00"},
        {12345678950, "1234567.90"}, // half, odd cents: up
        {12345678850, "1234567.88"}, // half, even cents: stays
        {-15000000, "-1500.00"},
        {-50, "0.00"}, // rounds to zero: no sign
        {-51, "-0.01"},
        {INT64_MAX, "922337203685477.58"},
        {INT64_MIN, "-922337203685477.58"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlainAmount(Currency::FromRaw(c.Raw)), c.Text) << c.Raw;
}

TEST(CsvExport, HeaderThenReceiptsThenPaymentsInCrLfLines)
{
    TVrkObj doc;
    const Currency a = Currency::FromUnits(1500);
    doc.AddPmt(MakeEntry(3, 1, 2567, "001-0001", "ค่าไฟ", -a, Currency::FromUnits(-105),
                         Currency::FromUnits(-1605), Currency::FromUnits(7), false));
    doc.AddRcp(MakeEntry(28, 12, 2566, "", "ขาย, ปลีก", a, Currency(), a, Currency::FromUnits(7), true));
    EXPECT_EQ(EntriesCsv(doc),
              "\xEF\xBB\xBF"
              "บัญชี,ลำดับ,วันที่,เลขที่,รายการ,จำนวนเงิน,ภาษี (%),ภาษี,รวมเงิน,ประเภท,"
              "คู่ค้า,เลขประจำตัวผู้เสียภาษี,สาขา,เลขที่ใบกำกับภาษี,ประเภทการขาย,เดือนที่ขอเครดิต,"
              "เครดิตภาษีซื้อ\r\n"
              "รายรับ,1,28/12/2566,,\"ขาย, ปลีก\",1500.00,7.00,0.00,1500.00,รวม,,,,,,,\r\n"
              "รายจ่าย,1,03/01/2567,001-0001,ค่าไฟ,-1500.00,7.00,-105.00,-1605.00,แยก,,,,,,,\r\n");
}

// Details fill their columns, with the defaults of the fields left empty.
TEST(CsvExport, TaxDetailColumns)
{
    TVrkObj doc;
    const Currency a = Currency::FromUnits(100);
    doc.AddRcp(MakeEntry(1, 12, 2569, "B1", "ขาย", a, Currency(), a, Currency(), false));
    doc.AddRcp(MakeEntry(2, 12, 2569, "B2", "ขาย", a, Currency(), a, Currency(), false));
    doc.AddPmt(
        MakeEntry(3, 12, 2569, "P1", "ซื้อ", a, Currency::FromUnits(7), a, Currency::FromUnits(7), false));
    doc.AddPmt(
        MakeEntry(4, 12, 2569, "P2", "ซื้อ", a, Currency::FromUnits(7), a, Currency::FromUnits(7), false));
    TaxDetails tax;
    tax.Fit(doc);
    TaxDetail& sold = tax.Lists[ekRcp][1].emplace();
    sold.Party = {"บริษัท ก, จำกัด", "0105551234567", "00001", {}};
    TaxDetail& bought = tax.Lists[ekPmt][0].emplace();
    bought.Party.Name = "=ร้าน";
    bought.Invoice = "IV-9";
    TaxDetail& late = tax.Lists[ekPmt][1].emplace();
    late.ClaimMonth = "02/2570";
    late.InputCredit = false;
    const std::string csv = EntriesCsv(doc, &tax);
    EXPECT_NE(csv.find("\r\nรายรับ,1,01/12/2569,B1,ขาย,100.00,0.00,0.00,100.00,แยก,,,,,,,\r\n"),
              std::string::npos);
    EXPECT_NE(csv.find(",แยก,\"บริษัท ก, จำกัด\",0105551234567,00001,B2,อัตราศูนย์,,\r\n"), std::string::npos);
    EXPECT_NE(csv.find(",แยก,'=ร้าน,,,IV-9,,12/2569,ขอ\r\n"), std::string::npos);
    EXPECT_NE(csv.find(",แยก,,,,P2,,02/2570,ไม่ขอ\r\n"), std::string::npos);
}

} // namespace
} // namespace vrk
