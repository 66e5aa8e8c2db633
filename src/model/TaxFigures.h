#pragma once

#include "Currency.h"
#include "TaxReport.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace vrk {

// The VAT contained in a VAT-included amount of amountRaw ten-thousandths at
// rateRaw (above 0), in whole satang: the exact quotient, half a satang or
// more away from zero.
std::int64_t ContainedTaxSatang(std::int64_t amountRaw, std::int64_t rateRaw);

// Whole satang as money, wrapping like Currency sums.
Currency FromTaxSatang(std::int64_t satang);

// The month after and the month before (December and January cross the year).
TaxMonth NextTaxMonth(TaxMonth month);
TaxMonth PreviousTaxMonth(TaxMonth month);

// Whether a payment's VAT is claimed: it has VAT (a rate above 0) and its
// detail does not decline the credit.
bool PaymentGivesInputCredit(const TEntryRec& entry, const TaxDetail* detail);

// Fields 1 to 9 of the worksheet of one month; index as the form numbers them.
struct MonthTaxSums {
    std::array<Currency, 10> Field{};
};

// Whether a payment's VAT is claimed: it has VAT (a rate above 0) and its
// detail does not decline the credit.
bool PaymentGivesInputCredit(const TEntryRec& entry, const TaxDetail* detail);

// Fields 1 to 9 of every tax month of the sources, in one pass over the entries.
std::map<TaxMonth, MonthTaxSums> MonthTaxSumsOf(const std::vector<TaxSource>& sources);

} // namespace vrk
