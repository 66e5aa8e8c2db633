#pragma once

#include "model/BookCheck.h"

#include <cstddef>
#include <cstdint>

// The book check's last step: what it found at each entry of a list, written
// as findings in the order of the entries.
namespace vrk::bookcheck {

// Months of one year (or of any year) as a test of a date (DateOf).
struct MonthMask {
    bool Empty = true; // no months: no date lies outside
    bool AnyYear = false;
    std::uint16_t Year = 0;   // as the date holds it
    std::uint16_t Months = 0; // bit m for month m
    // Without a branch on the date: months 13 to 15 are not in the mask.
    bool Outside(std::uint32_t date) const
    {
        const auto year = static_cast<std::uint16_t>(date >> 8);
        const std::uint32_t month = date & 0xFF;
        return static_cast<int>(!Empty) &
               (static_cast<int>(!AnyYear && year != Year) | static_cast<int>(month > 12) |
                static_cast<int>(((Months >> (month & 15)) & 1) == 0));
    }
};

// What was found at entries 0..count-1 of a list (at positions 1..count).
struct EntryFindings {
    const std::uint16_t* Same;      // the earlier entry with the same bill; 0: none
    const std::uint32_t* Numbering; // a numbering finding's kind << 16 | other; null for payments
    const std::uint8_t* Outside;    // 1: dated outside the document's months; null:
    const std::uint32_t* Dates;     // the dates (DateOf),
    MonthMask Months;               // outside these months
    const std::uint8_t* Vat;        // VatFinding
};

// Room WriteFindings needs for a list of count entries, in findings.
constexpr std::size_t FindingsRoom(std::size_t count)
{
    return 4 * count + 8;
}

// Writes the findings of a list to out (FindingsRoom(count) findings of
// room, each as the eight bytes of a Finding), and gives their number:
// each entry's in the order of their kinds.
std::size_t WriteFindings(TEntryKind list, std::size_t count, const EntryFindings& in, std::uint64_t* out);

// The same one entry at a time, from entry first on, and eight at once
// where the processor has 512-bit vectors (false where it has not).
std::size_t WriteFindingsFrom(TEntryKind list, std::size_t first, std::size_t count, const EntryFindings& in,
                              std::uint64_t* out);
bool WriteFindingsWide(TEntryKind list, std::size_t count, const EntryFindings& in, std::uint64_t* out,
                       std::size_t& written);

} // namespace vrk::bookcheck
