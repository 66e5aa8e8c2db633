#include "CsvImport.h"

#include "Cp874.h"
#include "CsvFields.h"
#include "TaxNumber.h"
#include "Vat.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace vrk {
namespace {

constexpr std::size_t kColumnKinds = static_cast<std::size_t>(CsvColumn::InputCredit) + 1;
constexpr std::int64_t kHalfSatang = 50; // in ten-thousandths

// The column of each kind, or -1.
using ColumnOf = std::array<int, kColumnKinds>;

ColumnOf Columns(const CsvMapping& mapping)
{
    ColumnOf of;
    of.fill(-1);
    for (std::size_t c = 0; c < mapping.size(); ++c) {
        const auto kind = static_cast<std::size_t>(mapping[c]);
        if (mapping[c] != CsvColumn::Ignore && of[kind] < 0)
            of[kind] = static_cast<int>(c);
    }
    return of;
}

std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

// Whether a trimmed text is one of the words, ASCII letters in any case.
bool IsOneOf(std::string_view text, std::initializer_list<std::string_view> words)
{
    text = TrimCsvField(text);
    for (std::string_view word : words) {
        if (word.size() != text.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < word.size() && same; ++i) {
            char c = text[i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            same = c == word[i];
        }
        if (same)
            return true;
    }
    return false;
}

// The first character of a UTF-8 text that code page 874 cannot hold, or empty.
std::string_view ForeignCharacter(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        const std::size_t length = b0 < 0x80 ? 1 : (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : 4;
        const std::string_view one = text.substr(i, length);
        if (b0 >= 0x80 && !IsCp874Text(one))
            return one;
        i += length;
    }
    return {};
}

// Thai vowels and tone marks that sit above or below the letter before them.
bool IsCombiningMark(unsigned char b)
{
    return b == 0xD1 || (b >= 0xD4 && b <= 0xDA) || (b >= 0xE7 && b <= 0xEE);
}

// A text field into code page 874 bytes for a record field of size bytes: a
// problem when it holds a character the code page cannot, or is too long
// (then cut when cut is given, never in the middle of a letter and its marks).
std::optional<std::string> RecordText(std::string_view text, std::size_t size, std::string_view what,
                                      bool* cut, std::string& problem)
{
    if (const std::string_view foreign = ForeignCharacter(text); !foreign.empty()) {
        problem = std::string(what) + ' ' + Quoted(text) + " มีอักษร " + Quoted(foreign) + " ที่สมุดเก็บไม่ได้";
        return std::nullopt;
    }
    std::string bytes = Utf8ToCp874(text);
    if (bytes.size() <= size)
        return bytes;
    if (cut == nullptr) {
        problem = std::string(what) + ' ' + Quoted(text) + " ยาว " + std::to_string(bytes.size()) +
                  " ตัวอักษร เกิน " + std::to_string(size) + " ตัว";
        return std::nullopt;
    }
    std::size_t keep = size;
    while (keep > 0 && IsCombiningMark(static_cast<unsigned char>(bytes[keep])))
        --keep;
    bytes.resize(keep);
    *cut = true;
    return bytes;
}

// What identifies a row as a duplicate: its date, bill and amount.
struct DuplicateKey {
    std::uint32_t Date;
    std::uint8_t BillLength;
    std::uint64_t Bill;
    std::int64_t Amount;
    bool operator==(const DuplicateKey&) const = default;
};

struct DuplicateHash {
    std::size_t operator()(const DuplicateKey& k) const
    {
        std::uint64_t h = k.Date * 0x9E3779B97F4A7C15ull;
        h ^= (k.Bill + k.BillLength) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= static_cast<std::uint64_t>(k.Amount) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

DuplicateKey KeyOf(const TEntryRec& e)
{
    DuplicateKey key{};
    key.Date = static_cast<std::uint32_t>(e.Day) | static_cast<std::uint32_t>(e.Month) << 8 |
               static_cast<std::uint32_t>(static_cast<std::uint16_t>(e.Year)) << 16;
    const std::string_view bill = e.Bill.Bytes();
    key.BillLength = static_cast<std::uint8_t>(bill.size());
    std::memcpy(&key.Bill, bill.data(), bill.size());
    key.Amount = e.Amount.Raw();
    return key;
}

// Book entries by their position (> 0), earlier rows by minus their line.
using Seen = std::unordered_map<DuplicateKey, int, DuplicateHash>;

std::string ListName(TEntryKind list)
{
    return list == ekRcp ? "รายรับ" : "รายจ่าย";
}

std::string TwoDigits(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

// The cells of one row as the mapping names them.
class RowCells {
  public:
    RowCells(const std::vector<std::string>& row, const ColumnOf& of) : m_row(row), m_of(of) {}
    bool Has(CsvColumn column) const { return m_of[static_cast<std::size_t>(column)] >= 0; }
    std::string_view operator[](CsvColumn column) const
    {
        const int c = m_of[static_cast<std::size_t>(column)];
        return c >= 0 && static_cast<std::size_t>(c) < m_row.size()
                   ? std::string_view(m_row[static_cast<std::size_t>(c)])
                   : std::string_view();
    }
    bool Blank() const
    {
        for (const std::string& cell : m_row)
            if (!TrimCsvField(cell).empty())
                return false;
        return true;
    }

  private:
    const std::vector<std::string>& m_row;
    const ColumnOf& m_of;
};

// The tax detail of a row when any of its columns for the row's list is
// given, as our own export writes it: fields equal to their defaults are left
// empty, as the details dialog leaves them.
std::optional<TaxDetail> ReadDetail(const RowCells& cells, TEntryKind list, const TEntryRec& entry,
                                    std::string& problem)
{
    const std::string_view party = UnquoteFormulaText(cells[CsvColumn::Party]);
    const std::string_view tin = TrimCsvField(cells[CsvColumn::Tin]);
    const std::string_view branch = TrimCsvField(cells[CsvColumn::Branch]);
    const std::string_view invoice = UnquoteFormulaText(cells[CsvColumn::Invoice]);
    const std::string_view sale =
        list == ekRcp ? TrimCsvField(cells[CsvColumn::SaleKind]) : std::string_view();
    const std::string_view month =
        list == ekPmt ? TrimCsvField(cells[CsvColumn::ClaimMonth]) : std::string_view();
    const std::string_view credit =
        list == ekPmt ? TrimCsvField(cells[CsvColumn::InputCredit]) : std::string_view();
    if (TrimCsvField(party).empty() && tin.empty() && branch.empty() && TrimCsvField(invoice).empty() &&
        sale.empty() && month.empty() && credit.empty())
        return std::nullopt;

    TaxDetail d;
    d.Party.Name = party;
    if (!tin.empty()) {
        const TaxNumberCheck check = CheckTaxNumber(tin.front() == '\'' ? tin.substr(1) : tin);
        if (!check.Ok()) {
            problem = check.Error + " (" + std::string(tin) + ")";
            return std::nullopt;
        }
        d.Party.Tin = check.Digits;
    }
    if (!branch.empty()) {
        const std::string_view digits = branch.front() == '\'' ? branch.substr(1) : branch;
        if (std::string error = BranchError(digits); !error.empty()) {
            problem = error + " (" + std::string(branch) + ")";
            return std::nullopt;
        }
        d.Party.Branch = digits;
    }
    if (invoice != Cp874ToUtf8(entry.Bill.Bytes()))
        d.Invoice = invoice;
    if (!sale.empty()) {
        SaleKind kind = SaleKind::Taxable;
        if (IsOneOf(sale, {"ต้องเสียภาษี", "taxable"}))
            kind = SaleKind::Taxable;
        else if (IsOneOf(sale, {"อัตราศูนย์", "อัตรา 0%", "zero", "zero-rated", "zero rated"}))
            kind = SaleKind::ZeroRated;
        else if (IsOneOf(sale, {"ยกเว้นภาษี", "ยกเว้น", "exempt"}))
            kind = SaleKind::Exempt;
        else {
            problem = "ประเภทการขาย " + Quoted(sale) + " ไม่ใช่ ต้องเสียภาษี อัตราศูนย์ หรือ ยกเว้นภาษี";
            return std::nullopt;
        }
        const SaleKind byRate = entry.Rate > Currency() ? SaleKind::Taxable : SaleKind::ZeroRated;
        if (kind != byRate)
            d.Sale = kind;
    }
    if (!month.empty()) {
        if (std::string error = ClaimMonthError(entry.Month, entry.Year, month); !error.empty()) {
            problem = "เดือนที่ขอเครดิต " + Quoted(month) + ": " + error;
            return std::nullopt;
        }
        if (month != TwoDigits(entry.Month) + "/" + std::to_string(entry.Year))
            d.ClaimMonth = month;
    }
    if (!credit.empty()) {
        if (IsOneOf(credit, {"ขอ", "ใช่", "yes", "y", "true", "1"}))
            d.InputCredit = true;
        else if (IsOneOf(credit, {"ไม่ขอ", "ไม่ใช่", "ไม่", "no", "n", "false", "0"}))
            d.InputCredit = false;
        else {
            problem = "เครดิตภาษีซื้อ " + Quoted(credit) + " ไม่ใช่ ขอ หรือ ไม่ขอ";
            return std::nullopt;
        }
    }
    return d;
}

// A given VAT or total checked against the worked-out one: empty when it is
// not given or agrees within half a satang.
struct Given {
    std::string_view Text;
    std::optional<Currency> Value;
};

bool Agrees(const Given& given, Currency worked)
{
    if (!given.Value)
        return true;
    const std::int64_t difference = given.Value->Raw() - worked.Raw();
    return difference >= -kHalfSatang && difference <= kHalfSatang;
}

// Reads one row into row (its problem set when it cannot be taken).
void ReadRow(const RowCells& cells, const CsvImportOptions& options, CsvImportRow& row)
{
    std::string& problem = row.Problem;
    if (options.List) {
        row.List = *options.List;
    } else if (const std::string_view list = TrimCsvField(cells[CsvColumn::List]); !list.empty()) {
        if (IsOneOf(list, {"รายรับ", "รับ", "รายได้", "receipt", "receipts", "income"}))
            row.List = ekRcp;
        else if (IsOneOf(list, {"รายจ่าย", "จ่าย", "payment", "payments", "expense", "expenses"}))
            row.List = ekPmt;
        else {
            problem = "บัญชี " + Quoted(list) + " ไม่ใช่ รายรับ หรือ รายจ่าย";
            return;
        }
    }

    const std::optional<CsvDate> date =
        ParseCsvDate(cells[CsvColumn::Date], options.TwoDigitYearsBuddhist, problem);
    if (!date)
        return;
    TEntryRec& e = row.Entry;
    e = TEntryRec{};
    e.Day = static_cast<std::uint8_t>(date->Day);
    e.Month = static_cast<std::uint8_t>(date->Month);
    e.Year = static_cast<std::int16_t>(date->Year);

    const std::optional<std::string> bill =
        RecordText(UnquoteFormulaText(cells[CsvColumn::Bill]), sizeof e.Bill.Chars, "เลขที่", nullptr, problem);
    if (!bill)
        return;
    e.Bill.AssignBytes(*bill);
    const std::optional<std::string> desc =
        RecordText(UnquoteFormulaText(cells[CsvColumn::Desc]), sizeof e.Desc.Chars, "รายการ",
                   options.CutLongDescriptions ? &row.Cut : nullptr, problem);
    if (!desc)
        return;
    e.Desc.AssignBytes(*desc);

    if (TrimCsvField(cells[CsvColumn::Amount]).empty()) {
        problem = "ไม่มีจำนวนเงิน";
        return;
    }
    const std::optional<Currency> amount = ParseCsvAmount(cells[CsvColumn::Amount], "จำนวนเงิน", problem);
    if (!amount)
        return;
    std::optional<Currency> rate = kCsvDefaultRate;
    if (cells.Has(CsvColumn::Rate))
        rate = TrimCsvField(cells[CsvColumn::Rate]).empty() ? Currency()
                                                            : ParseCsvRate(cells[CsvColumn::Rate], problem);
    if (!rate)
        return;
    bool included = false;
    if (const std::string_view kind = TrimCsvField(cells[CsvColumn::VatKind]); !kind.empty()) {
        if (IsOneOf(kind, {"รวม", "รวมภาษี", "included", "inclusive", "vat included", "incl", "inc"}))
            included = true;
        else if (!IsOneOf(kind, {"แยก", "แยกภาษี", "separate", "exclusive", "excluded", "vat separate", "excl",
                                 "exc"})) {
            problem = "ประเภทภาษี " + Quoted(kind) + " ไม่ใช่ รวม หรือ แยก";
            return;
        }
    }
    const std::optional<VatAndTotal> worked = WorkOutVat(*amount, *rate, included);
    if (!worked) {
        problem = "ภาษีหรือรวมเงินของจำนวนเงิน " + CsvShownAmount(*amount) + " ที่อัตรา " + CsvShownAmount(*rate) +
                  "% มากเกินกว่าที่เก็บได้";
        return;
    }
    Given vat{TrimCsvField(cells[CsvColumn::Vat]), {}};
    Given total{TrimCsvField(cells[CsvColumn::Total]), {}};
    if (!vat.Text.empty() && !(vat.Value = ParseCsvAmount(vat.Text, "ภาษี", problem)))
        return;
    if (!total.Text.empty() && !(total.Value = ParseCsvAmount(total.Text, "รวมเงิน", problem)))
        return;
    if (!Agrees(vat, worked->Vat) || !Agrees(total, worked->Total)) {
        std::string inFile;
        std::string computed;
        if (vat.Value) {
            inFile = "ภาษี " + std::string(vat.Text);
            computed = "ภาษี " + CsvShownAmount(worked->Vat);
        }
        if (total.Value) {
            inFile += std::string(inFile.empty() ? "" : " ") + "รวมเงิน " + std::string(total.Text);
            computed += std::string(computed.empty() ? "" : " ") + "รวมเงิน " + CsvShownAmount(worked->Total);
        }
        problem = inFile + " ในแฟ้มไม่ตรงกับที่คำนวณได้ " + computed + " (" + (included ? "รวม" : "แยก") +
                  "ภาษี อัตรา " + CsvShownAmount(*rate) + "%)";
        return;
    }
    e.Amount = *amount;
    e.Vat = worked->Vat;
    e.Total = worked->Total;
    e.Rate = *rate;
    e.VatIncluded = included ? 1 : 0;

    row.Detail = ReadDetail(cells, row.List, e, problem);
}

} // namespace

std::string CsvMappingProblem(const CsvMapping& mapping)
{
    const ColumnOf of = Columns(mapping);
    const bool date = of[static_cast<std::size_t>(CsvColumn::Date)] >= 0;
    const bool amount = of[static_cast<std::size_t>(CsvColumn::Amount)] >= 0;
    if (date && amount)
        return {};
    return std::string("ไม่ได้กำหนดคอลัมน์") + (!date ? " วันที่" : "") + (!date && !amount ? " และ" : "") +
           (!amount ? " จำนวนเงิน" : "");
}

std::vector<CsvImportRow> PlanCsvImport(const CsvTable& table, const CsvMapping& mapping,
                                        const CsvImportOptions& options, const TVrkObj& into)
{
    std::vector<CsvImportRow> rows;
    if (table.Rows.size() < 2)
        return rows;
    rows.reserve(table.Rows.size() - 1);
    const ColumnOf of = Columns(mapping);
    const std::string missing = CsvMappingProblem(mapping);

    std::array<Seen, 2> seen;
    std::array<int, 2> count{};
    for (TEntryKind list : {ekRcp, ekPmt}) {
        count[list] = into.Count(list);
        seen[list].reserve(static_cast<std::size_t>(count[list]) + table.Rows.size());
        for (int n = 1; n <= count[list]; ++n)
            seen[list].try_emplace(KeyOf(*into.Entry(list, n)), n);
    }

    for (std::size_t r = 1; r < table.Rows.size(); ++r) {
        const RowCells cells(table.Rows[r], of);
        if (cells.Blank())
            continue;
        CsvImportRow& row = rows.emplace_back();
        row.Line = r < table.Lines.size() ? table.Lines[r] : static_cast<int>(r + 1);
        if (!missing.empty()) {
            row.Problem = missing;
            continue;
        }
        ReadRow(cells, options, row);
        if (!row.Problem.empty()) {
            row.Detail.reset();
            continue;
        }
        const auto [at, added] = seen[row.List].try_emplace(KeyOf(row.Entry), -row.Line);
        if (!added) {
            row.Duplicate =
                at->second > 0
                    ? "ซ้ำกับ" + ListName(row.List) + "ลำดับที่ " + std::to_string(at->second) +
                          " ที่มีอยู่แล้ว (วันที่ เลขที่ และจำนวนเงินเดียวกัน)"
                    : "ซ้ำกับบรรทัด " + std::to_string(-at->second) + " ของแฟ้ม (วันที่ เลขที่ และจำนวนเงินเดียวกัน)";
            continue;
        }
        if (count[row.List] >= static_cast<int>(kMaxEntries)) {
            row.Problem = ListName(row.List) + "เต็มแล้ว: เก็บได้ไม่เกิน 65,535 รายการ";
            row.Detail.reset();
            continue;
        }
        ++count[row.List];
        row.Ticked = true;
    }
    return rows;
}

CsvImportApplied AppendCsvImport(const std::vector<CsvImportRow>& rows, TVrkObj& book, TaxDetails& tax)
{
    CsvImportApplied applied;
    for (const CsvImportRow& row : rows)
        if (row.Ticked && row.Problem.empty())
            ++(row.List == ekRcp ? applied.Receipts : applied.Payments);
    if (book.CountRcp() + applied.Receipts > static_cast<int>(kMaxEntries) ||
        book.CountPmt() + applied.Payments > static_cast<int>(kMaxEntries))
        throw ListFullError();
    tax.Fit(book);
    for (TEntryKind list : {ekRcp, ekPmt})
        tax.Lists[list].reserve(tax.Lists[list].size() + static_cast<std::size_t>(list == ekRcp
                                                                                      ? applied.Receipts
                                                                                      : applied.Payments));
    for (const CsvImportRow& row : rows) {
        if (!row.Ticked || !row.Problem.empty())
            continue;
        book.Add(row.List, row.Entry);
        tax.Lists[row.List].push_back(row.Detail);
    }
    return applied;
}

std::vector<std::string> CsvImportRefusals(const std::vector<CsvImportRow>& rows)
{
    std::vector<std::string> lines;
    for (const CsvImportRow& row : rows) {
        if (row.Ticked && row.Problem.empty())
            continue;
        const std::string& why = !row.Problem.empty()     ? row.Problem
                                 : !row.Duplicate.empty() ? row.Duplicate
                                                          : std::string("ไม่ได้เลือก");
        lines.push_back("บรรทัด " + std::to_string(row.Line) + ": " + why);
    }
    return lines;
}

} // namespace vrk
