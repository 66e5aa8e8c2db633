#pragma once

#include "Book.h"
#include "TaxDetails.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vrk {

// ---- Reading a CSV file ----

enum class CsvEncoding { Utf8, Cp874 };

struct CsvTable {
    CsvEncoding Encoding = CsvEncoding::Utf8;
    char Separator = ',';
    // UTF-8 cells; the header is row 0. A row ends at its last cell that is
    // not empty (a cell beyond a row's end is empty); a line of empty cells
    // only is no row.
    std::vector<std::vector<std::string>> Rows;
    std::vector<int> Lines; // the file's line number where each row begins
};

// Invalid UTF-8 means code page 874; a UTF-8 byte-order mark means UTF-8.
CsvEncoding DetectCsvEncoding(std::string_view bytes);
// Comma, semicolon or tab: the one that splits the first lines most consistently.
char DetectCsvSeparator(std::string_view text);
// RFC 4180 quoting; the byte-order mark dropped; CR LF, LF or CR line ends.
CsvTable ReadCsv(std::string_view bytes, std::optional<CsvEncoding> encoding = {},
                 std::optional<char> separator = {});

// ---- What each column is ----

enum class CsvColumn {
    Ignore,
    List, // รายรับ / รายจ่าย
    Position,
    Date,
    Bill,
    Desc,
    Amount,
    Rate,
    Vat,
    Total,
    VatKind, // รวม / แยก
    Party,
    Tin,
    Branch,
    Invoice,
    SaleKind,
    ClaimMonth,
    InputCredit,
};
using CsvMapping = std::vector<CsvColumn>; // one per column of the file

// Guessed from the header: this program's own export headers, and common
// English and Thai names.
CsvMapping GuessCsvMapping(const std::vector<std::string>& header);
// What a saved mapping is kept under: the header's cells, normalised.
std::string CsvHeaderKey(const std::vector<std::string>& header);

// Thai, naming the columns an import cannot do without (date and amount)
// that the mapping lacks; empty when it has them.
std::string CsvMappingProblem(const CsvMapping& mapping);

// ---- Turning rows into entries ----

// The rate of a row when the file has no rate column: the rate a new entry
// starts with in the entry dialog. An empty cell of a rate column is 0, as an
// emptied rate field is; the VAT kind is separate when not given, as in the dialog.
inline constexpr Currency kCsvDefaultRate = Currency::FromUnits(10);

struct CsvImportOptions {
    std::optional<TEntryKind> List;    // every row into this list; else by the list column, else receipts
    bool TwoDigitYearsBuddhist = true; // "1/3/69": 2569, else 2069 (+ 543)
    bool CutLongDescriptions = false;  // cut to 25 characters instead of refusing the row
};

// A row's tax detail, kept apart from the row so that a plan of many rows
// stays small (a detail is several times a row's size) and copies cheaply.
// It reads like, and converts to, std::optional<TaxDetail>.
class CsvRowDetail final {
  public:
    CsvRowDetail() = default;
    CsvRowDetail(std::optional<TaxDetail> detail)
        : m_detail(detail ? std::make_shared<const TaxDetail>(std::move(*detail)) : nullptr)
    {
    }
    bool has_value() const { return m_detail != nullptr; }
    explicit operator bool() const { return has_value(); }
    const TaxDetail& operator*() const { return *m_detail; }
    const TaxDetail* operator->() const { return m_detail.get(); }
    operator std::optional<TaxDetail>() const
    {
        return m_detail ? std::optional<TaxDetail>(*m_detail) : std::nullopt;
    }
    void reset() { m_detail.reset(); }

  private:
    std::shared_ptr<const TaxDetail> m_detail;
};

struct CsvImportRow {
    int Line = 0; // in the file, 1-based
    TEntryKind List = ekRcp;
    TEntryRec Entry{};
    CsvRowDetail Detail;   // what its tax detail columns give, when any is filled
    std::string Problem;   // Thai; empty when the row can be taken
    std::string Duplicate; // Thai reason when it matches an entry or an earlier row; such rows start unticked
    bool Cut = false;      // its description was cut
    bool Ticked = false;   // taken when applied
};

// Every data row of the table, read by the mapping, checked against the book's
// lists for duplicates (same date, bill and amount). VAT and total are worked
// out by the program's own rules unless the file gives both and they agree
// within half a satang; a row that disagrees is refused with its reason.
std::vector<CsvImportRow> PlanCsvImport(const CsvTable& table, const CsvMapping& mapping,
                                        const CsvImportOptions& options, const TVrkObj& into);

// Appends the rows that are ticked and have no problem to the end of their
// lists, in the file's order, each with its tax detail (tax is fitted to the
// book). Throws ListFullError, having changed nothing, when a list would hold
// more than it can.
struct CsvImportApplied {
    int Receipts = 0;
    int Payments = 0;
};
CsvImportApplied AppendCsvImport(const std::vector<CsvImportRow>& rows, TVrkObj& book, TaxDetails& tax);

// One Thai line per row not taken, for the command line: "บรรทัด 12: …".
std::vector<std::string> CsvImportRefusals(const std::vector<CsvImportRow>& rows);

} // namespace vrk
