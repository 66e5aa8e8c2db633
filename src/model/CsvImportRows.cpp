/*
 * Turns the data rows of a read CSV table into checked entries for the book and appends the chosen
 * ones. PlanCsvImport finds one column per kind from the mapping and fills a hash table with the
 * duplicate key of every book entry. It then reads each non-blank row through ReadRow: list, date,
 * texts encoded to code page 874, amount, rate, VAT kind, worked VAT and total, and last the tax
 * detail. It ticks a row only when it has no problem, no duplicate and room in its list.
 * AppendCsvImport counts the taken rows and throws before changing anything, then adds them in
 * file order, and CsvImportRefusals gives a reason for each row not taken.
 */
#include "CsvImport.h"

#include "Cp874.h"
#include "CsvFields.h"
#include "TaxNumber.h"
#include "Vat.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace vrk {
namespace {

// Counted from the last enumerator, so InputCredit must stay the last CsvColumn or this count
// falls short.
constexpr std::size_t kColumnKinds = static_cast<std::size_t>(CsvColumn::InputCredit) + 1;
// A satang is a hundredth of a baht, 100 ten-thousandths, so half of one is 50.
constexpr std::int64_t kHalfSatang = 50; // in ten-thousandths

// The column of each kind, or -1.
using ColumnOf = std::array<int, kColumnKinds>;

// When two columns are mapped to the same kind, the first wins: a mapping {Date, Amount, Date}
// gives Date 0 and Amount 1, and column 2 is read by nothing.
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
    // Only ASCII letters are lowered, so every word must be given in lower case; Thai words are
    // compared byte for byte.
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

// A UTF-8 text in code page 874: its bytes, up to capacity of them, into
// out; how many the whole text needs; the first character that has no byte
// (or a malformed sequence), when there is one.
struct Encoded {
    std::size_t Length = 0;
    std::string_view Foreign;
    bool Malformed = false; // Foreign is a byte that starts no UTF-8 character
};

// The count goes on past capacity so that the caller learns the whole length of a text too long
// for its field. Bytes past capacity are not written.
Encoded EncodeCp874(std::string_view text, char* out, std::size_t capacity)
{
    Encoded encoded;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char b0 = p[i];
        char32_t cp = b0;
        std::size_t length = 1;
        if (b0 >= 0x80) {
            // A continuation byte, or a lead byte from 0xF8 up, gives length 0, so the character
            // is unsound and only that one byte is reported, as Malformed.
            length = (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
            bool sound = length != 0 && i + length <= size;
            cp = length == 2 ? b0 & 0x1F : length == 3 ? b0 & 0x0F : b0 & 0x07;
            for (std::size_t k = 1; sound && k < length; ++k) {
                sound = (p[i + k] & 0xC0) == 0x80;
                cp = (cp << 6) | (p[i + k] & 0x3F);
            }
            // A character written in more bytes than it needs is malformed,
            // not that character; so are surrogates and code points past Unicode.
            const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
            sound = sound && cp >= least && (cp < 0xD800 || cp > 0xDFFF) && cp <= 0x10FFFF;
            // A sound code point with no byte in the code page (Cp874Byte below 0) stops the
            // encoding at that character.
            const int byte = sound ? Cp874Byte(cp) : -1;
            if (byte < 0) {
                encoded.Foreign = text.substr(i, sound ? length : 1);
                encoded.Malformed = !sound;
                return encoded;
            }
            cp = static_cast<char32_t>(byte);
        }
        // ASCII bytes below 0x80 are kept as they are.
        if (encoded.Length < capacity)
            out[encoded.Length] = static_cast<char>(cp);
        ++encoded.Length;
        i += length;
    }
    return encoded;
}

// Thai vowels and tone marks that sit above or below the letter before them.
bool IsCombiningMark(unsigned char b)
{
    return b == 0xD1 || (b >= 0xD4 && b <= 0xDA) || (b >= 0xE7 && b <= 0xEE);
}

// A text field into a record's text field: a problem when it holds a
// character code page 874 cannot, or is too long (then cut when cut is
// given, never between a letter and its marks).
template <std::size_t N>
bool StoreText(std::string_view text, ShortString<N>& field, std::string_view what, bool* cut,
               std::string& problem)
{
    // One byte more than the field holds, so that when the text is cut the first dropped byte can
    // be checked for a mark that belongs to the last kept letter.
    char bytes[N + 1];
    const Encoded encoded = EncodeCp874(text, bytes, N + 1);
    // Checked before Foreign, which is set in both cases.
    if (encoded.Malformed) {
        // Not quoted: the text is not UTF-8 and would show as garbage.
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(encoded.Foreign.front()));
        problem = std::string(what) + " มีไบต์ " + hex + " ที่ไม่ใช่อักษร UTF-8 (แฟ้มอาจเป็นรหัสอักษร 874)";
        return false;
    }
    if (!encoded.Foreign.empty()) {
        problem =
            std::string(what) + ' ' + Quoted(text) + " มีอักษร " + Quoted(encoded.Foreign) + " ที่สมุดเก็บไม่ได้";
        return false;
    }
    std::size_t keep = encoded.Length;
    // Each code page 874 byte is one character, marks included, so the length reported is a count
    // of characters.
    if (keep > N) {
        if (cut == nullptr) {
            problem = std::string(what) + ' ' + Quoted(text) + " ยาว " + std::to_string(encoded.Length) +
                      " ตัวอักษร เกิน " + std::to_string(N) + " ตัว";
            return false;
        }
        keep = N;
        // Example with N 25: if byte 25 is a tone mark over the letter at byte 24, keep falls to
        // 24, so the letter and its mark are dropped together rather than leaving the mark behind.
        while (keep > 0 && IsCombiningMark(static_cast<unsigned char>(bytes[keep])))
            --keep;
        *cut = true;
    }
    field.AssignBytes(std::string_view(bytes, keep));
    return true;
}

// What identifies a row as a duplicate: its list, date, bill and amount.
// The tag packs day (5 bits), month (4), year (16), the bill's length (4)
// and the list (1).
struct DuplicateKey {
    std::uint64_t Bill = 0;
    std::int64_t Amount = 0;
    std::uint32_t Tag = 0;
    bool operator==(const DuplicateKey&) const = default;
};

// Only the amount takes part, not VAT or total, so two rows differing only in rate still match.
DuplicateKey KeyOf(TEntryKind list, const TEntryRec& e)
{
    DuplicateKey key;
    const std::string_view bill = e.Bill.Bytes();
    std::memcpy(&key.Bill, bill.data(), bill.size());
    key.Amount = e.Amount.Raw();
    // The year goes through uint16 so that its bits stay in 9..24 and cannot spill into the bill's
    // length or the list.
    key.Tag = (e.Day & 0x1Fu) | (e.Month & 0xFu) << 5 |
              static_cast<std::uint32_t>(static_cast<std::uint16_t>(e.Year)) << 9 |
              static_cast<std::uint32_t>(bill.size()) << 25 | static_cast<std::uint32_t>(list) << 29;
    return key;
}

// The entries seen so far, by their key: book entries by their position
// (> 0), rows of the file by minus their line. Open addressing in one block
// sized once, so that a row costs no allocation.
class Seen final {
  public:
    // The capacity is a power of two, as the mask in Find needs, and at least one and a half times
    // most, so the table is never more than two-thirds full and probing always reaches an empty
    // slot. Example: most 100 gives 150, so 256 slots. most must bound the number of keys kept.
    explicit Seen(std::size_t most)
    {
        std::size_t capacity = 16;
        while (capacity < most + most / 2)
            capacity *= 2;
        m_slots.resize(capacity);
    }
    // The value already kept under key, or 0 after keeping value under it.
    int Find(const DuplicateKey& key, int value)
    {
        std::uint64_t h = key.Bill * 0x9E3779B97F4A7C15ull;
        h ^= static_cast<std::uint64_t>(key.Amount) * 0xC2B2AE3D27D4EB4Full + key.Tag;
        h ^= h >> 29;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = static_cast<std::size_t>(h) & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            // A value of 0 marks an empty slot, so no kept value may be 0: book positions start at
            // 1 and row lines are 1-based, so minus a line is below 0.
            if (slot.Value == 0) {
                slot.Key = key;
                slot.Value = value;
                return 0;
            }
            if (slot.Key == key)
                return slot.Value;
        }
    }

  private:
    struct Slot {
        DuplicateKey Key;
        int Value = 0;
    };
    std::vector<Slot> m_slots;
};

std::string ListName(TEntryKind list)
{
    // Any list other than receipts is named payments.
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
    // Holds references only, so it must not outlive the row or the column table it is given.
    RowCells(const std::vector<std::string>& row, const ColumnOf& of) : m_row(row), m_of(of) {}
    bool Has(CsvColumn column) const { return m_of[static_cast<std::size_t>(column)] >= 0; }
    // Empty for a kind that has no column and for a cell past the row's end, since a row ends at
    // its last non-empty cell.
    std::string_view operator[](CsvColumn column) const
    {
        const int c = m_of[static_cast<std::size_t>(column)];
        return c >= 0 && static_cast<std::size_t>(c) < m_row.size()
                   ? std::string_view(m_row[static_cast<std::size_t>(c)])
                   : std::string_view();
    }
    // Looks at every cell, ignored columns too, so text in an ignored column alone keeps the row.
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
    // Sale kind is read only for receipts; claim month and input credit only for payments, so
    // filled cells of the other list's columns are ignored.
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
    // No problem is set here: a row with every detail column empty simply has no detail.
    if (TrimCsvField(party).empty() && tin.empty() && branch.empty() && TrimCsvField(invoice).empty() &&
        sale.empty() && month.empty() && credit.empty())
        return std::nullopt;

    TaxDetail d;
    d.Party.Name = party;
    if (!tin.empty()) {
        // A leading apostrophe is dropped from the tax number, and from the branch below, before
        // it is checked.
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
    // The invoice is kept only when it differs from the entry's bill read back into UTF-8, so an
    // export that repeats the bill leaves it empty.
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
        // The sale kind is stored only when it differs from what the rate implies: rate 7 with
        // "taxable" stays empty, while rate 0 with "exempt" is stored as Exempt.
        const SaleKind byRate = entry.Rate > Currency() ? SaleKind::Taxable : SaleKind::ZeroRated;
        if (kind != byRate)
            d.Sale = kind;
    }
    if (!month.empty()) {
        if (std::string error = ClaimMonthError(entry.Month, entry.Year, month); !error.empty()) {
            problem = "เดือนที่ขอเครดิต " + Quoted(month) + ": " + error;
            return std::nullopt;
        }
        // The default is the entry's own month as mm/yyyy: month 3 of 2569 gives "03/2569", which
        // stays empty; "3/2569" differs as text and is stored.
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

// Example in ten-thousandths: a given VAT of 7.0000 against a worked 7.0040 differs by 40 and
// agrees; against 7.0100 it differs by 100 and the row is refused.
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
    // Every reader below writes its message straight into the row's problem, so returning early is
    // all a failure needs.
    std::string& problem = row.Problem;
    // A list chosen in the options wins over the column; an empty list cell leaves the row's
    // default, receipts.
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
    // Cleared first so that no field of an earlier use of the row stays behind.
    e = TEntryRec{};
    e.Day = static_cast<std::uint8_t>(date->Day);
    e.Month = static_cast<std::uint8_t>(date->Month);
    e.Year = static_cast<std::int16_t>(date->Year);

    // The bill is never cut; the description is cut only when the options ask. A bad bill stops
    // the reading before the description.
    if (!StoreText(UnquoteFormulaText(cells[CsvColumn::Bill]), e.Bill, "เลขที่", nullptr, problem) ||
        !StoreText(UnquoteFormulaText(cells[CsvColumn::Desc]), e.Desc, "รายการ",
                   options.CutLongDescriptions ? &row.Cut : nullptr, problem))
        return;

    // Checked apart from ParseCsvAmount so that an empty amount gets its own message.
    if (TrimCsvField(cells[CsvColumn::Amount]).empty()) {
        problem = "ไม่มีจำนวนเงิน";
        return;
    }
    const std::optional<Currency> amount = ParseCsvAmount(cells[CsvColumn::Amount], "จำนวนเงิน", problem);
    if (!amount)
        return;
    // No rate column means the dialog's default rate; a rate column with an empty cell means 0, as
    // an emptied rate field does.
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
    // Nothing here means the VAT or total would be too large to keep, as the message says.
    const std::optional<VatAndTotal> worked = WorkOutVat(*amount, *rate, included);
    if (!worked) {
        problem = "ภาษีหรือรวมเงินของจำนวนเงิน " + CsvShownAmount(*amount) + " ที่อัตรา " + CsvShownAmount(*rate) +
                  "% มากเกินกว่าที่เก็บได้";
        return;
    }
    // Each of VAT and total is checked on its own when given; one that is absent counts as
    // agreeing, so either may be left out.
    Given vat{TrimCsvField(cells[CsvColumn::Vat]), {}};
    Given total{TrimCsvField(cells[CsvColumn::Total]), {}};
    if (!vat.Text.empty() && !(vat.Value = ParseCsvAmount(vat.Text, "ภาษี", problem)))
        return;
    if (!total.Text.empty() && !(total.Value = ParseCsvAmount(total.Text, "รวมเงิน", problem)))
        return;
    if (!Agrees(vat, worked->Vat) || !Agrees(total, worked->Total)) {
        // The message shows only the values the file gives, each beside the one worked out.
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

    // Read last because ReadDetail compares against the entry's rate, month, year and bill, which
    // must be filled in first.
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
    // Names the date, the amount, or both joined by the Thai word for and.
    return std::string("ไม่ได้กำหนดคอลัมน์") + (!date ? " วันที่" : "") + (!date && !amount ? " และ" : "") +
           (!amount ? " จำนวนเงิน" : "");
}

std::vector<CsvImportRow> PlanCsvImport(const CsvTable& table, const CsvMapping& mapping,
                                        const CsvImportOptions& options, const TVrkObj& into)
{
    std::vector<CsvImportRow> rows;
    // A table of the header alone, or nothing, has no data rows.
    if (table.Rows.size() < 2)
        return rows;
    rows.reserve(table.Rows.size() - 1);
    const ColumnOf of = Columns(mapping);
    // When the mapping lacks date or amount, every non-blank row still gets a line, carrying this
    // problem.
    const std::string missing = CsvMappingProblem(mapping);

    // Bounds every key that can be kept: each book entry plus each table row.
    Seen seen(static_cast<std::size_t>(into.CountRcp()) + into.CountPmt() + table.Rows.size());
    std::array<int, 2> count{};
    for (TEntryKind list : {ekRcp, ekPmt}) {
        count[list] = into.Count(list);
        // Book entries are kept under their 1-based position; when two book entries share a key,
        // the first position is the one reported.
        for (int n = 1; n <= count[list]; ++n)
            seen.Find(KeyOf(list, *into.Entry(list, n)), n);
    }

    for (std::size_t r = 1; r < table.Rows.size(); ++r) {
        const RowCells cells(table.Rows[r], of);
        if (cells.Blank())
            continue;
        CsvImportRow& row = rows.emplace_back();
        // The file's line when the table has one for this row, else the row's own number counted
        // from 1.
        row.Line = r < table.Lines.size() ? table.Lines[r] : static_cast<int>(r + 1);
        if (!missing.empty()) {
            row.Problem = missing;
            continue;
        }
        ReadRow(cells, options, row);
        // A refused row carries no detail, whatever ReadDetail gave before the problem was found.
        if (!row.Problem.empty()) {
            row.Detail.reset();
            continue;
        }
        // Keeping minus this row's line lets a later row name it; a row found to be a duplicate is
        // not kept itself, and it is neither ticked nor counted against its list.
        if (const int earlier = seen.Find(KeyOf(row.List, row.Entry), -row.Line); earlier != 0) {
            row.Duplicate = earlier > 0 ? "ซ้ำกับ" + ListName(row.List) + "ลำดับที่ " + std::to_string(earlier) +
                                              " ที่มีอยู่แล้ว (วันที่ เลขที่ และจำนวนเงินเดียวกัน)"
                                        : "ซ้ำกับบรรทัด " + std::to_string(-earlier) +
                                              " ของแฟ้ม (วันที่ เลขที่ และจำนวนเงินเดียวกัน)";
            continue;
        }
        // The count starts at the book's entries and grows with each ticked row, so the rows that
        // would go past kMaxEntries are refused in file order.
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
    // Counted before anything is changed, so the check below can throw while the book and tax
    // details are as they were.
    std::array<bool, 2> details{}; // whether a row of the list brings a detail
    for (const CsvImportRow& row : rows) {
        if (!row.Ticked || !row.Problem.empty())
            continue;
        ++(row.List == ekRcp ? applied.Receipts : applied.Payments);
        details[row.List] = details[row.List] || row.Detail.has_value();
    }
    if (book.CountRcp() + applied.Receipts > static_cast<int>(kMaxEntries) ||
        book.CountPmt() + applied.Payments > static_cast<int>(kMaxEntries))
        throw ListFullError();
    // A list's details are sized to it only when a row brings one: entries
    // beyond the details' end have none.
    for (TEntryKind list : {ekRcp, ekPmt})
        if (details[list])
            tax.Lists[list].resize(book.Count(list));
    for (const CsvImportRow& row : rows) {
        if (!row.Ticked || !row.Problem.empty())
            continue;
        book.Add(row.List, row.Entry);
        if (details[row.List])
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
        // A problem comes first, then a duplicate; a row with neither was unticked before
        // applying.
        const std::string& why = !row.Problem.empty()     ? row.Problem
                                 : !row.Duplicate.empty() ? row.Duplicate
                                                          : std::string("ไม่ได้เลือก");
        lines.push_back("บรรทัด " + std::to_string(row.Line) + ": " + why);
    }
    return lines;
}

} // namespace vrk
