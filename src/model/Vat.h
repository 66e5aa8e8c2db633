#pragma once

#include "model/Currency.h"

#include <optional>

namespace vrk {

// The VAT arithmetic of an entry, as the entry dialog shows it. Money and rates are counted in
// ten-thousandths; products are worked out in long double (a 64-bit mantissa
// on x86-64) and rounded to the nearest ten-thousandth, halves to even. Each
// function gives nothing when the result does not fit a currency value.

// Units (e.g. 12.5) to ten-thousandths.
std::optional<Currency> ToCurrency(long double units);

// a + b, or nothing when the sum overflows.
std::optional<Currency> AddExact(Currency a, Currency b);

// The VAT of an exclusive entry: amount × rate / 100.
std::optional<Currency> ExclusiveVat(Currency amount, Currency rate);
// The same with the amount as typed so far (units, not yet rounded to cents).
std::optional<Currency> ExclusiveVatOfTypedAmount(long double amount, Currency rate);
// The same with the rate as typed so far (percent).
std::optional<Currency> ExclusiveVatOfTypedRate(Currency amount, long double rate);

struct VatAndTotal {
    Currency Vat;
    Currency Total;
};

// Exclusive: VAT = amount × rate / 100 and total = amount + VAT.
// Inclusive: VAT = 0 and total = amount (the amount already holds its VAT).
std::optional<VatAndTotal> WorkOutVat(Currency amount, Currency rate, bool vatIncluded);
// An exclusive entry while its amount (units, not yet rounded) or its rate
// (percent) is being typed.
std::optional<VatAndTotal> WorkOutVatOfTypedAmount(long double amount, Currency rate);
std::optional<VatAndTotal> WorkOutVatOfTypedRate(Currency amount, long double rate);

} // namespace vrk
