#include "TaxDetails.h"

#include "Cp874.h"

#include <cstdio>
#include <cstdlib>

namespace vrk {

Fingerprint FingerprintOf(const TEntryRec& entry)
{
    char date[32];
    std::snprintf(date, sizeof date, "%02u/%02u/%04d", static_cast<unsigned>(entry.Day),
                  static_cast<unsigned>(entry.Month), static_cast<int>(entry.Year));
    return {date, Cp874ToUtf8(entry.Bill.Bytes()), ExactAmount(entry.Amount), ExactAmount(entry.Total)};
}

bool TaxDetails::Empty() const
{
    if (Shop || !Orphans.empty() || !Unknown.empty())
        return false;
    for (const auto& list : Lists)
        for (const auto& detail : list)
            if (detail)
                return false;
    return true;
}

const TaxDetail* TaxDetails::At(TEntryKind list, int n) const
{
    const auto& details = Lists[list];
    if (n < 1 || static_cast<std::size_t>(n) > details.size() || !details[static_cast<std::size_t>(n - 1)])
        return nullptr;
    return &*details[static_cast<std::size_t>(n - 1)];
}

void TaxDetails::Fit(const TVrkObj& book)
{
    for (TEntryKind kind : {ekRcp, ekPmt})
        Lists[kind].resize(book.Count(kind));
}

std::string ExactAmount(Currency value)
{
    const std::int64_t raw = value.Raw();
    const std::uint64_t magnitude =
        raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    char text[48];
    std::snprintf(text, sizeof text, "%s%llu.%04llu", raw < 0 ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 10000),
                  static_cast<unsigned long long>(magnitude % 10000));
    return text;
}

std::optional<Currency> ParseExactAmount(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if (whole.empty() || whole.size() > 14 || fraction.size() > 4 ||
        (point != std::string_view::npos && fraction.empty()))
        return std::nullopt;
    std::int64_t raw = 0;
    for (char c : whole) {
        if (c < '0' || c > '9')
            return std::nullopt;
        raw = raw * 10 + (c - '0');
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const char c = i < fraction.size() ? fraction[i] : '0';
        if (c < '0' || c > '9')
            return std::nullopt;
        raw = raw * 10 + (c - '0');
    }
    return Currency::FromRaw(negative ? -raw : raw);
}

} // namespace vrk
