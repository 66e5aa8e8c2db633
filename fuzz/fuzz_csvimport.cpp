// Arbitrary bytes as a CSV file to import: reading, mapping, planning and
// appending must never crash, and what is appended must be what the plan
// ticked, stored as the entry dialog would store it.
#include "model/Cp874.h"
#include "model/CsvImport.h"
#include "model/Vat.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace {

using vrk::Currency;
using vrk::TEntryKind;

vrk::TEntryRec Entry(int n)
{
    const Currency amount = Currency::FromRaw(n * 100);
    return vrk::MakeEntry(1 + n % 28, 1 + n % 12, 2569, "A", "x", amount, Currency(), amount, Currency(),
                          true);
}

const vrk::TVrkObj& SmallBook()
{
    static const vrk::TVrkObj book = [] {
        vrk::TVrkObj b;
        for (int n = 1; n <= 3; ++n) {
            b.AddRcp(Entry(n));
            b.AddPmt(Entry(n));
        }
        return b;
    }();
    return book;
}

// Receipts two short of full, so that the rows beyond are refused; a few payments.
vrk::TVrkObj& AlmostFullBook()
{
    static vrk::TVrkObj book = [] {
        vrk::TVrkObj b;
        for (int n = 1; n <= static_cast<int>(vrk::kMaxEntries) - 2; ++n)
            b.AddRcp(Entry(n));
        b.AddPmt(Entry(1));
        return b;
    }();
    return book;
}

void Require(bool holds)
{
    if (!holds)
        std::abort();
}

// A stored description is at most 25 bytes, each a character of code page 874.
bool StorableDesc(const vrk::TEntryRec& e)
{
    const std::string_view bytes = e.Desc.Bytes();
    return bytes.size() <= 25 && vrk::Cp874ToUtf8(bytes).find("\xEF\xBF\xBD") == std::string::npos;
}

// A date the entry dialog accepts: a Buddhist-era year of 1990 to 9999 and a
// day of the calendar.
bool StorableDate(const vrk::TEntryRec& e)
{
    const int year = e.Year - 543;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return e.Year >= 1990 && e.Year <= 9999 && e.Month >= 1 && e.Month <= 12 && e.Day >= 1 &&
           e.Day <= days[e.Month - 1];
}

bool SameEntry(const vrk::TEntryRec& a, const vrk::TEntryRec& b)
{
    return a.Day == b.Day && a.Month == b.Month && a.Year == b.Year && a.Bill.Bytes() == b.Bill.Bytes() &&
           a.Desc.Bytes() == b.Desc.Bytes() && a.Amount == b.Amount && a.Vat == b.Vat && a.Total == b.Total &&
           a.Rate == b.Rate && a.VatIncluded == b.VatIncluded;
}

// Plans the table's import into the book and appends it: to a copy of the
// book, or, when appendHere is given (the book itself), there, taken away
// again afterwards (copying the large book would cost more than the rest).
// Whether any row could be read.
bool Check(const vrk::CsvTable& table, const vrk::CsvImportOptions& options, const vrk::TVrkObj& into,
           vrk::TVrkObj* appendHere = nullptr)
{
    if (table.Rows.empty())
        return false;
    const vrk::CsvMapping mapping = vrk::GuessCsvMapping(table.Rows[0]);
    Require(mapping.size() == table.Rows[0].size());
    const std::vector<vrk::CsvImportRow> rows = vrk::PlanCsvImport(table, mapping, options, into);

    std::array<int, 2> ticked{};
    int previousLine = 0;
    bool readable = false;
    for (const vrk::CsvImportRow& row : rows) {
        Require(row.Line > previousLine);
        previousLine = row.Line;
        readable = readable || row.Problem.empty();
        if (!row.Ticked)
            continue;
        Require(row.Problem.empty() && row.Duplicate.empty());
        Require(StorableDesc(row.Entry) && StorableDate(row.Entry));
        const std::optional<vrk::VatAndTotal> worked =
            vrk::WorkOutVat(row.Entry.Amount, row.Entry.Rate, row.Entry.VatIncluded != 0);
        Require(worked && worked->Vat == row.Entry.Vat && worked->Total == row.Entry.Total);
        ++ticked[row.List];
    }
    Require(into.CountRcp() + ticked[vrk::ekRcp] <= static_cast<int>(vrk::kMaxEntries));
    Require(into.CountPmt() + ticked[vrk::ekPmt] <= static_cast<int>(vrk::kMaxEntries));
    Require(vrk::CsvImportRefusals(rows).size() == rows.size() - ticked[0] - ticked[1]);
    if (ticked[0] + ticked[1] == 0)
        return readable;

    const std::array<int, 2> before{into.CountRcp(), into.CountPmt()};
    vrk::TVrkObj copy;
    if (!appendHere)
        copy = into;
    vrk::TVrkObj& book = appendHere ? *appendHere : copy;
    vrk::TaxDetails tax;
    const vrk::CsvImportApplied applied = vrk::AppendCsvImport(rows, book, tax);
    Require(applied.Receipts == ticked[vrk::ekRcp] && applied.Payments == ticked[vrk::ekPmt]);
    std::array<int, 2> next = before;
    for (const vrk::CsvImportRow& row : rows) {
        if (!row.Ticked)
            continue;
        const int n = ++next[row.List];
        Require(n <= book.Count(row.List) && SameEntry(*book.Entry(row.List, n), row.Entry));
    }
    for (TEntryKind list : {vrk::ekRcp, vrk::ekPmt}) {
        Require(next[list] == book.Count(list));
        Require(tax.Lists[list].empty() || tax.Lists[list].size() == book.Count(list));
        while (appendHere && book.Count(list) > before[list])
            book.Delete(list, book.Count(list));
    }
    return readable;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The choices of the preview, taken from the input's length so that
    // every file meets each of them.
    vrk::CsvImportOptions options;
    options.TwoDigitYearsBuddhist = size % 2 == 0;
    options.CutLongDescriptions = size % 4 < 2;

    const vrk::CsvTable detected = vrk::ReadCsv(bytes);
    // The almost-full book costs a pass over its receipts: only for a file
    // with rows that can be read at all.
    if (Check(detected, options, SmallBook()))
        Check(detected, options, AlmostFullBook(), &AlmostFullBook());
    for (vrk::CsvEncoding encoding : {vrk::CsvEncoding::Utf8, vrk::CsvEncoding::Cp874}) {
        const vrk::CsvTable forced = vrk::ReadCsv(bytes, encoding);
        Require(forced.Encoding == encoding);
        Check(forced, options, SmallBook());
    }
    return 0;
}
