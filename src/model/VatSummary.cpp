#include "VatSummary.h"

#include "Book.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <numeric>

namespace vrk {
namespace {

constexpr std::int64_t kRawPerSatang = 100;

// quotient + remainder ÷ denominator (0 <= remainder < denominator) to the
// nearest integer, halves to even. Without branches: amounts round up or down
// at random, which a branch would mispredict half the time.
template <class Int> Int RoundHalfEven(Int quotient, Int remainder, Int denominator)
{
    const Int twice = remainder * 2;
    return quotient + Int((twice > denominator) | ((twice == denominator) & ((quotient & 1) != 0)));
}

// numerator ÷ denominator (denominator > 0) to the nearest integer, halves to even.
template <class Int> Int DivideHalfEven(Int numerator, Int denominator)
{
    Int quotient = numerator / denominator;
    Int remainder = numerator % denominator;
    // Floor division, so that the rest is in [0, denominator).
    const Int below = Int(remainder < 0);
    quotient -= below;
    remainder += below * denominator;
    return RoundHalfEven(quotient, remainder, denominator);
}

std::int64_t SatangOf(Currency value)
{
    // Biased to unsigned by a multiple of 100 near 2^63 (its satang even, so
    // parities agree), then halves up with the exact ones back to even: a
    // handful of instructions, as every entry takes this twice.
    constexpr std::uint64_t kBias = 92233720368547758ULL * kRawPerSatang;
    const std::int64_t raw = value.Raw();
    if (raw > INT64_MAX - kRawPerSatang) [[unlikely]]
        return static_cast<std::int64_t>(DivideHalfEven<__int128>(raw, kRawPerSatang));
    const std::uint64_t biased = static_cast<std::uint64_t>(raw) + kBias + kRawPerSatang / 2;
    std::uint64_t satang = biased / kRawPerSatang;
    const std::uint64_t rest = biased - satang * kRawPerSatang;
    satang -= static_cast<std::uint64_t>(rest == 0) & satang & 1;
    return static_cast<std::int64_t>(satang - kBias / kRawPerSatang);
}

Currency FromSatang(std::int64_t satang)
{
    return Currency::FromRaw(static_cast<std::int64_t>(static_cast<std::uint64_t>(satang) * kRawPerSatang));
}

std::int64_t ContainedSatang(std::int64_t amountRaw, std::int64_t rateRaw)
{
    // In satang: A × R ÷ (100 + R) = amountRaw × rateRaw ÷ (100 × (1,000,000 + rateRaw)).
    // 64-bit arithmetic when it is enough (every ordinary entry), 128-bit otherwise.
    constexpr std::int64_t kRateLimit = INT64_MAX / 200 - 1000000; // the rest doubled still fits
    std::int64_t product = 0;
    if (rateRaw < kRateLimit && !__builtin_mul_overflow(amountRaw, rateRaw, &product) &&
        product > INT64_MIN / 2 && product < INT64_MAX / 2)
        return DivideHalfEven<std::int64_t>(product, 100 * (1000000 + rateRaw));
    return static_cast<std::int64_t>(DivideHalfEven<__int128>(
        static_cast<__int128>(amountRaw) * rateRaw, 100 * (static_cast<__int128>(rateRaw) + 1000000)));
}

// The running sums of one side, in satang; unsigned so that they wrap. Base
// and Vat lie side by side, as do Vat and Contained, so that each kind of
// entry adds its pair at once.
struct SideSums {
    std::uint64_t Base = 0, Vat = 0, Contained = 0, WithoutVat = 0;

    // Any entry, exactly.
    void Add(const TEntryRec& e)
    {
        const std::int64_t amount = SatangOf(e.Amount);
        const std::int64_t rate = e.Rate.Raw();
        if (rate == 0) {
            WithoutVat += static_cast<std::uint64_t>(amount);
        } else if (e.VatIncluded == 0) {
            Base += static_cast<std::uint64_t>(amount);
            Vat += static_cast<std::uint64_t>(SatangOf(e.Vat));
        } else {
            // A negative rate has no VAT inside; its amount still counts as a base.
            const std::int64_t contained = rate > 0 ? ContainedSatang(amount * kRawPerSatang, rate) : 0;
            Base += static_cast<std::uint64_t>(amount - contained);
            Vat += static_cast<std::uint64_t>(contained);
            Contained += static_cast<std::uint64_t>(contained);
        }
    }

    void AddInto(SideSums& total) const
    {
        total.Base += Base;
        total.Vat += Vat;
        total.Contained += Contained;
        total.WithoutVat += WithoutVat;
    }

    VatSide Side() const
    {
        auto money = [](std::uint64_t satang) { return FromSatang(static_cast<std::int64_t>(satang)); };
        return {money(Base), money(WithoutVat), money(Vat), money(Contained)};
    }
};

// A month's sums under its key: the year's bits above the month's byte.
struct MonthSums {
    std::uint32_t Key;
    SideSums Sides[2];

    std::int16_t Year() const { return static_cast<std::int16_t>(static_cast<std::uint16_t>(Key >> 8)); }
    std::uint8_t Month() const { return static_cast<std::uint8_t>(Key); }
};

// The sums of the months met lately, kept in place: a slot per month, found
// without a search, and any 32 months in a row have slots of their own. A
// month that meets its slot taken sets the sums there aside, so a document of
// many years costs a list of partial sums, at most one per entry, not a table
// per year.
class MonthCache {
  public:
    MonthCache() { m_keys.fill(kFree); }

    // The sums of the entry's month and side, or null when its slot holds
    // another month.
    SideSums* Find(const TEntryRec& e, int side)
    {
        const std::uint32_t key = KeyOf(e);
        const std::uint32_t slot = SlotOf(key);
        return m_keys[slot] == key ? &m_sums[side][slot] : nullptr;
    }

    // The same, with the slot given to the entry's month if need be.
    SideSums& At(const TEntryRec& e, int side)
    {
        const std::uint32_t key = KeyOf(e);
        const std::uint32_t slot = SlotOf(key);
        if (m_keys[slot] != key) {
            SetAside(slot);
            m_keys[slot] = key;
            m_sums[0][slot] = {};
            m_sums[1][slot] = {};
        }
        return m_sums[side][slot];
    }

    // Every partial sum, each month's merged into one, by year then month.
    std::vector<MonthSums> Months()
    {
        for (std::size_t slot = 0; slot < kSlots; ++slot)
            SetAside(slot);
        // Years are signed: with the sign bit flipped the keys sort in date order.
        std::sort(m_aside.begin(), m_aside.end(), [](const MonthSums& a, const MonthSums& b) {
            return (a.Key ^ 0x800000u) < (b.Key ^ 0x800000u);
        });
        std::vector<MonthSums> months;
        for (const MonthSums& part : m_aside) {
            if (months.empty() || months.back().Key != part.Key) {
                months.push_back(part);
            } else {
                part.Sides[0].AddInto(months.back().Sides[0]);
                part.Sides[1].AddInto(months.back().Sides[1]);
            }
        }
        return months;
    }

  private:
    static constexpr std::size_t kSlots = 32;
    static constexpr std::uint32_t kFree = ~std::uint32_t{0}; // no key has the top byte

    // Year and month in one load: the record begins with day, month, year.
    static std::uint32_t KeyOf(const TEntryRec& e)
    {
        std::uint32_t dayMonthYear = 0;
        std::memcpy(&dayMonthYear, &e, sizeof dayMonthYear);
        return dayMonthYear >> 8;
    }

    // month + 12 × year, modulo 32 (for months below 22), in one multiply: the
    // top five bits of month × 2^27 + year × 2^35 + year × 12 × 2^27 + a little.
    static std::uint32_t SlotOf(std::uint32_t key) { return (key * 0x8600000u) >> 27; }

    void SetAside(std::size_t slot)
    {
        if (m_keys[slot] != kFree)
            m_aside.push_back({m_keys[slot], {m_sums[0][slot], m_sums[1][slot]}});
    }

    std::array<std::uint32_t, kSlots> m_keys;
    std::array<std::array<SideSums, kSlots>, 2> m_sums{}; // by side, then slot
    std::vector<MonthSums> m_aside;
};

// The ordinary entry, far from the 64-bit limits, is rounded in doubles: the
// raw value converts exactly, times 0.01 it lands exactly on a half when the
// amount ends in half a satang and well away from one otherwise (|raw| < 2^50),
// and adding 1.5 × 2^52 rounds to a whole number, halves to even, in the
// default rounding mode. The whole number is then the double's low bits. This
// needs the product rounded before the sum, hence -ffp-contract=off for this
// file. Two values at a time, as an entry's amount and VAT lie side by side.
using Int2 = std::int64_t __attribute__((vector_size(16)));
using Double2 = double __attribute__((vector_size(16)));

constexpr std::int64_t kFastLimit = std::int64_t{1} << 50;
constexpr double kRounder = 0x1.8p52;
constexpr std::int64_t kRounderBits = 0x4338000000000000;

// -limit <= raw < limit.
bool Within(std::int64_t raw, std::int64_t limit)
{
    return static_cast<std::uint64_t>(raw) + static_cast<std::uint64_t>(limit) <
           2 * static_cast<std::uint64_t>(limit);
}

// raw ÷ 100, rounded, plus 1.5 × 2^52.
Double2 RoundedSatang(Int2 raw)
{
    const Double2 value = std::bit_cast<Double2>(raw + kRounderBits) - Double2{kRounder, kRounder};
    return value * Double2{0.01, 0.01} + Double2{kRounder, kRounder};
}

Int2 WholeOf(Double2 rounded)
{
    return std::bit_cast<Int2>(rounded) - kRounderBits;
}

std::uint64_t AsSum(std::int64_t value)
{
    return static_cast<std::uint64_t>(value);
}

void AddPair(std::uint64_t* sums, Int2 values)
{
    Int2 pair;
    std::memcpy(&pair, sums, sizeof pair);
    pair += values;
    std::memcpy(sums, &pair, sizeof pair);
}

// The VAT contained in a whole number of satang at one rate, in doubles: the
// fraction rate ÷ (1,000,000 + rate) in lowest terms has an odd divisor d for
// every usual rate, so no exact quotient ends in a half, each lies at least
// 1 ÷ 2d from one, and with amount × numerator below 2^50 the product's error
// stays under 1 ÷ 4d. Other rates, or amounts beyond RawLimit, go the exact way.
class FastContained {
  public:
    // False when this rate has no fast way.
    bool SetRate(std::int64_t rateRaw)
    {
        if (rateRaw == m_rate)
            return m_rawLimit != 0;
        m_rate = rateRaw;
        m_rawLimit = 0;
        constexpr std::int64_t kMillion = 1000000;
        if (rateRaw <= 0 || rateRaw > INT64_MAX - kMillion)
            return false;
        const std::int64_t common = std::gcd(rateRaw, kMillion);
        const std::int64_t numerator = rateRaw / common;
        const std::int64_t divisor = (kMillion + rateRaw) / common;
        // An amount under satangLimit × 100 ten-thousandths rounds to at most
        // satangLimit satang, and satangLimit × numerator < 2^50.
        const std::int64_t satangLimit = kFastLimit / numerator - 1;
        if ((divisor & 1) == 0 || satangLimit < 1)
            return false;
        m_fraction = static_cast<double>(numerator) / static_cast<double>(divisor);
        m_rawLimit = std::min(kFastLimit, satangLimit * kRawPerSatang);
        return true;
    }

    std::int64_t RawLimit() const { return m_rawLimit; }
    double Fraction() const { return m_fraction; }

  private:
    std::int64_t m_rate = 0;
    std::int64_t m_rawLimit = 0;
    double m_fraction = 0;
};

// Each Add* takes the entries from p on while they are of its kind and in its
// range, and returns the first it did not take.

// VAT apart from the amount (at any rate but 0): amount and VAT as printed.
const TEntryRec* AddSeparate(const TEntryRec* p, const TEntryRec* end, int side, MonthCache& cache)
{
    for (; p != end; ++p) {
        SideSums* sums = p->Rate.Raw() != 0 && p->VatIncluded == 0 && Within(p->Amount.Raw(), kFastLimit) &&
                                 Within(p->Vat.Raw(), kFastLimit)
                             ? cache.Find(*p, side)
                             : nullptr;
        if (sums == nullptr)
            break;
        Int2 raw; // the amount, then the VAT
        std::memcpy(&raw, &p->Amount, sizeof raw);
        AddPair(&sums->Base, WholeOf(RoundedSatang(raw)));
    }
    return p;
}

// VAT inside the amount at one rate above 0.
const TEntryRec* AddIncluded(const TEntryRec* p, const TEntryRec* end, int side, MonthCache& cache,
                             const FastContained& rate)
{
    const std::int64_t rateRaw = p->Rate.Raw();
    const std::int64_t rawLimit = rate.RawLimit();
    const double fraction = rate.Fraction();
    for (; p != end; ++p) {
        const std::int64_t amountRaw = p->Amount.Raw();
        SideSums* sums = p->Rate.Raw() == rateRaw && p->VatIncluded != 0 && Within(amountRaw, rawLimit)
                             ? cache.Find(*p, side)
                             : nullptr;
        if (sums == nullptr)
            break;
        const Double2 rounded = RoundedSatang(Int2{amountRaw, 0});
        const double amount = rounded[0] - kRounder;
        const std::int64_t satang = WholeOf(rounded)[0];
        const std::int64_t contained = WholeOf(Double2{amount * fraction + kRounder, 0})[0];
        sums->Base += AsSum(satang - contained);
        AddPair(&sums->Vat, Int2{contained, contained});
    }
    return p;
}

// Rate 0, VAT apart or inside: the amount is without VAT.
const TEntryRec* AddZeroRated(const TEntryRec* p, const TEntryRec* end, int side, MonthCache& cache)
{
    for (; p != end; ++p) {
        const std::int64_t amountRaw = p->Amount.Raw();
        SideSums* sums = p->Rate.Raw() == 0 && Within(amountRaw, kFastLimit) ? cache.Find(*p, side) : nullptr;
        if (sums == nullptr)
            break;
        sums->WithoutVat += AsSum(WholeOf(RoundedSatang(Int2{amountRaw, 0}))[0]);
    }
    return p;
}

// One list into the sums: runs of one kind of entry in tight loops, any other
// entry the exact way.
void AddList(const TEntryRec* p, const TEntryRec* end, int side, MonthCache& cache)
{
    FastContained fastContained;
    while (p != end) {
        const TEntryRec* next = p;
        const std::int64_t rate = p->Rate.Raw();
        if (rate == 0)
            next = AddZeroRated(p, end, side, cache);
        else if (p->VatIncluded == 0)
            next = AddSeparate(p, end, side, cache);
        else if (fastContained.SetRate(rate))
            next = AddIncluded(p, end, side, cache, fastContained);
        if (next == p) {
            cache.At(*p, side).Add(*p);
            ++next;
        }
        p = next;
    }
}

void AddInto(VatSide& total, const VatSide& side)
{
    total.Base += side.Base;
    total.WithoutVat += side.WithoutVat;
    total.Vat += side.Vat;
    total.Contained += side.Contained;
}

} // namespace

Currency PrintedSatang(Currency value)
{
    return FromSatang(SatangOf(value));
}

Currency ContainedVat(Currency amount, Currency rate)
{
    return FromSatang(ContainedSatang(amount.Raw(), rate.Raw()));
}

VatSummary SummariseVat(const TVrkObj& doc)
{
    MonthCache cache;
    for (TEntryKind kind : {ekRcp, ekPmt}) {
        const int count = doc.Count(kind);
        if (count == 0)
            continue;
        const TEntryRec* entries = doc.Entry(kind, 1); // the list is contiguous
        AddList(entries, entries + count, kind, cache);
    }
    VatSummary summary;
    const std::vector<MonthSums> sums = cache.Months();
    summary.Months.reserve(sums.size());
    for (const MonthSums& s : sums) {
        VatMonth& m = summary.Months.emplace_back();
        m.Year = s.Year();
        m.Month = s.Month();
        m.Sales = s.Sides[ekRcp].Side();
        m.Purchases = s.Sides[ekPmt].Side();
        const __int128 net = static_cast<__int128>(m.Sales.Vat.Raw()) - m.Purchases.Vat.Raw();
        m.ToPay = Currency::FromRaw(static_cast<std::int64_t>(net > 0 ? net : 0));
        m.Excess = Currency::FromRaw(static_cast<std::int64_t>(net < 0 ? -net : 0));

        AddInto(summary.Total.Sales, m.Sales);
        AddInto(summary.Total.Purchases, m.Purchases);
        summary.Total.ToPay += m.ToPay;
        summary.Total.Excess += m.Excess;
    }
    return summary;
}

} // namespace vrk
