/*
 * Builds a CSV of a document's receipts and payments in memory, then writes it through SafeWrite.
 * EntriesCsv walks both lists, either every position 1..Count or the positions held in only, and
 * AppendRow emits one row per entry. Free text goes through CsvTextField, amounts through
 * PlainAmount, and the seven tax-detail columns come from DetailFields.
 */
#include "CsvExport.h"

#include "Book.h"
#include "SafeWrite.h"
#include "TaxDetails.h"

#include <cstdio>
#include <vector>

namespace vrk {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";

// Joins fields with commas and adds no quoting of its own; any quoting comes from the caller
// through CsvTextField.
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

// Pads day and month to two digits and the year to four, e.g. day 5, month 1, year 2567 gives
// "05/01/2567".
std::string DateText(const TVrkObj& doc, TEntryKind kind, int n)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04d", static_cast<unsigned>(doc.GetDay(kind, n)),
                  static_cast<unsigned>(doc.GetMonth(kind, n)), static_cast<int>(doc.GetYear(kind, n)));
    return buffer;
}

// The tax details' columns of entry n, with the defaults an empty field takes.
std::vector<std::string> DetailFields(const TVrkObj& doc, const TaxDetails* tax, TEntryKind kind, int n)
{
    const TaxDetail* d = tax != nullptr ? tax->At(kind, n) : nullptr;
    // Seven empty strings keep the column count fixed, since EntriesCsv reads details[0..6].
    if (d == nullptr)
        return std::vector<std::string>(7);
    std::string sale;
    std::string month;
    std::string credit;
    // Receipts fill only the sale column; payments fill only the claim month and credit columns.
    if (kind == ekRcp) {
        // An unset sale kind follows the rate: above zero counts as taxable, zero as zero-rated.
        const SaleKind k =
            d->Sale.value_or(doc.GetRate(kind, n) > Currency() ? SaleKind::Taxable : SaleKind::ZeroRated);
        sale = k == SaleKind::Taxable ? "ต้องเสียภาษี" : k == SaleKind::ZeroRated ? "อัตราศูนย์" : "ยกเว้นภาษี";
    } else {
        char own[16];
        std::snprintf(own, sizeof own, "%02u/%04d", static_cast<unsigned>(doc.GetMonth(kind, n)),
                      static_cast<int>(doc.GetYear(kind, n)));
        // An empty claim month defaults to the entry's own month, e.g. month 3 of 2567 gives
        // "03/2567".
        month = d->ClaimMonth.empty() ? own : d->ClaimMonth;
        credit = d->InputCredit ? "ขอ" : "ไม่ขอ";
    }
    return {CsvTextField(d->Party.Name),
            d->Party.Tin,
            d->Party.Branch,
            CsvTextField(d->Invoice.empty() ? doc.GetBill(kind, n) : d->Invoice),
            sale,
            month,
            credit};
}

} // namespace

std::string CsvTextField(std::string_view text)
{
    std::string field;
    // Example: "=SUM(A1)" becomes "'=SUM(A1)". The apostrophe is added before the quoting test, so
    // a leading carriage return still leads to quoting. UnquoteFormulaText removes the apostrophe
    // on import.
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
    // Removes any commas from FormatAmount's text, so the field never needs quoting.
    std::erase(text, ',');
    return text;
}

std::string EntriesCsv(const TVrkObj& doc, const TaxDetails* tax, const EntryPositions* only)
{
    std::string out(kByteOrderMark);
    out.reserve(out.size() + 100 * (doc.CountRcp() + doc.CountPmt() + 1));
    AppendRow(out, {"บัญชี", "ลำดับ", "วันที่", "เลขที่", "รายการ", "จำนวนเงิน", "ภาษี (%)", "ภาษี", "รวมเงิน", "ประเภท",
                    "คู่ค้า", "เลขประจำตัวผู้เสียภาษี", "สาขา", "เลขที่ใบกำกับภาษี", "ประเภทการขาย", "เดือนที่ขอเครดิต",
                    "เครดิตภาษีซื้อ"});
    for (TEntryKind kind : {ekRcp, ekPmt}) {
        const std::string_view list = kind == ekRcp ? "รายรับ" : "รายจ่าย";
        // With only, rows walk that kind's position list; without it, positions run
        // 1..Count(kind).
        const std::size_t rows = only ? (*only)[kind].size() : doc.Count(kind);
        for (std::size_t row = 0; row < rows; ++row) {
            const int n = only ? (*only)[kind][row] : static_cast<int>(row + 1);
            // Positions outside 1..Count are skipped rather than read.
            if (n < 1 || n > doc.Count(kind))
                continue;
            const bool included = doc.GetVatIncluded(kind, n);
            const std::vector<std::string> details = DetailFields(doc, tax, kind, n);
            AppendRow(out,
                      {list, std::to_string(n), DateText(doc, kind, n), CsvTextField(doc.GetBill(kind, n)),
                       CsvTextField(doc.GetDesc(kind, n)), PlainAmount(doc.GetAmount(kind, n)),
                       PlainAmount(doc.GetRate(kind, n)), PlainAmount(doc.GetVat(kind, n)),
                       PlainAmount(doc.GetTotal(kind, n)), included ? "รวม" : "แยก", details[0], details[1],
                       details[2], details[3], details[4], details[5], details[6]});
        }
    }
    return out;
}

void WriteEntriesCsv(const TVrkObj& doc, const std::string& path, const std::string& shownPath,
                     const TaxDetails* tax, const EntryPositions* only)
{
    // The text is built before SafeWrite is created, so an exception while building leaves the
    // target alone; Commit runs after the whole text is written.
    const std::string bytes = EntriesCsv(doc, tax, only);
    SafeWrite write(path, shownPath);
    write.Write(bytes);
    write.Commit();
}

} // namespace vrk
