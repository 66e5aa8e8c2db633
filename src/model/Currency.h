#pragma once

#include <cstdint>
#include <type_traits>

namespace vrk {

// Byte-aligned, so that a value inside a packed file record can be read and
// passed by reference like any other.
#pragma pack(push, 1)

// A money value or VAT rate: a signed count of ten-thousandths. Addition wraps
// like the 64-bit integer it is stored as, so sums are exact and never undefined.
class Currency final {
  public:
    // Value-initialised (Currency()) it is zero; default-initialised it is left
    // as it is, like the integer it wraps, so records can be read in place.
    Currency() = default;
    static constexpr Currency FromRaw(std::int64_t raw)
    {
        Currency c{};
        c.m_raw = raw;
        return c;
    }
    // Whole units, e.g. FromUnits(7) is 7.0000.
    static constexpr Currency FromUnits(std::int64_t units) { return FromRaw(units * 10000); }

    constexpr std::int64_t Raw() const { return m_raw; }

    constexpr Currency operator+(Currency other) const
    {
        return FromRaw(static_cast<std::int64_t>(static_cast<std::uint64_t>(m_raw) +
                                                 static_cast<std::uint64_t>(other.m_raw)));
    }
    constexpr Currency& operator+=(Currency other) { return *this = *this + other; }
    constexpr Currency operator-() const
    {
        return FromRaw(static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(m_raw)));
    }
    constexpr bool operator==(Currency other) const { return m_raw == other.m_raw; }
    constexpr bool operator!=(Currency other) const { return m_raw != other.m_raw; }
    constexpr bool operator<(Currency other) const { return m_raw < other.m_raw; }
    constexpr bool operator>(Currency other) const { return m_raw > other.m_raw; }
    constexpr bool operator<=(Currency other) const { return m_raw <= other.m_raw; }
    constexpr bool operator>=(Currency other) const { return m_raw >= other.m_raw; }

  private:
    std::int64_t m_raw;
};

#pragma pack(pop)

static_assert(sizeof(Currency) == 8);
static_assert(alignof(Currency) == 1);
static_assert(std::is_trivial_v<Currency>);

// The size of a value in whole satang, halves to even; computed without sign
// so that the most negative value has one too.
constexpr std::uint64_t SatangMagnitude(Currency value)
{
    const std::int64_t raw = value.Raw();
    const std::uint64_t magnitude =
        raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    std::uint64_t satang = magnitude / 100;
    const std::uint64_t rest = magnitude % 100;
    if (rest > 50 || (rest == 50 && (satang & 1) != 0))
        ++satang;
    return satang;
}

} // namespace vrk
