#pragma once

#include "model/TaxReport.h"

#include <QString>

#include <optional>

namespace vrk {

// A filing date as typed, "DD/MM/YYYY" in the Buddhist era (2533 to 9999):
// nothing when it is no day of the calendar.
std::optional<TaxDate> ParseFilingDate(const QString& text);
// A penalty as typed: a plain amount of at most two decimals, commas allowed,
// not negative; nothing otherwise.
std::optional<Currency> ParsePenalty(const QString& text);

} // namespace vrk
