#include "CsvExport.h"

#include "Book.h"
#include "SafeWrite.h"

#include <cstdio>

namespace vrk {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

void AppendRow(std::string& out, std::initializer_list<std::string_view> fields)
{
    bool first = true;
    for (std::string_view field : fields) {
        if (!first)
            out += ',';
        out += field;
        first = false;
    }
    out += kLineEnd;
}

std::string DateText(const TVrkObj& doc, TEntryKind kind, int n)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04d", static_cast<unsigned>(doc.GetDay(kind, n)),
                  static_cast<unsigned>(doc.GetMonth(kind, n)), static_cast<int>(doc.GetYear(kind, n)));
    return buffer;
}

} // namespace

std::string CsvTextField(std::string_view text)
{
    std::string field;
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        field += '\'';
    field += text;
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string quoted = "\"";
    for (char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string PlainAmount(Currency value)
{
    std::string text = FormatAmount(value);
    std::erase(text, ',');
    return text;
}

std::string EntriesCsv(const TVrkObj& doc)
{
    std::string out(kByteOrderMark);
    out.reserve(out.size() + 100 * (doc.CountRcp() + doc.CountPmt() + 1));
    AppendRow(out,
              {"บัญชี", "ลำดับ", "วันที่", "เลขที่", "รายการ", "จำนวนเงิน", "ภาษี (%)", "ภาษี", "รวมเงิน", "ประเภท"});
    for (TEntryKind kind : {ekRcp, ekPmt}) {
        const std::string_view list = kind == ekRcp ? "รายรับ" : "รายจ่าย";
        for (int n = 1; n <= doc.Count(kind); ++n) {
            const bool included = doc.GetVatIncluded(kind, n);
            AppendRow(out,
                      {list, std::to_string(n), DateText(doc, kind, n), CsvTextField(doc.GetBill(kind, n)),
                       CsvTextField(doc.GetDesc(kind, n)), PlainAmount(doc.GetAmount(kind, n)),
                       PlainAmount(doc.GetRate(kind, n)), PlainAmount(doc.GetVat(kind, n)),
                       PlainAmount(doc.GetTotal(kind, n)), included ? "รวม" : "แยก"});
        }
    }
    return out;
}

void WriteEntriesCsv(const TVrkObj& doc, const std::string& path, const std::string& shownPath)
{
    const std::string bytes = EntriesCsv(doc);
    SafeWrite write(path, shownPath);
    write.Write(bytes);
    write.Commit();
}

} // namespace vrk
