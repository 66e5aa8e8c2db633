#include "VatSummary.h"

#include "VrkObj.h"

#include <algorithm>
#include <array>
#include <memory>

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

// The VAT contained in a whole number of satang at one rate: amount × rate ÷
// (1,000,000 + rate), rate in ten-thousandths. The quotient is estimated in
// floating point and corrected in integers, so it is exact without a hardware
// division per entry; products beyond 2^61 take 128-bit arithmetic.
class ContainedAtRate {
  public:
    std::int64_t Of(std::int64_t amountSatang, std::int64_t rateRaw)
    {
        if (rateRaw != m_rate) {
            m_rate = rateRaw;
            m_divisor = 1000000 + rateRaw;
            m_inverse = 1.0 / static_cast<double>(m_divisor);
        }
        constexpr std::int64_t kLimit = std::int64_t{1} << 61;
        std::int64_t product = 0;
        if (rateRaw >= kLimit || __builtin_mul_overflow(amountSatang, rateRaw, &product) ||
            product >= kLimit || product <= -kLimit)
            return ContainedSatang(amountSatang * kRawPerSatang, rateRaw);
        // The estimate is off by at most one either way.
        std::int64_t quotient = static_cast<std::int64_t>(static_cast<double>(product) * m_inverse);
        std::int64_t remainder = product - quotient * m_divisor;
        const std::int64_t below = remainder < 0;
        quotient -= below;
        remainder += below * m_divisor;
        const std::int64_t above = remainder >= m_divisor;
        quotient += above;
        remainder -= above * m_divisor;
        return RoundHalfEven(quotient, remainder, m_divisor);
    }

  private:
    std::int64_t m_rate = 0;
    std::int64_t m_divisor = 1000000;
    double m_inverse = 1e-6;
};

// The running sums of one side, in satang; unsigned so that they wrap.
struct SideSums {
    std::uint64_t Base = 0, WithoutVat = 0, Vat = 0, Contained = 0;

    void Add(const TEntryRec& e, ContainedAtRate& containedAtRate)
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
            const std::int64_t contained = rate > 0 ? containedAtRate.Of(amount, rate) : 0;
            Base += static_cast<std::uint64_t>(amount - contained);
            Vat += static_cast<std::uint64_t>(contained);
            Contained += static_cast<std::uint64_t>(contained);
        }
    }

    VatSide Side() const
    {
        auto money = [](std::uint64_t satang) { return FromSatang(static_cast<std::int64_t>(satang)); };
        return {money(Base), money(WithoutVat), money(Vat), money(Contained)};
    }
};

struct MonthSums {
    std::int16_t Year;
    std::uint8_t Month;
    SideSums Sides[2];
};

// Finds a month's sums in O(1): one table of 256 months per year seen.
class MonthIndex {
  public:
    MonthSums& At(std::int16_t year, std::uint8_t month)
    {
        if (m_last == nullptr || m_last->Year != year)
            m_last = &YearTable(year);
        std::int32_t& slot = m_last->Slots[month];
        if (slot < 0) {
            slot = static_cast<std::int32_t>(m_months.size());
            m_months.push_back(MonthSums{year, month, {}});
        }
        return m_months[static_cast<std::size_t>(slot)];
    }

    std::vector<MonthSums>& Months() { return m_months; }

  private:
    struct Year {
        std::int16_t Year;
        std::array<std::int32_t, 256> Slots;
    };

    Year& YearTable(std::int16_t year)
    {
        for (const auto& y : m_years)
            if (y->Year == year)
                return *y;
        Year& y = *m_years.emplace_back(std::make_unique<Year>());
        y.Year = year;
        y.Slots.fill(-1);
        return y;
    }

    std::vector<std::unique_ptr<Year>> m_years;
    std::vector<MonthSums> m_months;
    Year* m_last = nullptr;
};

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
    MonthIndex index;
    for (TEntryKind kind : {ekRcp, ekPmt}) {
        const int count = doc.Count(kind);
        if (count == 0)
            continue;
        ContainedAtRate containedAtRate;
        const TEntryRec* entries = doc.Entry(kind, 1); // the list is contiguous
        for (int i = 0; i < count; ++i) {
            const TEntryRec& e = entries[i];
            index.At(e.Year, e.Month).Sides[kind].Add(e, containedAtRate);
        }
    }

    std::vector<MonthSums>& sums = index.Months();
    std::sort(sums.begin(), sums.end(), [](const MonthSums& a, const MonthSums& b) {
        return a.Year != b.Year ? a.Year < b.Year : a.Month < b.Month;
    });

    VatSummary summary;
    summary.Months.reserve(sums.size());
    for (const MonthSums& s : sums) {
        VatMonth& m = summary.Months.emplace_back();
        m.Year = s.Year;
        m.Month = s.Month;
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
