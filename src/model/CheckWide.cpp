#include "model/CheckFindings.h"
#include "model/CheckRecord.h"
#include "model/CheckSeries.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <immintrin.h>

// GCC 12's vector headers start some results from an undefined vector, and
// then warn of it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// The book check's reading of records and writing of findings, eight entries
// at once in 512-bit vectors, for processors that have them. Each gives what
// the one-at-a-time way gives.
namespace vrk::bookcheck {

namespace {

#define VRK_WIDE __attribute__((target("avx512f,avx512dq,avx512cd,avx512vl,avx512bw")))

// VRK_CHECK_ONE_AT_A_TIME set: the check runs as on processors without
// the vectors (for the tests of that way).
bool WideAvailable()
{
    static const bool available = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                                  __builtin_cpu_supports("avx512cd") && __builtin_cpu_supports("avx512vl") &&
                                  __builtin_cpu_supports("avx512bw") &&
                                  std::getenv("VRK_CHECK_ONE_AT_A_TIME") == nullptr;
    return available;
}

VRK_WIDE inline __m512i Set(std::uint64_t value)
{
    return _mm512_set1_epi64(static_cast<long long>(value));
}

// Reads eight bytes at offset of each of the eight records from at.
VRK_WIDE inline __m512i Gather(const char* at, std::size_t offset, __m512i strides)
{
    return _mm512_i64gather_epi64(strides, at + offset, 1);
}

// Bounds under which amount × rate and VAT × 1,000,000, and their difference,
// fit in 64 bits: 110 million baht, a rate of 419 %, VAT of 440 million baht.
constexpr std::uint64_t kMostAmount = std::uint64_t{1} << 40;
constexpr std::uint64_t kMostRate = std::uint64_t{1} << 22;
constexpr std::uint64_t kMostVat = std::uint64_t{1} << 42;

// Eight bills' series (bytes, length in the top byte) and numbers, in the
// lanes of those ending in digits.
struct Numbers {
    __m512i Series;
    __m512i Number;
    __mmask8 Numbered;
};

// The digits at the end of eight bills (their keys), as NumberOf finds and reads them.
VRK_WIDE inline Numbers ReadNumbers(__m512i bytes, __m512i length)
{
    const __m512i ones = Set(~std::uint64_t{0});
    const __m512i high = Set(0x8080808080808080ULL);
    const __m512i low = Set(0x7F7F7F7F7F7F7F7FULL);
    const __m512i lengthBits = _mm512_slli_epi64(length, 3);
    const __m512i lowBits = _mm512_and_si512(bytes, low);
    const __m512i digit =
        _mm512_and_si512(_mm512_andnot_si512(_mm512_add_epi64(lowBits, Set(0x4646464646464646ULL)),
                                             _mm512_add_epi64(lowBits, Set(0x5050505050505050ULL))),
                         _mm512_andnot_si512(bytes, high));
    const __m512i shift = _mm512_sub_epi64(Set(64), lengthBits);
    const __m512i notDigit = _mm512_andnot_si512(_mm512_sllv_epi64(digit, shift), high);
    const __m512i digits = _mm512_srli_epi64(_mm512_lzcnt_epi64(notDigit), 3);
    const __mmask8 numbered = _mm512_test_epi64_mask(digits, digits);
    const __m512i digitBytes =
        _mm512_sllv_epi64(ones, _mm512_sub_epi64(Set(64), _mm512_slli_epi64(digits, 3)));
    __m512i v = _mm512_sub_epi64(_mm512_and_si512(_mm512_sllv_epi64(bytes, shift), digitBytes),
                                 _mm512_and_si512(Set(0x3030303030303030ULL), digitBytes));
    v = _mm512_and_si512(_mm512_add_epi64(_mm512_mullo_epi64(v, Set(10)), _mm512_srli_epi64(v, 8)),
                         Set(0x00FF00FF00FF00FFULL));
    v = _mm512_and_si512(_mm512_add_epi64(_mm512_mullo_epi64(v, Set(100)), _mm512_srli_epi64(v, 16)),
                         Set(0x0000FFFF0000FFFFULL));
    v = _mm512_and_si512(_mm512_add_epi64(_mm512_mullo_epi64(v, Set(10000)), _mm512_srli_epi64(v, 32)),
                         Set(0xFFFFFFFFULL));
    const __m512i prefix = _mm512_sub_epi64(length, digits);
    const __m512i prefixMask =
        _mm512_srlv_epi64(ones, _mm512_sub_epi64(Set(64), _mm512_slli_epi64(prefix, 3)));
    const __m512i series =
        _mm512_maskz_or_epi64(numbered, _mm512_and_si512(bytes, prefixMask), _mm512_slli_epi64(prefix, 56));
    return Numbers{series, v, numbered};
}

// The fields of eight records, a lane each.
struct Fields {
    __m512i Head;  // day, month, year, the bill's length
    __m512i Bytes; // the bill's eight bytes
    __m512i Amount;
    __m512i Vat;
    __m512i Rate;
    __m512i Flag; // VAT included
};

// Eight bills' keys and hashes, and the lanes to read again: whole, or
// their VAT.
struct Bills {
    __m512i Bytes;
    __m512i Length;
    __m512i Hash;
    __m512i Date;
    __mmask8 Again;
    __mmask8 AgainVat;
};

VRK_WIDE inline __m128i Sixteen(const char* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}
VRK_WIDE inline __m256i ThirtyTwo(const char* at)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// The fields of the eight records from at. Each record's first 16 bytes
// (date, bill) and 32 bytes from its amount (amount, VAT, total, rate) are
// loaded whole and moved into lanes, which takes half the time of gathers.
VRK_WIDE inline Fields LoadEight(const char* at, __m512i strides)
{
    constexpr std::size_t kRecord = sizeof(TEntryRec);
    constexpr std::size_t kAmount = offsetof(TEntryRec, Amount);
    static_assert(offsetof(TEntryRec, Bill) == 4 && sizeof(TEntryRec::Bill) == 9);
    static_assert(offsetof(TEntryRec, Vat) == kAmount + 8 && offsetof(TEntryRec, Rate) == kAmount + 24);
    // Records 0-3 and 4-7, two lanes each: bytes 0-7 and 8-15.
    __m512i low = _mm512_castsi128_si512(Sixteen(at));
    low = _mm512_inserti64x2(low, Sixteen(at + kRecord), 1);
    low = _mm512_inserti64x2(low, Sixteen(at + 2 * kRecord), 2);
    low = _mm512_inserti64x2(low, Sixteen(at + 3 * kRecord), 3);
    __m512i high = _mm512_castsi128_si512(Sixteen(at + 4 * kRecord));
    high = _mm512_inserti64x2(high, Sixteen(at + 5 * kRecord), 1);
    high = _mm512_inserti64x2(high, Sixteen(at + 6 * kRecord), 2);
    high = _mm512_inserti64x2(high, Sixteen(at + 7 * kRecord), 3);
    const __m512i head = _mm512_permutex2var_epi64(low, _mm512_setr_epi64(0, 2, 4, 6, 8, 10, 12, 14), high);
    const __m512i next = _mm512_permutex2var_epi64(low, _mm512_setr_epi64(1, 3, 5, 7, 9, 11, 13, 15), high);
    // Records in pairs, four lanes each: amount, VAT, total, rate.
    __m512i pairs[4];
    for (std::size_t p = 0; p < 4; ++p)
        pairs[p] = _mm512_inserti64x4(_mm512_castsi256_si512(ThirtyTwo(at + 2 * p * kRecord + kAmount)),
                                      ThirtyTwo(at + (2 * p + 1) * kRecord + kAmount), 1);
    const __m512i amountVat = _mm512_setr_epi64(0, 4, 8, 12, 1, 5, 9, 13);
    const __m512i totalRate = _mm512_setr_epi64(2, 6, 10, 14, 3, 7, 11, 15);
    const __m512i firstHalves = _mm512_setr_epi64(0, 1, 2, 3, 8, 9, 10, 11);
    const __m512i secondHalves = _mm512_setr_epi64(4, 5, 6, 7, 12, 13, 14, 15);
    const __m512i av0 = _mm512_permutex2var_epi64(pairs[0], amountVat, pairs[1]); // records 0-3
    const __m512i av1 = _mm512_permutex2var_epi64(pairs[2], amountVat, pairs[3]); // records 4-7
    const __m512i tr0 = _mm512_permutex2var_epi64(pairs[0], totalRate, pairs[1]);
    const __m512i tr1 = _mm512_permutex2var_epi64(pairs[2], totalRate, pairs[3]);
    // The flag is read with the four bytes before it, all within the
    // record; the eight bytes from the flag may not be.
    return Fields{
        head,
        _mm512_or_si512(_mm512_srli_epi64(head, 40), _mm512_slli_epi64(next, 24)),
        _mm512_permutex2var_epi64(av0, firstHalves, av1),
        _mm512_permutex2var_epi64(av0, secondHalves, av1),
        _mm512_permutex2var_epi64(tr0, secondHalves, tr1),
        _mm512_and_si512(_mm512_srli_epi64(Gather(at, offsetof(TEntryRec, VatIncluded) - 4, strides), 32),
                         Set(0xFF))};
}

// Every lane gives what ReadRecord gives, but for lanes the vectors cannot
// settle: a bill with spaces around it (the lane read again by ReadRecord),
// figures too large for 64-bit products and a VAT near the limit (the VAT
// found again by VatFinding).
VRK_WIDE Bills ReadEight(const Fields& f, const RecordColumns& out, std::size_t k)
{
    const __m512i high = Set(0x8080808080808080ULL);
    const __m512i low = Set(0x7F7F7F7F7F7F7F7FULL);

    const __m512i head = f.Head;
    __m512i bytes = f.Bytes;
    const __m512i length = _mm512_min_epu64(_mm512_and_si512(_mm512_srli_epi64(head, 32), Set(0xFF)), Set(8));
    const __m512i lengthBits = _mm512_slli_epi64(length, 3);
    const __m512i inside = _mm512_sub_epi64(_mm512_sllv_epi64(Set(1), lengthBits), Set(1)); // all at 64
    bytes = _mm512_and_si512(bytes, inside);
    const __m512i x = _mm512_xor_si512(bytes, Set(0x2020202020202020ULL));
    const __m512i notSpace = _mm512_or_si512(_mm512_add_epi64(_mm512_and_si512(x, low), low), x);
    const __mmask8 spaces = _mm512_test_epi64_mask(_mm512_andnot_si512(notSpace, high), inside);

    const __m512i hash = _mm512_mullo_epi64(_mm512_xor_si512(bytes, length), Set(0x9E3779B97F4A7C15ULL));
    // The month above the day, the year above the month: DateOf.
    const __m512i date = _mm512_and_si512(_mm512_srli_epi64(head, 8), Set(0xFFFFFF));

    // The VAT test of VatFinding, where the products fit in 64 bits.
    const __m512i amount = f.Amount;
    const __m512i vat = f.Vat;
    const __m512i rate = f.Rate;
    const __mmask8 included = _mm512_test_epi64_mask(f.Flag, f.Flag);
    const __mmask8 fits = _mm512_cmple_epu64_mask(_mm512_abs_epi64(amount), Set(kMostAmount)) &
                          _mm512_cmple_epu64_mask(_mm512_abs_epi64(rate), Set(kMostRate)) &
                          _mm512_cmple_epu64_mask(_mm512_abs_epi64(vat), Set(kMostVat));
    const __m512i off =
        _mm512_sub_epi64(_mm512_mullo_epi64(vat, Set(1000000)), _mm512_mullo_epi64(amount, rate));
    const __m512i distance = _mm512_abs_epi64(off);
    const __mmask8 beyond = _mm512_cmpge_epu64_mask(distance, Set(51 * 1000000));
    const __mmask8 near =
        _mm512_cmplt_epu64_mask(_mm512_sub_epi64(distance, Set(49 * 1000000)), Set(2 * 1000000));
    const __mmask8 withVat = _mm512_test_epi64_mask(vat, vat);
    const __m512i finding =
        _mm512_mask_blend_epi64(included, _mm512_maskz_mov_epi64(beyond, Set(kVatNotRate)),
                                _mm512_maskz_mov_epi64(withVat, Set(kIncludedWithVat)));

    _mm512_storeu_si512(out.Bill + k, bytes);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out.Length + k), _mm512_cvtepi64_epi8(length));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out.Date + k), _mm512_cvtepi64_epi32(date));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out.Vat + k), _mm512_cvtepi64_epi8(finding));
    return Bills{
        bytes,
        length,
        hash,
        date,
        spaces,
        static_cast<__mmask8>(static_cast<__mmask8>(~fits) | (near & static_cast<__mmask8>(~included)))};
}

// Stores the lanes of keep of values one after another at to, and gives
// their number. Compressed in a register and stored whole (the room allows
// the tail): compressing into memory is slow on some processors.
VRK_WIDE inline std::size_t StoreKept(std::uint64_t* to, __mmask8 keep, __m512i values)
{
    _mm512_storeu_si512(to, _mm512_maskz_compress_epi64(keep, values));
    return static_cast<std::size_t>(__builtin_popcount(keep));
}

// Sends eight bills as SendBill does, in list order.
VRK_WIDE void SendEight(const Bills& b, std::size_t k, BillSink& sink, __m512i& most)
{
    const __m512i positions = _mm512_add_epi64(Set(k), _mm512_setr_epi64(1, 2, 3, 4, 5, 6, 7, 8));
    __mmask8 numbered = 0;
    if (sink.Numbered != nullptr) {
        const Numbers n = ReadNumbers(b.Bytes, b.Length);
        numbered = n.Numbered;
        if (numbered != 0) {
            SeriesKeys& keys = *sink.Numbered;
            // The series are numbered when the keys are finished.
            StoreKept(keys.PackedEnd(), numbered, n.Series);
            keys.Added(StoreKept(keys.End(), numbered,
                                 _mm512_or_si512(_mm512_slli_epi64(n.Number, kPositionBits), positions)),
                       0);
            most = _mm512_mask_max_epi64(most, numbered, most, n.Number);
        }
    }
    const __mmask8 hashed = _mm512_test_epi64_mask(b.Length, b.Length) & static_cast<__mmask8>(~numbered);
    sink.Hashed += StoreKept(sink.Hashes + sink.Hashed, hashed,
                             _mm512_or_si512(_mm512_and_si512(b.Hash, Set(kHashKept)), positions));
}

// Gives the keys from first on the numbers of their series, eight at once:
// each lane looks at its series' own slot, and those that do not find it
// there look on one at a time.
VRK_WIDE void NumberSeries(SeriesKeys& keys, std::size_t first)
{
    const std::size_t end = keys.Numbered();
    std::size_t k = first;
    for (; k + 8 <= end; k += 8) {
        const __m512i packed = _mm512_loadu_si512(keys.Packed(k));
        const __m512i seriesHash =
            _mm512_mullo_epi64(_mm512_xor_si512(_mm512_and_si512(packed, Set(SeriesKeys::kSeriesBytes)),
                                                _mm512_srli_epi64(packed, 56)),
                               Set(0x9E3779B97F4A7C15ULL));
        const __m512i slot = _mm512_and_si512(_mm512_srli_epi64(seriesHash, 32), Set(keys.Mask()));
        const __m512i series = _mm512_i64gather_epi64(slot, keys.SeriesAt(), 8);
        __m512i number = _mm512_cvtepu32_epi64(_mm512_i64gather_epi32(slot, keys.NumbersAt(), 4));
        const __mmask8 found = static_cast<__mmask8>(_mm512_test_epi64_mask(number, number) &
                                                     _mm512_cmpeq_epu64_mask(series, packed));
        if (found != 0xFF) {
            alignas(64) std::uint64_t packs[8];
            alignas(64) std::uint64_t numbers[8];
            _mm512_store_si512(packs, packed);
            _mm512_store_si512(numbers, number);
            for (unsigned lanes = static_cast<__mmask8>(~found); lanes != 0; lanes &= lanes - 1) {
                const auto lane = static_cast<std::size_t>(__builtin_ctz(lanes));
                numbers[lane] = keys.NumberOf(packs[lane]);
            }
            number = _mm512_load_si512(numbers);
        }
        std::uint64_t* at = keys.Keys(k);
        _mm512_storeu_si512(at,
                            _mm512_or_si512(_mm512_loadu_si512(at), _mm512_slli_epi64(number, kSeriesShift)));
    }
    for (; k < end; ++k)
        *keys.Keys(k) |= static_cast<std::uint64_t>(keys.NumberOf(*keys.Packed(k))) << kSeriesShift;
}

constexpr std::size_t kAhead = 32; // records

VRK_WIDE void ReadAllWide(const TEntryRec* entries, std::size_t count, const RecordColumns& out,
                          BillSink& sink)
{
    __m512i most = _mm512_setzero_si512();
    const __m512i strides =
        _mm512_mullo_epi64(_mm512_setr_epi64(0, 1, 2, 3, 4, 5, 6, 7), Set(sizeof(TEntryRec)));
    const char* const base = reinterpret_cast<const char*>(entries);
    const __m512i firstDate = Set(count != 0 ? DateOf(entries[0]) : 0);
    __m512i differ = _mm512_setzero_si512();
    std::size_t k = 0;
    for (; k + 8 <= count; k += 8) {
        // The eight records a few groups ahead are asked for now, which
        // measured a little faster than the processor's own prefetching.
        const char* ahead = base + (k + kAhead) * sizeof(TEntryRec);
        for (std::size_t line = 0; line < 8 * sizeof(TEntryRec); line += 64)
            __builtin_prefetch(ahead + line);
        const Bills bills = ReadEight(LoadEight(base + k * sizeof(TEntryRec), strides), out, k);
        differ = _mm512_or_si512(differ, _mm512_xor_si512(bills.Date, firstDate));
        for (unsigned lanes = bills.AgainVat; lanes != 0; lanes &= lanes - 1) {
            const std::size_t lane = k + static_cast<std::size_t>(__builtin_ctz(lanes));
            out.Vat[lane] = VatFinding(entries[lane]);
        }
        for (unsigned lanes = bills.Again; lanes != 0; lanes &= lanes - 1) {
            const std::size_t lane = k + static_cast<std::size_t>(__builtin_ctz(lanes));
            ReadRecord(entries[lane], out, lane);
        }
        if (bills.Again == 0)
            SendEight(bills, k, sink, most);
        else
            for (std::size_t lane = k; lane < k + 8; ++lane)
                SendBill(BillKey{out.Bill[lane], out.Length[lane]}, static_cast<std::uint16_t>(lane + 1),
                         sink);
    }
    std::uint64_t tailDiffer = 0;
    for (; k < count; ++k) {
        ReadRecord(entries[k], out, k);
        SendBill(BillKey{out.Bill[k], out.Length[k]}, static_cast<std::uint16_t>(k + 1), sink);
        tailDiffer |= out.Date[k] ^ out.Date[0];
    }
    sink.OneDate = _mm512_test_epi64_mask(differ, differ) == 0 && tailDiffer == 0;
    if (sink.Numbered != nullptr)
        sink.Numbered->Added(0, static_cast<std::int32_t>(_mm512_reduce_max_epi64(most)));
}

// Marks eight hashes at once, as MarkOne does one: their bitmap words
// gathered, marked and scattered back. Eight with a word in common are
// marked one at a time, in order.
VRK_WIDE std::size_t MarkAllWide(const std::uint64_t* hashes, std::size_t count, int shift,
                                 std::uint64_t* seen, std::uint64_t* later)
{
    std::size_t kept = 0;
    std::size_t k = 0;
    const __m128i by = _mm_cvtsi32_si128(shift);
    for (; k + 8 <= count; k += 8) {
        const __m512i hash = _mm512_loadu_si512(hashes + k);
        const __m512i b = _mm512_srl_epi64(hash, by);
        const __m512i word = _mm512_srli_epi64(b, 6);
        const __m512i conflicts = _mm512_conflict_epi64(word);
        if (_mm512_test_epi64_mask(conflicts, conflicts) != 0) [[unlikely]] {
            for (std::size_t i = k; i < k + 8; ++i)
                MarkOne(hashes[i], shift, seen, later, kept);
            continue;
        }
        const __m512i bit = _mm512_sllv_epi64(Set(1), _mm512_and_si512(b, Set(63)));
        const __m512i marks = _mm512_i64gather_epi64(word, seen, 8);
        const __mmask8 before = _mm512_test_epi64_mask(marks, bit);
        _mm512_i64scatter_epi64(seen, word, _mm512_or_si512(marks, bit), 8);
        kept += StoreKept(later + kept, before, hash);
    }
    for (; k < count; ++k)
        MarkOne(hashes[k], shift, seen, later, kept);
    return kept;
}

// A Finding's eight bytes: kind, list, position, other entry (and two unused).
bool FindingLaidOut()
{
    const Finding f{FindingKind::NumberGap, ekPmt, 0x1234, 0x5678};
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, &f, sizeof f);
    return (bytes & 0xFFFFFFFFFFFFULL) == 0x567812340101ULL;
}

// The bits of an eight-bit mask moved two apart: bit e to bit 2e.
inline std::uint32_t Spread2(std::uint32_t bits)
{
    bits = (bits | bits << 4) & 0x0F0Fu;
    bits = (bits | bits << 2) & 0x3333u;
    return (bits | bits << 1) & 0x5555u;
}

// The bits of an eight-bit mask moved four apart: bit e to bit 4e.
inline std::uint32_t Spread(std::uint32_t bits)
{
    bits = (bits | bits << 12) & 0x000F000Fu;
    bits = (bits | bits << 6) & 0x03030303u;
    return (bits | bits << 3) & 0x11111111u;
}

// Eight dates from k tested as MonthMask::Outside does: 1 for outside.
VRK_WIDE inline __m512i OutsideMonths(const EntryFindings& in, std::size_t k)
{
    const MonthMask& m = in.Months;
    if (m.Empty)
        return _mm512_setzero_si512();
    const __m512i date =
        _mm512_cvtepu32_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in.Dates + k)));
    const __m512i month = _mm512_and_si512(date, Set(0xFF));
    const __mmask8 otherYear =
        m.AnyYear ? 0
                  : _mm512_cmpneq_epu64_mask(_mm512_and_si512(_mm512_srli_epi64(date, 8), Set(0xFFFF)),
                                             Set(m.Year));
    const __mmask8 inMask =
        _mm512_test_epi64_mask(_mm512_srlv_epi64(Set(m.Months), _mm512_and_si512(month, Set(15))), Set(1));
    const __mmask8 outside =
        otherYear | _mm512_cmpgt_epu64_mask(month, Set(12)) | static_cast<__mmask8>(~inMask);
    return _mm512_maskz_mov_epi64(outside, Set(1));
}

VRK_WIDE std::size_t WriteAllWide(TEntryKind list, std::size_t count, const EntryFindings& in,
                                  std::uint64_t* out)
{
    const __m512i listByte = Set(static_cast<std::uint64_t>(list) << 8);
    const __m512i lanes = _mm512_setr_epi64(1, 2, 3, 4, 5, 6, 7, 8);
    // Four findings of eight entries, by kind, to the order of the entries.
    const __m512i pairsLow = _mm512_setr_epi64(0, 8, 1, 9, 2, 10, 3, 11);
    const __m512i pairsHigh = _mm512_setr_epi64(4, 12, 5, 13, 6, 14, 7, 15);
    const __m512i firstTwo = _mm512_setr_epi64(0, 1, 8, 9, 2, 3, 10, 11);
    const __m512i lastTwo = _mm512_setr_epi64(4, 5, 12, 13, 6, 7, 14, 15);
    std::size_t n = 0;
    std::size_t k = 0;
    for (; k + 8 <= count; k += 8) {
        const __m512i earlier =
            _mm512_cvtepu16_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in.Same + k)));
        const __m512i at = in.Numbering != nullptr ? _mm512_cvtepu32_epi64(_mm256_loadu_si256(
                                                         reinterpret_cast<const __m256i*>(in.Numbering + k)))
                                                   : _mm512_setzero_si512();
        const __m512i outside =
            in.Outside != nullptr
                ? _mm512_cvtepu8_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in.Outside + k)))
                : OutsideMonths(in, k);
        const __m512i vat =
            _mm512_cvtepu8_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in.Vat + k)));
        const __mmask8 same = _mm512_test_epi64_mask(earlier, earlier);
        const __mmask8 numbering = _mm512_test_epi64_mask(at, at);
        const __mmask8 dated = _mm512_test_epi64_mask(outside, outside);
        const __mmask8 taxed = _mm512_test_epi64_mask(vat, vat);
        if ((same | numbering | dated | taxed) == 0)
            continue;
        const __m512i base =
            _mm512_or_si512(listByte, _mm512_slli_epi64(_mm512_add_epi64(Set(k), lanes), 16));
        const __m512i sameBill = _mm512_or_si512(base, _mm512_slli_epi64(earlier, 32));
        const __m512i numbered = _mm512_or_si512(_mm512_or_si512(base, _mm512_srli_epi64(at, 16)),
                                                 _mm512_slli_epi64(_mm512_and_si512(at, Set(0xFFFF)), 32));
        const __m512i outsideMonth =
            _mm512_or_si512(base, Set(static_cast<std::uint64_t>(FindingKind::OutsideMonth)));
        const __m512i vatKind =
            _mm512_mask_blend_epi64(_mm512_test_epi64_mask(vat, Set(kIncludedWithVat)),
                                    Set(static_cast<std::uint64_t>(FindingKind::VatNotRate)),
                                    Set(static_cast<std::uint64_t>(FindingKind::IncludedWithVat)));
        const __m512i vatFinding = _mm512_or_si512(base, vatKind);
        // Most groups with findings have findings of one kind (every
        // entry's gap in a book of scattered numbers), already in order, or
        // of two (and a VAT off its rate), put in order by two permutes.
        const int kinds = (same != 0) + (numbering != 0) + (dated != 0) + (taxed != 0);
        if (kinds == 1) {
            const __mmask8 only = static_cast<__mmask8>(same | numbering | dated | taxed);
            const __m512i found = same != 0        ? sameBill
                                  : numbering != 0 ? numbered
                                  : dated != 0     ? outsideMonth
                                                   : vatFinding;
            _mm512_storeu_si512(out + n, _mm512_maskz_compress_epi64(only, found));
            n += static_cast<std::size_t>(__builtin_popcount(only));
            continue;
        }
        if (kinds == 2) {
            const bool firstIsSame = same != 0;
            const bool firstIsNumbering = !firstIsSame && numbering != 0;
            const __m512i first = firstIsSame ? sameBill : firstIsNumbering ? numbered : outsideMonth;
            const __mmask8 firstMask = firstIsSame ? same : firstIsNumbering ? numbering : dated;
            const bool secondIsVat = taxed != 0;
            const __m512i second =
                secondIsVat ? vatFinding : (firstIsSame && numbering != 0 ? numbered : outsideMonth);
            const __mmask8 secondMask =
                secondIsVat ? taxed : (firstIsSame && numbering != 0 ? numbering : dated);
            const std::uint32_t keep = Spread2(firstMask) | Spread2(secondMask) << 1;
            const auto lowMask = static_cast<__mmask8>(keep);
            const auto highMask = static_cast<__mmask8>(keep >> 8);
            _mm512_storeu_si512(out + n, _mm512_maskz_compress_epi64(
                                             lowMask, _mm512_permutex2var_epi64(first, pairsLow, second)));
            n += static_cast<std::size_t>(__builtin_popcount(lowMask));
            _mm512_storeu_si512(out + n, _mm512_maskz_compress_epi64(
                                             highMask, _mm512_permutex2var_epi64(first, pairsHigh, second)));
            n += static_cast<std::size_t>(__builtin_popcount(highMask));
            continue;
        }
        const __m512i low01 = _mm512_permutex2var_epi64(sameBill, pairsLow, numbered);
        const __m512i high01 = _mm512_permutex2var_epi64(sameBill, pairsHigh, numbered);
        const __m512i low23 = _mm512_permutex2var_epi64(outsideMonth, pairsLow, vatFinding);
        const __m512i high23 = _mm512_permutex2var_epi64(outsideMonth, pairsHigh, vatFinding);
        const __m512i entries[4] = {_mm512_permutex2var_epi64(low01, firstTwo, low23),
                                    _mm512_permutex2var_epi64(low01, lastTwo, low23),
                                    _mm512_permutex2var_epi64(high01, firstTwo, high23),
                                    _mm512_permutex2var_epi64(high01, lastTwo, high23)};
        const std::uint32_t keep =
            Spread(same) | Spread(numbering) << 1 | Spread(dated) << 2 | Spread(taxed) << 3;
        for (std::size_t two = 0; two < 4; ++two) {
            const auto mask = static_cast<__mmask8>(keep >> (8 * two));
            // Compressed in a register and stored whole: compressing into
            // memory is slow on some processors. The room allows the tail.
            _mm512_storeu_si512(out + n, _mm512_maskz_compress_epi64(mask, entries[two]));
            n += static_cast<std::size_t>(__builtin_popcount(mask));
        }
    }
    return n + WriteFindingsFrom(list, k, count, in, out + n);
}

} // namespace

bool WriteFindingsWide(TEntryKind list, std::size_t count, const EntryFindings& in, std::uint64_t* out,
                       std::size_t& written)
{
    static const bool laidOut = FindingLaidOut();
    if (!WideAvailable() || !laidOut)
        return false;
    written = WriteAllWide(list, count, in, out);
    return true;
}

bool MarkSeenWide(const std::uint64_t* hashes, std::size_t count, int shift, std::uint64_t* seen,
                  std::uint64_t* later, std::size_t& kept)
{
    if (!WideAvailable())
        return false;
    kept = MarkAllWide(hashes, count, shift, seen, later);
    return true;
}

bool NumberSeriesWide(SeriesKeys& keys, std::size_t first)
{
    if (!WideAvailable())
        return false;
    NumberSeries(keys, first);
    return true;
}

bool ReadRecordsWide(const TEntryRec* entries, std::size_t count, const RecordColumns& out, BillSink& sink)
{
    if (!WideAvailable())
        return false;
    ReadAllWide(entries, count, out, sink);
    return true;
}

} // namespace vrk::bookcheck
