#include "model/CheckRecord.h"

#include "model/CheckSeries.h"

#include "model/Vat.h"

namespace vrk::bookcheck {

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

BillKey KeyOf(std::string_view bytes)
{
    BillKey key;
    std::memcpy(&key.Bytes, bytes.data(), sizeof key.Bytes);
    key.Length = static_cast<std::uint8_t>(bytes.size());
    if (key.Length < 8)
        key.Bytes &= (std::uint64_t{1} << (8 * key.Length)) - 1;
    return key;
}

BillKey TrimmedKeyOf(const TEntryRec& e)
{
    const std::string_view bill = Trimmed(e.Bill.Bytes());
    return bill.empty() ? BillKey{} : KeyOf(bill);
}

std::optional<Numbered> NumberOf(const TEntryRec& e)
{
    return NumberOf(BillKeyOf(e));
}

namespace {

// Whether a VAT-separate entry's VAT, whose distance from the exact amount ×
// rate is neither well inside nor well beyond the limit, is more than half a
// satang (50 ten-thousandths) from the VAT the entry dialog works out.
[[gnu::noinline, gnu::cold]] bool VatOffRateNearLimit(const TEntryRec& e, __int128 exact)
{
    const __int128 limit = static_cast<__int128>(1) << 64;
    if (exact > -limit && exact < limit) {
        // The dialog's long double arithmetic errs by less than five
        // millionths of a ten-thousandth here, so it rounds as the exact
        // quotient does unless that lies within ten millionths of a half.
        constexpr std::int64_t kMillion = 1000000;
        std::int64_t quotient = static_cast<std::int64_t>(exact / kMillion);
        std::int64_t rest = static_cast<std::int64_t>(exact % kMillion);
        if (rest < 0) {
            rest += kMillion;
            --quotient;
        }
        if (rest < kMillion / 2 - 10 || rest > kMillion / 2 + 10) {
            const __int128 apart = static_cast<__int128>(e.Vat.Raw()) - (quotient + (rest > kMillion / 2));
            return apart > 50 || apart < -50;
        }
    }
    const std::optional<Currency> expected = ExclusiveVat(e.Amount, e.Rate);
    if (!expected)
        return true;
    const __int128 apart =
        static_cast<__int128>(e.Vat.Raw()) - expected->Raw(); // no overflow at the extremes
    return apart > 50 || apart < -50;
}

} // namespace

std::uint8_t VatFinding(const TEntryRec& e)
{
    // The exact product first: the dialog's rounding lies within one
    // ten-thousandth of it, so a VAT well inside the limit (49) needs no more;
    // and where amount × rate fits in 64 bits its arithmetic is exact to within
    // a hundredth, so a VAT well beyond it (51) needs no more either.
    const bool included = e.VatIncluded != 0;
    const std::uint8_t withVat = e.Vat.Raw() != 0 ? kIncludedWithVat : 0;
    std::int64_t exact = 0;
    std::int64_t scaled = 0;
    std::int64_t off = 0;
    // Each test made, with no branch between them.
    const bool wide = (static_cast<int>(__builtin_mul_overflow(e.Amount.Raw(), e.Rate.Raw(), &exact)) |
                       static_cast<int>(__builtin_mul_overflow(e.Vat.Raw(), std::int64_t{1000000}, &scaled)) |
                       static_cast<int>(__builtin_sub_overflow(scaled, exact, &off))) != 0;
    if (wide) [[unlikely]] {
        const __int128 exactWide = static_cast<__int128>(e.Amount.Raw()) * e.Rate.Raw();
        const __int128 offWide = static_cast<__int128>(e.Vat.Raw()) * 1000000 - exactWide;
        const __int128 limit = static_cast<__int128>(1) << 64;
        if (included)
            return withVat;
        if (offWide > -49 * 1000000 && offWide < 49 * 1000000)
            return 0;
        if (exactWide > -limit && exactWide < limit && (offWide >= 51 * 1000000 || offWide <= -51 * 1000000))
            return kVatNotRate;
        return VatOffRateNearLimit(e, exactWide) ? kVatNotRate : 0;
    }
    // Here amount × rate fits in 64 bits.
    const std::uint64_t distance =
        off < 0 ? 0 - static_cast<std::uint64_t>(off) : static_cast<std::uint64_t>(off);
    const bool beyond = distance >= 51 * 1000000;
    // One test for 49 <= distance < 51, as a chain of tests would branch on
    // the answer.
    const bool near = distance - 49 * 1000000 < 2 * 1000000;
    if (near & !included) [[unlikely]]
        return VatOffRateNearLimit(e, exact) ? kVatNotRate : 0;
    const std::uint8_t separate = beyond ? kVatNotRate : 0;
    return included ? withVat : separate;
}

void ReadRecord(const TEntryRec& e, const RecordColumns& out, std::size_t k)
{
    const BillKey key = BillKeyOf(e);
    out.Bill[k] = key.Bytes;
    out.Length[k] = key.Length;
    out.Date[k] = DateOf(e);
    out.Vat[k] = VatFinding(e);
}

void SendBill(BillKey bill, std::uint16_t position, BillSink& sink)
{
    if (sink.Numbered != nullptr)
        if (const std::optional<Numbered> n = NumberOf(bill)) {
            sink.Numbered->Add(n->Series.Bytes | static_cast<std::uint64_t>(n->Series.Length) << 56,
                               n->Number, position);
            return;
        }
    // Bills left empty are no duplicates.
    sink.Hashes[sink.Hashed] = (HashOf(bill) & kHashKept) | position;
    sink.Hashed += bill.Length != 0;
}

std::size_t MarkSeen(const std::uint64_t* hashes, std::size_t count, int shift, std::uint64_t* seen,
                     std::uint64_t* later)
{
    std::size_t kept = 0;
    if (MarkSeenWide(hashes, count, shift, seen, later, kept))
        return kept;
    for (std::size_t k = 0; k < count; ++k)
        MarkOne(hashes[k], shift, seen, later, kept);
    return kept;
}

void ReadRecords(const TEntryRec* entries, std::size_t count, const RecordColumns& out, BillSink& sink)
{
    if (ReadRecordsWide(entries, count, out, sink))
        return;
    std::uint32_t differ = 0;
    for (std::size_t k = 0; k < count; ++k) {
        ReadRecord(entries[k], out, k);
        SendBill(BillKey{out.Bill[k], out.Length[k]}, static_cast<std::uint16_t>(k + 1), sink);
        differ |= out.Date[k] ^ out.Date[0];
    }
    sink.OneDate = differ == 0;
}

} // namespace vrk::bookcheck
