#pragma once

#include "Currency.h"
#include "ShortString.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace vrk {

static_assert(std::endian::native == std::endian::little,
              "records are kept in memory exactly as the little-endian file holds them");

#pragma pack(push, 1)

// One receipt or payment, 76 bytes, byte for byte as in the document file.
struct TEntryRec {
    std::uint8_t Day;
    std::uint8_t Month;
    std::int16_t Year;   // as entered, usually Buddhist era (e.g. 2543)
    ShortString<8> Bill; // "123-4567"
    ShortString<25> Desc;
    std::uint8_t Fill1;
    Currency Amount;
    Currency Vat; // zero when VatIncluded
    Currency Total;
    Currency Rate;            // percent: 7% is 7.0000
    std::uint8_t VatIncluded; // written 1 or 0; any non-zero byte is true
    std::uint8_t Fill2[3];
};

// The document file's header, 176 bytes, kept in memory in the same form.
struct TFileHeader {
    ShortString<3> Signature;   // "VRK"
    std::uint16_t Version;      // 32109
    ShortString<11> CreatorTag; // "wtm4826" for documents made here
    std::uint16_t RcpCount;
    std::uint16_t PmtCount;
    ShortString<50> HeaderLeft;
    ShortString<50> HeaderCenter;
    ShortString<50> HeaderRight;
    std::uint8_t PrintPageNo;
};

#pragma pack(pop)

static_assert(sizeof(TEntryRec) == 76);
static_assert(std::is_trivial_v<TEntryRec> && std::is_trivial_v<TFileHeader>);
static_assert(offsetof(TEntryRec, Day) == 0);
static_assert(offsetof(TEntryRec, Month) == 1);
static_assert(offsetof(TEntryRec, Year) == 2);
static_assert(offsetof(TEntryRec, Bill) == 4);
static_assert(offsetof(TEntryRec, Desc) == 13);
static_assert(offsetof(TEntryRec, Fill1) == 39);
static_assert(offsetof(TEntryRec, Amount) == 40);
static_assert(offsetof(TEntryRec, Vat) == 48);
static_assert(offsetof(TEntryRec, Total) == 56);
static_assert(offsetof(TEntryRec, Rate) == 64);
static_assert(offsetof(TEntryRec, VatIncluded) == 72);
static_assert(offsetof(TEntryRec, Fill2) == 73);

static_assert(sizeof(TFileHeader) == 176);
static_assert(offsetof(TFileHeader, Signature) == 0);
static_assert(offsetof(TFileHeader, Version) == 4);
static_assert(offsetof(TFileHeader, CreatorTag) == 6);
static_assert(offsetof(TFileHeader, RcpCount) == 18);
static_assert(offsetof(TFileHeader, PmtCount) == 20);
static_assert(offsetof(TFileHeader, HeaderLeft) == 22);
static_assert(offsetof(TFileHeader, HeaderCenter) == 73);
static_assert(offsetof(TFileHeader, HeaderRight) == 124);
static_assert(offsetof(TFileHeader, PrintPageNo) == 175);

// An allocator that leaves new elements default-initialised, so that a list
// can be sized and then filled straight from the file without zeroing it first.
template <class T> struct DefaultInitAllocator : std::allocator<T> {
    template <class U> struct rebind {
        using other = DefaultInitAllocator<U>;
    };
    DefaultInitAllocator() = default;
    template <class U> DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using EntryList = std::vector<TEntryRec, DefaultInitAllocator<TEntryRec>>;

inline constexpr std::uint16_t kFileVersion = 32109;
inline constexpr std::size_t kHeaderSize = sizeof(TFileHeader);
inline constexpr std::size_t kRecordSize = sizeof(TEntryRec);
inline constexpr std::size_t kMaxEntries = 65535;

// A zero-filled record with the given texts (UTF-8, converted to code page 874)
// and values; a convenience for the entry dialog and for tests.
TEntryRec MakeEntry(int day, int month, int year, std::string_view billUtf8, std::string_view descUtf8,
                    Currency amount, Currency vat, Currency total, Currency rate, bool vatIncluded);

} // namespace vrk
