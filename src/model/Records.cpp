#include "Records.h"

#include "Cp874.h"

#include <cstring>

namespace vrk {

TEntryRec MakeEntry(int day, int month, int year, std::string_view billUtf8, std::string_view descUtf8,
                    Currency amount, Currency vat, Currency total, Currency rate, bool vatIncluded)
{
    TEntryRec e{};
    e.Day = static_cast<std::uint8_t>(day);
    e.Month = static_cast<std::uint8_t>(month);
    e.Year = static_cast<std::int16_t>(year);
    e.Bill.AssignBytes(Utf8ToCp874(billUtf8));
    e.Desc.AssignBytes(Utf8ToCp874(descUtf8));
    e.Amount = amount;
    e.Vat = vat;
    e.Total = total;
    e.Rate = rate;
    e.VatIncluded = vatIncluded ? 1 : 0;
    return e;
}

} // namespace vrk
