#include "TaxReport.h"

#include "CsvExport.h"

#include <cstdio>
#include <initializer_list>

namespace vrk {
namespace {

void AppendRow(std::string& out, std::initializer_list<std::string> fields)
{
    bool first = true;
    for (const std::string& field : fields) {
        if (!first)
            out += ',';
        out += field;
        first = false;
    }
    out += "\r\n";
}

std::string DateText(TaxDate date)
{
    char text[24];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d", static_cast<unsigned>(date.Day),
                  static_cast<unsigned>(date.Month), static_cast<int>(date.Year));
    return text;
}

} // namespace

std::string TaxReportCsv(const std::vector<TaxReport>& reports)
{
    const bool sales = reports.empty() || reports.front().Kind == TaxReportKind::Sales;
    std::string out = "\xEF\xBB\xBF";
    AppendRow(out,
              {"ลำดับที่", "วัน เดือน ปี", "เลขที่ใบกำกับภาษี", sales ? "ชื่อผู้ซื้อสินค้า/ผู้รับบริการ" : "ชื่อผู้ขายสินค้า/ผู้ให้บริการ",
               "เลขประจำตัวผู้เสียภาษีอากร", "สถานประกอบการ", "มูลค่าสินค้าหรือบริการ", "จำนวนเงินภาษีมูลค่าเพิ่ม"});
    for (const TaxReport& report : reports) {
        for (const TaxReportRow& row : report.Rows)
            AppendRow(out, {std::to_string(row.Sequence), DateText(row.Date), CsvTextField(row.Invoice),
                            CsvTextField(row.Party), CsvTextField(row.Tin), CsvTextField(row.Establishment),
                            PlainAmount(row.Value), PlainAmount(row.Vat)});
        AppendRow(out, {"รวมทั้งสิ้น", "", "", "", "", "", PlainAmount(report.TotalValue),
                        PlainAmount(report.TotalVat)});
    }
    return out;
}

std::string Pp30Csv(const std::vector<Pp30>& months)
{
    std::string out = "\xEF\xBB\xBF";
    out += "เดือนภาษี";
    for (int field = 1; field <= 16; ++field)
        out += "," + std::to_string(field);
    out += ",จำนวนเงินตัวอักษร\r\n";
    for (const Pp30& pp30 : months) {
        out += TaxMonthText(pp30.Month);
        for (int field = 1; field <= 16; ++field)
            out += "," + PlainAmount(pp30.Field[static_cast<std::size_t>(field)]);
        out += "," + CsvTextField(pp30.Words) + "\r\n";
    }
    return out;
}

} // namespace vrk
