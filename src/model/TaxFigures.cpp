#include "TaxReport.h"

#include "TaxFigures.h"

#include <array>
#include <cstdio>

namespace vrk {

Currency RoundTaxSatang(Currency value)
{
    // In 128 bits, so that the values next to the 64-bit limits round too; the
    // result is cut back to 64 bits the way Currency sums wrap.
    const __int128 raw = value.Raw();
    const __int128 half = raw < 0 ? -50 : 50;
    const __int128 satang = (raw + half) / 100; // truncates toward zero
    return Currency::FromRaw(static_cast<std::int64_t>(static_cast<unsigned __int128>(satang * 100)));
}

std::int64_t ContainedTaxSatang(std::int64_t amountRaw, std::int64_t rateRaw)
{
    // amount × rate ÷ (100 + rate) in satang is amountRaw × rateRaw ÷ (100 × (1,000,000 + rateRaw)).
    const __int128 numerator = static_cast<__int128>(amountRaw) * rateRaw;
    const __int128 denominator = 100 * (static_cast<__int128>(rateRaw) + 1000000);
    const __int128 magnitude = numerator < 0 ? -numerator : numerator;
    const __int128 satang = (2 * magnitude + denominator) / (2 * denominator);
    return static_cast<std::int64_t>(numerator < 0 ? -satang : satang);
}

Currency FromTaxSatang(std::int64_t satang)
{
    return Currency::FromRaw(static_cast<std::int64_t>(static_cast<std::uint64_t>(satang) * 100));
}

SaleKind SaleKindOf(const TEntryRec& entry, const TaxDetail* detail)
{
    // As the side file and the details dialog default it.
    if (detail != nullptr && detail->Sale)
        return *detail->Sale;
    return entry.Rate > Currency() ? SaleKind::Taxable : SaleKind::ZeroRated;
}

TaxMonth ClaimMonthOf(const TEntryRec& entry, const TaxDetail* detail)
{
    if (detail != nullptr && !detail->ClaimMonth.empty())
        if (const std::optional<TaxMonth> month = ParseTaxMonth(detail->ClaimMonth))
            return *month;
    return {entry.Year, entry.Month};
}

EntryTaxFigures EntryTaxFiguresOf(const TEntryRec& entry, TEntryKind list, const TaxDetail* detail)
{
    const Currency amount = RoundTaxSatang(entry.Amount);
    if (list == ekRcp && SaleKindOf(entry, detail) != SaleKind::Taxable)
        return {amount, Currency()};
    if (entry.Rate <= Currency())
        return {amount, Currency()};
    const bool printed = detail != nullptr && detail->PrintedVat.has_value();
    if (entry.VatIncluded == 0)
        return {amount, RoundTaxSatang(printed ? *detail->PrintedVat : entry.Vat)};
    const Currency vat = printed ? RoundTaxSatang(*detail->PrintedVat)
                                 : FromTaxSatang(ContainedTaxSatang(entry.Amount.Raw(), entry.Rate.Raw()));
    return {amount + -vat, vat};
}

std::string TaxMonthText(TaxMonth month)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02u/%04d", static_cast<unsigned>(month.Month),
                  static_cast<int>(month.Year));
    return text;
}

std::optional<TaxMonth> ParseTaxMonth(std::string_view text)
{
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::string_view month = text.substr(0, slash);
    const std::string_view year = text.substr(slash + 1);
    auto number = [](std::string_view digits, std::size_t most) -> int {
        if (digits.empty() || digits.size() > most)
            return -1;
        int value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9')
                return -1;
            value = value * 10 + (c - '0');
        }
        return value;
    };
    const int m = number(month, 2);
    const int y = number(year, 4);
    if (m < 1 || m > 12 || year.size() != 4 || y < 1)
        return std::nullopt;
    return TaxMonth{static_cast<std::int16_t>(y), static_cast<std::uint8_t>(m)};
}

std::string EstablishmentText(std::string_view branch)
{
    bool digits = !branch.empty() && branch.size() <= 5;
    bool head = true;
    for (char c : branch) {
        digits = digits && c >= '0' && c <= '9';
        head = head && c == '0';
    }
    if (head)
        return "สำนักงานใหญ่";
    if (!digits)
        return "สาขาที่ " + std::string(branch);
    return "สาขาที่ " + std::string(5 - branch.size(), '0') + std::string(branch);
}

} // namespace vrk
