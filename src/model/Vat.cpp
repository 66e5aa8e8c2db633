#include "model/Vat.h"

#include <cmath>
#include <cstdint>

namespace vrk {

namespace {

// 2^63: the first long double beyond a 64-bit integer.
constexpr long double kRawLimit = 9223372036854775808.0L;

// Ten-thousandths, rounded to the nearest integer with halves to even (the
// default rounding mode, which nothing in the program changes).
std::optional<Currency> RoundRaw(long double raw)
{
    const long double rounded = std::nearbyint(raw);
    if (!(rounded >= -kRawLimit && rounded < kRawLimit))
        return std::nullopt; // out of range, or not a number
    return Currency::FromRaw(static_cast<std::int64_t>(rounded));
}

} // namespace

std::optional<Currency> ToCurrency(long double units)
{
    return RoundRaw(units * 10000);
}

std::optional<Currency> AddExact(Currency a, Currency b)
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a.Raw(), b.Raw(), &sum))
        return std::nullopt;
    return Currency::FromRaw(sum);
}

std::optional<Currency> ExclusiveVat(Currency amount, Currency rate)
{
    // A and R count ten-thousandths, so V = A × R / 100 / 10000 does too.
    return RoundRaw(static_cast<long double>(amount.Raw()) * rate.Raw() / 100 / 10000);
}

std::optional<Currency> ExclusiveVatOfTypedAmount(long double amount, Currency rate)
{
    return RoundRaw(amount * rate.Raw() / 100);
}

std::optional<Currency> ExclusiveVatOfTypedRate(Currency amount, long double rate)
{
    return RoundRaw(rate * amount.Raw() / 100);
}

std::optional<VatAndTotal> WorkOutVat(Currency amount, Currency rate, bool vatIncluded)
{
    if (vatIncluded)
        return VatAndTotal{Currency(), amount};
    const auto vat = ExclusiveVat(amount, rate);
    const auto total = vat ? AddExact(amount, *vat) : std::nullopt;
    if (!total)
        return std::nullopt;
    return VatAndTotal{*vat, *total};
}

std::optional<VatAndTotal> WorkOutVatOfTypedAmount(long double amount, Currency rate)
{
    const auto vat = ExclusiveVatOfTypedAmount(amount, rate);
    // The total adds the amount as typed, so that it rounds once.
    const auto total = vat ? ToCurrency(amount + static_cast<long double>(vat->Raw()) / 10000) : std::nullopt;
    if (!total)
        return std::nullopt;
    return VatAndTotal{*vat, *total};
}

std::optional<VatAndTotal> WorkOutVatOfTypedRate(Currency amount, long double rate)
{
    const auto vat = ExclusiveVatOfTypedRate(amount, rate);
    const auto total = vat ? AddExact(amount, *vat) : std::nullopt;
    if (!total)
        return std::nullopt;
    return VatAndTotal{*vat, *total};
}

} // namespace vrk
