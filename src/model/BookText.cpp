#include "Book.h"

#include "Cp874.h"

#include <cstdio>

namespace vrk {

std::string FormatAmount(Currency value)
{
    const std::int64_t raw = value.Raw();
    const std::uint64_t cents = SatangMagnitude(value);

    // Built right to left: two decimals, the point, then digits grouped in threes.
    char buffer[40];
    char* p = buffer + sizeof buffer;
    std::uint64_t whole = cents / 100;
    const auto fraction = static_cast<unsigned>(cents % 100);
    *--p = static_cast<char>('0' + fraction % 10);
    *--p = static_cast<char>('0' + fraction / 10);
    *--p = '.';
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0)
            *--p = ',';
        *--p = static_cast<char>('0' + whole % 10);
        whole /= 10;
        ++digits;
    } while (whole != 0);
    if (raw < 0 && cents != 0)
        *--p = '-';
    return std::string(p, buffer + sizeof buffer);
}

std::string TVrkObj::GetCellText(TEntryKind kind, std::int32_t n, int column) const
{
    const TEntryRec* e = Entry(kind, n);
    if (!e)
        return {};
    switch (column) {
    case 1: {
        char date[32];
        std::snprintf(date, sizeof date, "%2d-%2d-%4d", e->Day, e->Month, e->Year);
        return date;
    }
    case 2:
        return Cp874ToUtf8(e->Bill.Bytes());
    case 3:
        return Cp874ToUtf8(e->Desc.Bytes());
    case 4:
        return FormatAmount(e->Amount);
    case 5:
        return e->VatIncluded != 0 ? std::string() : FormatAmount(e->Vat);
    case 6:
        return FormatAmount(e->Total);
    case 7:
        return FormatAmount(e->Rate);
    case 8:
        return e->VatIncluded != 0 ? "รวม" : "แยก";
    default:
        return {};
    }
}

std::string TVrkObj::GetRcpCellText(std::int32_t n, int column) const
{
    return GetCellText(ekRcp, n, column);
}

std::string TVrkObj::GetPmtCellText(std::int32_t n, int column) const
{
    return GetCellText(ekPmt, n, column);
}

std::array<Currency, 6> TVrkObj::CalcTotals() const
{
    std::array<Currency, 6> totals{};
    for (const TEntryRec& e : m_rcp) {
        totals[0] += e.Amount;
        totals[1] += e.Vat;
        totals[2] += e.Total;
    }
    for (const TEntryRec& e : m_pmt) {
        totals[3] += e.Amount;
        totals[4] += e.Vat;
        totals[5] += e.Total;
    }
    return totals;
}

std::array<std::string, 6> TVrkObj::TotalsText() const
{
    const auto totals = CalcTotals();
    std::array<std::string, 6> texts;
    for (std::size_t i = 0; i < totals.size(); ++i)
        texts[i] = FormatAmount(totals[i]);
    return texts;
}

} // namespace vrk
