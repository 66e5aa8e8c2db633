#pragma once

#include "Currency.h"
#include "EntryFilter.h"

#include <string>
#include <string_view>

namespace vrk {

class TVrkObj;
struct TaxDetails;

// One field as RFC 4180 writes it: quoted when it holds a comma, a quote or a
// line break, with quotes doubled. A text that a spreadsheet would read as a
// formula (it begins with =, +, -, @, a tab or a carriage return) is written
// with an apostrophe before it, so that opening the file runs nothing.
std::string CsvTextField(std::string_view text);

// An amount as a spreadsheet reads a number: two decimals (half to even), no
// thousands separators ("-1234.57").
std::string PlainAmount(Currency value);

// Every entry of both lists, receipts first: a byte-order mark, a header row,
// then one row per entry (list, position, date dd/mm/yyyy in the Buddhist era,
// bill, description, amount, VAT rate, VAT, total, VAT kind, then the tax
// details: party, tax number, branch, invoice number, kind of sale, claim
// month, input credit; empty for an entry without details); lines end in CR LF.
// With only, just those entries (a filtered view), each with its own position.
std::string EntriesCsv(const TVrkObj& doc, const TaxDetails* tax = nullptr,
                       const EntryPositions* only = nullptr);

// Writes EntriesCsv into the file at path as documents are saved: a failure
// (an IoError naming shownPath) leaves an older file as it was and nothing
// half-written.
void WriteEntriesCsv(const TVrkObj& doc, const std::string& path, const std::string& shownPath,
                     const TaxDetails* tax = nullptr, const EntryPositions* only = nullptr);

} // namespace vrk
