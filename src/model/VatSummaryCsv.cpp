#include "VatSummaryCsv.h"

#include "BahtText.h"
#include "CsvExport.h"
#include "SafeWrite.h"

#include <cstdio>

namespace vrk {

std::string VatWords(const VatMonth& month)
{
    return BahtText(month.ToPay != Currency() ? month.ToPay : month.Excess);
}

std::string VatMonthText(const VatMonth& month)
{
    if (month.Month == 0 && month.Year == 0)
        return "รวม";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02u/%04d", static_cast<unsigned>(month.Month),
                  static_cast<int>(month.Year));
    return buffer;
}

std::string VatSummaryCsv(const VatSummary& summary)
{
    std::string out = "\xEF\xBB\xBF";
    auto row = [&out](const VatMonth& m, std::string_view first) {
        for (const std::string& field : std::initializer_list<std::string>{
                 std::string(first), PlainAmount(m.Sales.Base), PlainAmount(m.Sales.WithoutVat),
                 PlainAmount(m.Sales.Vat), PlainAmount(m.Sales.Contained), PlainAmount(m.Purchases.Base),
                 PlainAmount(m.Purchases.WithoutVat), PlainAmount(m.Purchases.Vat),
                 PlainAmount(m.Purchases.Contained), PlainAmount(m.ToPay), PlainAmount(m.Excess),
                 VatWords(m)}) {
            out += field;
            out += ',';
        }
        out.back() = '\r';
        out += '\n';
    };
    out += "เดือน,ยอดขาย,ยอดขายไม่มีภาษี,ภาษีขาย,ภาษีที่รวมอยู่ในยอดขาย,ยอดซื้อ,ยอดซื้อไม่มีภาษี,ภาษีซื้อ,"
           "ภาษีที่รวมอยู่ในยอดซื้อ,ภาษีที่ต้องชำระ,ภาษีที่ชำระเกิน,จำนวนเงินตัวอักษร\r\n";
    for (const VatMonth& m : summary.Months)
        row(m, VatMonthText(m));
    row(summary.Total, VatMonthText(summary.Total));
    return out;
}

void WriteVatSummaryCsv(const TVrkObj& doc, const std::string& path, const std::string& shownPath,
                        const TaxDetails* tax)
{
    SafeWrite write(path, shownPath);
    write.Write(VatSummaryCsv(SummariseVat(doc, tax)));
    write.Commit();
}

} // namespace vrk
