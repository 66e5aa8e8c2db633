#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>

namespace vrk {

// A position in a list of the document: entries count from 1, and 0 stands
// for none (the current entry of an empty list).
class EntryPosition final {
  public:
    constexpr EntryPosition() = default;
    constexpr explicit EntryPosition(int n) : m_n(n) {}

    // The first entry of a list of count entries, or none when it is empty.
    static constexpr EntryPosition FirstOf(int count) { return EntryPosition(count > 0 ? 1 : 0); }

    constexpr bool IsNone() const { return m_n == 0; }
    constexpr int N() const { return m_n; }
    // The position as the model's lists take it.
    constexpr std::uint16_t Index() const { return static_cast<std::uint16_t>(m_n); }
    // The nearest entry of a list of count entries (none when it is empty).
    constexpr EntryPosition ClampedTo(int count) const
    {
        return EntryPosition(count == 0 ? 0 : std::clamp(m_n, 1, count));
    }

    friend constexpr auto operator<=>(EntryPosition, EntryPosition) = default;

  private:
    int m_n = 0;
};

} // namespace vrk
