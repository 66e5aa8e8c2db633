#pragma once

#include "model/Records.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

// What the book check reads from each record, and the reading itself: one
// record at a time, or eight at once where the processor has 512-bit vectors.
namespace vrk::bookcheck {

// A bill of at most eight bytes, without the spaces around it, as one number
// (with its length, so "A" and "A\0" differ) for quick comparison.
struct BillKey {
    std::uint64_t Bytes = 0;
    std::uint8_t Length = 0;
    bool operator==(const BillKey&) const = default;
};

std::string_view Trimmed(std::string_view s);

// bytes lies within a record's bill, so the eight bytes from its start are all
// within the record; those after the text are masked off.
BillKey KeyOf(std::string_view bytes);

inline std::uint64_t HashOf(BillKey key)
{
    return (key.Bytes ^ key.Length) * 0x9E3779B97F4A7C15ULL;
}

// A bill with spaces around it, trimmed.
BillKey TrimmedKeyOf(const TEntryRec& e);

[[gnu::always_inline]] inline BillKey BillKeyOf(const TEntryRec& e)
{
    // Most bills have no space around them: their eight bytes, read at
    // once, are the key already.
    std::uint64_t bytes;
    std::memcpy(&bytes, e.Bill.Chars, sizeof bytes);
    const std::size_t length = e.Bill.Size();
    const std::uint64_t inside = length == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * length)) - 1;
    bytes &= inside;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    constexpr std::uint64_t kLow = ~kHigh;
    const std::uint64_t x = bytes ^ 0x2020202020202020ULL; // a space is a zero byte here
    const std::uint64_t spaces = ~(((x & kLow) + kLow) | x) & kHigh & inside;
    if (spaces == 0) [[likely]]
        return BillKey{bytes, static_cast<std::uint8_t>(length)};
    return TrimmedKeyOf(e);
}

// A receipt's bill split into the text before its last digits (the series)
// and the number they write; a bill holds at most eight digits.
struct Numbered {
    BillKey Series;
    std::int32_t Number;
};

// The digits at the end of a bill (its key), found and read eight bytes at once.
[[gnu::always_inline]] inline std::optional<Numbered> NumberOf(BillKey bill)
{
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    constexpr std::uint64_t kLow = ~kHigh;
    const std::uint64_t low = bill.Bytes & kLow;
    // A byte is a digit when its high bit is clear and its low seven bits lie in 0x30..0x39.
    const std::uint64_t digit =
        ((low + 0x5050505050505050ULL) & ~(low + 0x4646464646464646ULL) & ~bill.Bytes) & kHigh;
    if (bill.Length == 0)
        return std::nullopt;
    // The bill's last byte moved to the top; the bytes shifted in count as no digit.
    const int shift = 8 * (8 - bill.Length);
    const std::uint64_t notDigit = ~(digit << shift) & kHigh;
    const int digits = notDigit == 0 ? bill.Length : __builtin_clzll(notDigit) / 8;
    if (digits == 0)
        return std::nullopt;
    // The digits to the top bytes, as the values 0..9, zeros before them:
    // then pairs, fours and the eight are joined by multiplying.
    const std::uint64_t digitBytes = ~std::uint64_t{0} << (64 - 8 * digits);
    std::uint64_t v = ((bill.Bytes << shift) & digitBytes) - (0x3030303030303030ULL & digitBytes);
    v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFULL;
    v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFULL;
    v = (v * 10000 + (v >> 32)) & 0xFFFFFFFFULL;
    const int prefix = bill.Length - digits;
    const std::uint64_t prefixMask = prefix == 0 ? 0 : ~std::uint64_t{0} >> (64 - 8 * prefix);
    return Numbered{BillKey{bill.Bytes & prefixMask, static_cast<std::uint8_t>(prefix)},
                    static_cast<std::int32_t>(v)};
}

std::optional<Numbered> NumberOf(const TEntryRec& e);

// The VAT finding of an entry: kIncludedWithVat for a VAT-included entry with
// VAT, kVatNotRate for a VAT-separate entry whose VAT is more than half a
// satang from its amount × rate.
constexpr std::uint8_t kVatNotRate = 1;
constexpr std::uint8_t kIncludedWithVat = 2;
std::uint8_t VatFinding(const TEntryRec& e);

// An entry's date as one number for the month test: year and month.
inline std::uint32_t DateOf(const TEntryRec& e)
{
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(e.Year)) << 8 | e.Month;
}

// A column of the check, left unwritten when resized: the check's columns
// are written in full before they are read.
template <class T> using Column = std::vector<T, DefaultInitAllocator<T>>;

// Where ReadRecords writes what it reads of records 0..count-1, each column
// from its start.
struct RecordColumns {
    std::uint64_t* Bill;  // the bill's key: its bytes (BillKeyOf)
    std::uint8_t* Length; // and its length
    std::uint32_t* Date;  // DateOf
    std::uint8_t* Vat;    // VatFinding
};

class SeriesKeys;

// Where ReadRecords sends each bill not empty, in list order: a receipt's
// bill ending in digits to the receipts' numbering, any other to the
// duplicate search, as its hash above its position (1-based).
struct BillSink {
    SeriesKeys* Numbered;  // null for payments: no numbering
    std::uint64_t* Hashes; // room for count + 8
    std::size_t Hashed = 0;
    // And whether every record has the first one's date (DateOf), as a
    // month's book has: its months are counted then without a look at each.
    bool OneDate = false;
};

// What the duplicate search keeps of a bill's hash: the top 48 bits.
constexpr std::uint64_t kHashKept = ~std::uint64_t{0xFFFF};

// The duplicate search's first look: each hash's top bits (from shift) are
// marked in seen, a bitmap, in list order, and the hashes whose bits were
// marked already are kept at later (room for count + 8). Gives their number.
std::size_t MarkSeen(const std::uint64_t* hashes, std::size_t count, int shift, std::uint64_t* seen,
                     std::uint64_t* later);
inline void MarkOne(std::uint64_t hash, int shift, std::uint64_t* seen, std::uint64_t* later,
                    std::size_t& kept)
{
    const std::uint64_t b = hash >> shift;
    const std::uint64_t bit = std::uint64_t{1} << (b & 63);
    const std::uint64_t word = seen[b >> 6];
    if ((word & bit) != 0)
        later[kept++] = hash;
    seen[b >> 6] = word | bit;
}
// The eight-at-once marking, or false where the processor lacks its vectors.
bool MarkSeenWide(const std::uint64_t* hashes, std::size_t count, int shift, std::uint64_t* seen,
                  std::uint64_t* later, std::size_t& kept);

// One record's columns, as the vector reading does them for eight.
void ReadRecord(const TEntryRec& e, const RecordColumns& out, std::size_t k);
// A bill (of entry position) to the numbering or the duplicate search.
void SendBill(BillKey bill, std::uint16_t position, BillSink& sink);
// Every record one at a time, or eight at once where the processor can.
void ReadRecords(const TEntryRec* entries, std::size_t count, const RecordColumns& out, BillSink& sink);

// The eight-at-once reading, or false where the processor lacks its vectors.
bool ReadRecordsWide(const TEntryRec* entries, std::size_t count, const RecordColumns& out, BillSink& sink);

} // namespace vrk::bookcheck
