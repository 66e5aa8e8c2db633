#pragma once

#include "model/CheckRecord.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// The receipts' series and the sort keys of their numbered bills.
namespace vrk::bookcheck {

// A numbered receipt as one number: its series (numbered from 1 as first
// seen), its number, its position; so sorting the keys sorts by series, then
// number, then position.
constexpr int kPositionBits = 16;
constexpr int kNumberBits = 27; // eight digits
constexpr int kSeriesShift = kPositionBits + kNumberBits;

// A key's series and number; sorted keys give their numbers numberBits
// bits, the fewest that hold the largest.
inline std::uint16_t SeriesOf(std::uint64_t key, int numberBits = kNumberBits)
{
    return static_cast<std::uint16_t>(key >> (kPositionBits + numberBits));
}
inline std::int32_t NumberIn(std::uint64_t key, int numberBits = kNumberBits)
{
    return static_cast<std::int32_t>((key >> kPositionBits) & ((std::uint64_t{1} << numberBits) - 1));
}
inline std::uint16_t PositionIn(std::uint64_t key)
{
    return static_cast<std::uint16_t>(key);
}

class SeriesKeys;

// Gives the keys from first on the numbers of their series, eight at once,
// or false where the processor lacks the vectors.
bool NumberSeriesWide(SeriesKeys& keys, std::size_t first);

// The receipts' numbered bills as sort keys (kSeriesShift), their series
// numbered as first seen: for one list, started once, given each numbered
// bill in list order, then finished, when the series are numbered.
class SeriesKeys final {
  public:
    SeriesKeys() = default;
    SeriesKeys(const SeriesKeys&) = delete;
    SeriesKeys& operator=(const SeriesKeys&) = delete;

    // Room for count keys, and eight more for the wide reading's stores.
    void Start(std::uint16_t count)
    {
        m_keys.resize(std::size_t{count} + 8);
        m_packed.resize(std::size_t{count} + 8);
    }
    // A numbered bill: its series (bytes, length in the top byte) and number.
    void Add(std::uint64_t packed, std::int32_t n, std::uint16_t position)
    {
        m_most = std::max(m_most, n);
        m_packed[m_numbered] = packed;
        m_keys[m_numbered++] = static_cast<std::uint64_t>(n) << kPositionBits | position;
    }
    // The number of a series, given it when new.
    std::uint32_t NumberOf(std::uint64_t packed)
    {
        const std::uint64_t hash = HashOfSeries(packed);
        std::size_t slot = SlotOf(hash);
        while (m_numbers[slot] != 0 && m_series[slot] != packed)
            slot = (slot + 1) & Mask();
        if (m_numbers[slot] == 0) [[unlikely]]
            slot = Insert(packed, slot);
        return m_numbers[slot];
    }
    // Numbers the series of the keys added since, in list order: a look in
    // the table as each is added would wait on all the reading before.
    void Finish()
    {
        if (NumberSeriesWide(*this, m_seriesDone))
            m_seriesDone = m_numbered;
        else
            NumberEach();
        m_keys.resize(m_numbered);
    }
    // The same one key at a time.
    void NumberEach()
    {
        for (; m_seriesDone < m_numbered; ++m_seriesDone)
            m_keys[m_seriesDone] |= static_cast<std::uint64_t>(NumberOf(m_packed[m_seriesDone]))
                                    << kSeriesShift;
    }

    Column<std::uint64_t>& Keys() { return m_keys; }
    std::int32_t Most() const { return m_most; }
    std::size_t Series() const { return m_count; }

    // The series by slot, for the wide reading: a series is looked for from
    // the slot of its hash (SlotOf) on, up to the first slot of number 0.
    static constexpr std::uint64_t kSeriesBytes = 0x00FFFFFFFFFFFFFFULL;
    static std::uint64_t HashOfSeries(std::uint64_t packed)
    {
        return HashOf(BillKey{packed & kSeriesBytes, static_cast<std::uint8_t>(packed >> 56)});
    }
    std::size_t SlotOf(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> 32) & Mask(); }
    std::size_t Mask() const { return m_numbers.size() - 1; }
    const std::uint64_t* SeriesAt() const { return m_series.data(); }
    const std::uint32_t* NumbersAt() const { return m_numbers.data(); }
    // Keys the wide reading adds itself, at End, with the largest number,
    // and their series at PackedEnd.
    std::uint64_t* End() { return m_keys.data() + m_numbered; }
    std::uint64_t* PackedEnd() { return m_packed.data() + m_numbered; }
    std::uint64_t* Keys(std::size_t from) { return m_keys.data() + from; }
    const std::uint64_t* Packed(std::size_t from) const { return m_packed.data() + from; }
    std::size_t Numbered() const { return m_numbered; }
    void Added(std::size_t count, std::int32_t most)
    {
        m_numbered += count;
        m_most = std::max(m_most, most);
    }

  private:
    // A new series at slot (free); the table is kept at most an eighth full
    // so that a series is nearly always found at its own slot (the wide
    // numbering looks there only before it looks on one lane at a time).
    std::size_t Insert(std::uint64_t packed, std::size_t slot)
    {
        if (8 * (m_count + 1) > m_numbers.size()) {
            Grow();
            slot = SlotOf(HashOfSeries(packed));
            while (m_numbers[slot] != 0)
                slot = (slot + 1) & Mask();
        }
        m_series[slot] = packed;
        m_numbers[slot] = static_cast<std::uint32_t>(++m_count);
        return slot;
    }
    void Grow()
    {
        std::vector<std::uint64_t> series(2 * m_series.size(), 0);
        std::vector<std::uint32_t> numbers(2 * m_numbers.size(), 0);
        series.swap(m_series);
        numbers.swap(m_numbers);
        for (std::size_t old = 0; old < numbers.size(); ++old)
            if (numbers[old] != 0) {
                const std::uint64_t packed = series[old];
                std::size_t slot = SlotOf(HashOfSeries(packed));
                while (m_numbers[slot] != 0)
                    slot = (slot + 1) & Mask();
                m_series[slot] = packed;
                m_numbers[slot] = numbers[old];
            }
    }

    static constexpr std::size_t kFirstSize = 1024;
    std::vector<std::uint64_t> m_series = std::vector<std::uint64_t>(kFirstSize, 0);  // by slot
    std::vector<std::uint32_t> m_numbers = std::vector<std::uint32_t>(kFirstSize, 0); // 0: a free slot
    std::size_t m_count = 0;
    Column<std::uint64_t> m_keys;
    Column<std::uint64_t> m_packed; // each key's series, packed
    std::size_t m_numbered = 0;
    std::int32_t m_most = 0;
    std::size_t m_seriesDone = 0; // the keys whose series are numbered
};

} // namespace vrk::bookcheck
