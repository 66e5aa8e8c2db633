#pragma once

#include "Book.h"
#include "Currency.h"
#include "TaxDetails.h"
#include "ThaiMonths.h"

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vrk {

// The tax figures the Revenue Department files: each entry's VAT and value to
// the satang, half a satang or more away from zero, less dropped; a negative
// entry (a credit note) mirrors a positive one. Exact integer arithmetic.
Currency RoundTaxSatang(Currency value);

// A tax month, its year as entered (Buddhist era).
struct TaxMonth {
    std::int16_t Year = 0;
    std::uint8_t Month = 0; // 1..12
    auto operator<=>(const TaxMonth&) const = default;
};
std::string TaxMonthText(TaxMonth month);                     // "03/2569"
std::optional<TaxMonth> ParseTaxMonth(std::string_view text); // "3/2569", "03/2569"

// A day, as the filing date or a due date (year Buddhist era).
struct TaxDate {
    std::int16_t Year = 0;
    std::uint8_t Month = 0;
    std::uint8_t Day = 0;
    auto operator<=>(const TaxDate&) const = default;
};

// One document of the shop with its details (tax may be null: no details).
struct TaxSource {
    const TVrkObj* Book = nullptr;
    const TaxDetails* Tax = nullptr;
};

// What an entry adds to the tax figures.
struct EntryTaxFigures {
    Currency Value{}; // without VAT
    Currency Vat{};
    bool operator==(const EntryTaxFigures&) const = default;
};
EntryTaxFigures EntryTaxFiguresOf(const TEntryRec& entry, TEntryKind list, const TaxDetail* detail);

// The kind of sale of a receipt: its detail's, else taxable when its rate is above 0, else
// zero-rated (as the side file and the details dialog default it).
SaleKind SaleKindOf(const TEntryRec& entry, const TaxDetail* detail);
// The claim month of a payment: its detail's, else the entry's own month.
TaxMonth ClaimMonthOf(const TEntryRec& entry, const TaxDetail* detail);

// "สำนักงานใหญ่" for branch 00000 (or none given), else "สาขาที่ 00012".
std::string EstablishmentText(std::string_view branch);

enum class TaxReportKind { Sales, Purchases };

struct TaxReportRow {
    int Sequence = 0; // 1-based, as printed
    TaxDate Date;
    std::string Invoice;       // the detail's, else the bill
    std::string Party;         // the party's name, else the description
    std::string Tin;           // empty without one
    std::string Establishment; // empty without a tax number
    Currency Value{};
    Currency Vat{};
    int Source = 0; // index into the sources
    TEntryKind List = ekRcp;
    int Position = 0; // 1-based in its list
};

struct TaxReport {
    TaxReportKind Kind = TaxReportKind::Sales;
    TaxMonth Month;
    std::vector<TaxReportRow> Rows; // by date, then source, then position
    Currency TotalValue{};
    Currency TotalVat{};
};

// Sales: receipts dated in the month whose kind of sale is taxable or zero-rated.
// Purchases: payments with VAT (a rate above 0) claimed in the month that claim
// input credit; a payment without VAT has no input tax to claim.
TaxReport BuildTaxReport(const std::vector<TaxSource>& sources, TaxReportKind kind, TaxMonth month);

// Every tax month of the sources (a receipt dated in it or a payment claimed in it), in order.
std::vector<TaxMonth> TaxMonths(const std::vector<TaxSource>& sources);

// The shop the sources name (the first document's with a shop); a Thai message
// when two documents name different shops.
struct ShopOfSources {
    std::optional<ShopProfile> Shop;
    std::string Mismatch; // empty when they agree
};
ShopOfSources ShopOf(const std::vector<TaxSource>& sources);

struct Pp30Filing {
    TaxDate Filed;
    bool Online = false;
    Currency Penalty{};
};

// The VAT return worksheet of one month; Field[1]..Field[16] as the form numbers them.
struct Pp30 {
    TaxMonth Month;
    std::array<Currency, 17> Field{}; // Field[0] unused
    std::optional<TaxDate> Due;       // with a filing date
    std::string Words;                // field 15 in Thai words when above 0, else field 16
};
// Field 10 chains field 12 of the month before when the sources hold it, else
// the shop's carried excess for the month, else 0. With a filing, the due date
// is the 15th of the next month (the 23rd online) and field 13 is 1.5 % of
// field 11 for each month or part of a month after it, at most field 11. A
// month the sources do not hold gives zeros but for the excess carried in.
Pp30 BuildPp30(const std::vector<TaxSource>& sources, TaxMonth month,
               const std::optional<Pp30Filing>& filing);
// The same for each of several months (as BuildPp30 of each, the entries read once).
std::vector<Pp30> BuildPp30Months(const std::vector<TaxSource>& sources, const std::vector<TaxMonth>& months,
                                  const std::optional<Pp30Filing>& filing);

// CSV, UTF-8 with a byte-order mark, lines ending in CR LF, amounts with two
// decimals. Reports: one row per entry, then a row "รวมทั้งสิ้น" per report.
std::string TaxReportCsv(const std::vector<TaxReport>& reports);
// The worksheet: one row per month: เดือนภาษี, 1 … 16, จำนวนเงินตัวอักษร.
std::string Pp30Csv(const std::vector<Pp30>& months);

} // namespace vrk
