#include "model/CsvExport.h"
#include "model/Book.h"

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
    EXPECT_EQ(EntriesCsv(doc), "\xEF\xBB\xBF"
                               "บัญชี,ลำดับ,วันที่,เลขที่,รายการ,จำนวนเงิน,ภาษี (%),ภาษี,รวมเงิน,ประเภท\r\n"
                               "รายรับ,1,28/12/2566,,\"ขาย, ปลีก\",1500.00,7.00,0.00,1500.00,รวม\r\n"
                               "รายจ่าย,1,03/01/2567,001-0001,ค่าไฟ,-1500.00,7.00,-105.00,-1605.00,แยก\r\n");
}

} // namespace
} // namespace vrk
