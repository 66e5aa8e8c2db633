#include "VatSummary.h"

#include "Book.h"
#include "TaxDetails.h"
#include "TaxFigures.h"
#include "TaxReport.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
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

Currency FromSatang(std::int64_t satang)
{
    return Currency::FromRaw(static_cast<std::int64_t>(static_cast<std::uint64_t>(satang) * kRawPerSatang));
}

// The running sums of one side, in satang; unsigned so that they wrap. Base
// and Vat lie side by side, as do Vat and Contained, so that each kind of
// entry adds its pair at once.
struct SideSums {
    std::uint64_t Base = 0, Vat = 0, Contained = 0, WithoutVat = 0;

    // An entry's figures, exactly: a sale by its kind, a purchase by whether
    // it claims input credit.
    void Add(const TEntryRec& e, TEntryKind side, const TaxDetail* detail)
    {
        const EntryTaxFigures figures = EntryTaxFiguresOf(e, side, detail);
        const auto value = static_cast<std::uint64_t>(figures.Value.Raw() / kRawPerSatang);
        const auto vat = static_cast<std::uint64_t>(figures.Vat.Raw() / kRawPerSatang);
        const bool taxed =
            side == ekRcp ? SaleKindOf(e, detail) == SaleKind::Taxable : PaymentGivesInputCredit(e, detail);
        if (side == ekPmt && e.Rate <= Currency()) {
            WithoutVat += value;
        } else if (!taxed) {
            // Zero-rated and exempt sales; a purchase whose VAT is not claimed counts nowhere.
            WithoutVat += side == ekRcp ? value : 0;
        } else {
            Base += value;
            Vat += vat;
            Contained += e.VatIncluded != 0 && e.Rate > Currency() ? vat : 0;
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

    // The sums of a month and side, the slot given to the month if need be.
    SideSums& At(TaxMonth month, int side)
    {
        const std::uint32_t key =
            month.Month | static_cast<std::uint32_t>(static_cast<std::uint16_t>(month.Year)) << 8;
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
// amount ends in half a satang and at least 0.01 from one otherwise
// (|raw| < 2^50, where the product is within 2^-10 of the quotient). Nudged
// 2^-8 away from zero, a half goes away from zero and nothing else moves; then
// adding 1.5 × 2^52 rounds to the nearest whole number in the default rounding
// mode, and the whole number is the double's low bits. This needs the product
// rounded before the sums, hence -ffp-contract=off for this file. Two values at
// a time, as an entry's amount and VAT lie side by side.
using Int2 = std::int64_t __attribute__((vector_size(16)));
using Double2 = double __attribute__((vector_size(16)));

constexpr std::int64_t kFastLimit = std::int64_t{1} << 50;
constexpr double kRounder = 0x1.8p52;
constexpr std::int64_t kRounderBits = 0x4338000000000000;
constexpr std::int64_t kNudgeBits = 0x3F70000000000000; // 2^-8
constexpr std::int64_t kSignBit = INT64_MIN;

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
    const Double2 nudge = std::bit_cast<Double2>((raw & kSignBit) | kNudgeBits);
    return (value * Double2{0.01, 0.01} + nudge) + Double2{kRounder, kRounder};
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

// The VAT contained in an amount at one rate, in doubles: in satang it is
// amountRaw × numerator ÷ denominator, the fraction rateRaw ÷ (100 × (1,000,000
// + rateRaw)) in lowest terms. With |amountRaw| × numerator below 2^50 the
// product in doubles lies within 1 ÷ 4 denominator of the quotient, and a
// quotient that is no half lies at least 1 ÷ 2 denominator from one. So the
// double rounded to the nearest whole number is right when it lies more than
// 1 ÷ denominator inside the half-way points; the rare one nearer (every
// quotient on a half among them) goes the exact way. Other rates, or amounts
// beyond RawLimit, go the exact way too.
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
        if (rateRaw <= 0 || rateRaw > kFastLimit)
            return false;
        const std::int64_t whole = kRawPerSatang * (kMillion + rateRaw);
        const std::int64_t common = std::gcd(rateRaw, whole);
        const std::int64_t numerator = rateRaw / common;
        const std::int64_t denominator = whole / common;
        if (denominator >= kFastLimit)
            return false;
        m_rawLimit = kFastLimit / numerator;
        m_fraction = static_cast<double>(numerator) / static_cast<double>(denominator);
        m_inside = 0.5 - 1.0 / static_cast<double>(denominator);
        return m_rawLimit != 0;
    }

    // The contained VAT of amountRaw (|amountRaw| < RawLimit; amount the same
    // as a double) in satang, half a satang or more away from zero.
    std::int64_t Satang(std::int64_t amountRaw, double amount) const
    {
        const double exact = amount * m_fraction;
        const double rounded = exact + kRounder;
        if (std::fabs(exact - (rounded - kRounder)) >= m_inside) [[unlikely]]
            return ContainedTaxSatang(amountRaw, m_rate);
        return std::bit_cast<std::int64_t>(rounded) - kRounderBits;
    }

    std::int64_t RawLimit() const { return m_rawLimit; }

  private:
    std::int64_t m_rate = 0;
    std::int64_t m_rawLimit = 0;
    double m_fraction = 0;
    double m_inside = 0;
};

// Each Add* takes the entries from p on while they are of its kind and in its
// range, and returns the first it did not take.

// VAT apart from the amount at a rate above 0: amount and VAT to the satang.
const TEntryRec* AddSeparate(const TEntryRec* p, const TEntryRec* end, int side, MonthCache& cache)
{
    for (; p != end; ++p) {
        SideSums* sums = p->Rate.Raw() > 0 && p->VatIncluded == 0 && Within(p->Amount.Raw(), kFastLimit) &&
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
    for (; p != end; ++p) {
        const std::int64_t amountRaw = p->Amount.Raw();
        SideSums* sums = p->Rate.Raw() == rateRaw && p->VatIncluded != 0 && Within(amountRaw, rawLimit)
                             ? cache.Find(*p, side)
                             : nullptr;
        if (sums == nullptr)
            break;
        const std::int64_t satang = WholeOf(RoundedSatang(Int2{amountRaw, 0}))[0];
        const double amount = std::bit_cast<double>(amountRaw + kRounderBits) - kRounder;
        const std::int64_t contained = rate.Satang(amountRaw, amount);
        sums->Base += AsSum(satang - contained);
        AddPair(&sums->Vat, Int2{contained, contained});
    }
    return p;
}

// Rate 0 (or below), VAT apart or inside: the amount is without VAT.
const TEntryRec* AddZeroRated(const TEntryRec* p, const TEntryRec* end, int side, MonthCache& cache)
{
    for (; p != end; ++p) {
        const std::int64_t amountRaw = p->Amount.Raw();
        SideSums* sums = p->Rate.Raw() <= 0 && Within(amountRaw, kFastLimit) ? cache.Find(*p, side) : nullptr;
        if (sums == nullptr)
            break;
        sums->WithoutVat += AsSum(WholeOf(RoundedSatang(Int2{amountRaw, 0}))[0]);
    }
    return p;
}

// Entries without details into the sums: runs of one kind of entry in tight
// loops, any other entry the exact way.
void AddList(const TEntryRec* p, const TEntryRec* end, TEntryKind side, MonthCache& cache)
{
    FastContained fastContained;
    while (p != end) {
        const TEntryRec* next = p;
        const std::int64_t rate = p->Rate.Raw();
        if (rate <= 0)
            next = AddZeroRated(p, end, side, cache);
        else if (p->VatIncluded == 0)
            next = AddSeparate(p, end, side, cache);
        else if (fastContained.SetRate(rate))
            next = AddIncluded(p, end, side, cache, fastContained);
        if (next == p) {
            cache.At({p->Year, p->Month}, side).Add(*p, side, nullptr);
            ++next;
        }
        p = next;
    }
}

// A whole list: the entries with details one by one, the runs between them as above.
void AddList(const TVrkObj& doc, TEntryKind side, const TaxDetails* tax, MonthCache& cache)
{
    const int count = doc.Count(side);
    if (count == 0)
        return;
    const TEntryRec* entries = doc.Entry(side, 1); // the list is contiguous
    int from = 0;
    if (tax != nullptr) {
        const auto& details = tax->Lists[side];
        const int detailed = std::min(count, static_cast<int>(details.size()));
        for (int i = 0; i < detailed; ++i) {
            if (!details[static_cast<std::size_t>(i)])
                continue;
            AddList(entries + from, entries + i, side, cache);
            const TEntryRec& e = entries[i];
            const TaxDetail* detail = &*details[static_cast<std::size_t>(i)];
            const TaxMonth month = side == ekRcp ? TaxMonth{e.Year, e.Month} : ClaimMonthOf(e, detail);
            cache.At(month, side).Add(e, side, detail);
            from = i + 1;
        }
    }
    AddList(entries + from, entries + count, side, cache);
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
    const std::int64_t satang =
        static_cast<std::int64_t>(DivideHalfEven<__int128>(value.Raw(), kRawPerSatang));
    return FromSatang(satang);
}

Currency ContainedVat(Currency amount, Currency rate)
{
    return FromTaxSatang(ContainedTaxSatang(amount.Raw(), rate.Raw()));
}

VatSummary SummariseVat(const TVrkObj& doc, const TaxDetails* tax)
{
    MonthCache cache;
    for (TEntryKind kind : {ekRcp, ekPmt})
        AddList(doc, kind, tax, cache);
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
