#pragma once

#include "Currency.h"

#include <optional>
#include <string>
#include <string_view>

namespace vrk {

// The fields of an imported row, read as people type them in a spreadsheet.
// Each reader gives nothing and a Thai problem when the text cannot be taken.

// The text without spaces (and no-break spaces) around it.
std::string_view TrimCsvField(std::string_view text);

// A text as our own export wrote it: the apostrophe put before a text that a
// spreadsheet would read as a formula is taken off again.
std::string_view UnquoteFormulaText(std::string_view text);

struct CsvDate {
    int Day = 0;
    int Month = 0;
    int Year = 0; // Buddhist era
};

// dd/mm/yyyy, d/m/yy, yyyy-mm-dd ('/', '-' or '.' between), Thai digits too,
// a time after it ignored. A four-digit year above 2400 is Buddhist era, else
// Common era; a two-digit one is 25yy, or 20yy of the Common era when
// twoDigitYearsBuddhist is false. The year must fall in 1990..9999 (Buddhist era).
std::optional<CsvDate> ParseCsvDate(std::string_view text, bool twoDigitYearsBuddhist, std::string& problem);

// "1,234.56", "-12", "(12.50)", "1234 บาท", "฿99", Thai digits; at most four
// decimals that are not zero. what names the field in the problem ("จำนวนเงิน").
std::optional<Currency> ParseCsvAmount(std::string_view text, std::string_view what, std::string& problem);

// The same for a rate in percent: not negative, a trailing "%" allowed.
std::optional<Currency> ParseCsvRate(std::string_view text, std::string& problem);

// The amount as the messages show it: two decimals, or up to four where the
// value has them ("7.0385").
std::string CsvShownAmount(Currency value);

} // namespace vrk
