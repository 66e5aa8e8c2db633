#include "model/EntryFilter.h"

#include "model/Cp874.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <utility>

namespace vrk {

namespace {

// Code page 874 keeps ASCII in its lower half, so folding A-Z is all that
// case-insensitive Latin needs; Thai bytes stay as they are.
struct FoldTable {
    unsigned char To[256];
    constexpr FoldTable() : To()
    {
        for (int i = 0; i < 256; ++i)
            To[i] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i - 'A' + 'a' : i);
    }
};
constexpr FoldTable kFold;

std::string Folded(std::string_view bytes)
{
    std::string folded(bytes);
    for (char& c : folded)
        c = static_cast<char>(kFold.To[static_cast<unsigned char>(c)]);
    return folded;
}

// needle is folded already and not empty.
bool ContainsFolded(std::string_view hay, std::string_view needle)
{
    if (needle.size() > hay.size())
        return false;
    const auto* h = reinterpret_cast<const unsigned char*>(hay.data());
    const auto* n = reinterpret_cast<const unsigned char*>(needle.data());
    const std::size_t starts = hay.size() - needle.size() + 1;
    auto matchesAt = [h, n, &needle](std::size_t i) {
        std::size_t j = 1;
        while (j < needle.size() && kFold.To[h[i + j]] == n[j])
            ++j;
        return j == needle.size();
    };
    if (n[0] >= 'a' && n[0] <= 'z') {
        for (std::size_t i = 0; i < starts; ++i)
            if (kFold.To[h[i]] == n[0] && matchesAt(i))
                return true;
        return false;
    }
    // Any other first byte folds only to itself (Thai needles all start so),
    // so the library's byte search finds each place the needle may start.
    for (std::size_t i = 0; i < starts;) {
        const void* at = std::memchr(h + i, n[0], starts - i);
        if (at == nullptr)
            return false;
        i = static_cast<std::size_t>(static_cast<const unsigned char*>(at) - h);
        if (matchesAt(i))
            return true;
        ++i;
    }
    return false;
}

// Sixteen bytes at once, in the compiler's portable vector form.
using Bytes16 = unsigned char __attribute__((vector_size(16)));

Bytes16 Load16(const unsigned char* p)
{
    Bytes16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class Vector> bool AnySet(Vector v)
{
    static_assert(sizeof v == 16);
    std::uint64_t half[2];
    std::memcpy(half, &v, sizeof half);
    return (half[0] | half[1]) != 0;
}

unsigned char CaseBit(unsigned char folded)
{
    return folded >= 'a' && folded <= 'z' ? 0x20 : 0;
}

std::int64_t Clamp(__int128 v)
{
    constexpr auto lo = std::numeric_limits<std::int64_t>::min();
    constexpr auto hi = std::numeric_limits<std::int64_t>::max();
    return v < lo ? lo : v > hi ? hi : static_cast<std::int64_t>(v);
}

// The least stored value (ten-thousandths) that the grid shows as `satang` or
// more: the grid rounds to the satang with halves to the even satang.
std::int64_t LeastRawShowing(std::int64_t satang)
{
    const __int128 half = static_cast<__int128>(satang) * 100 - 50;
    return Clamp((satang & 1) == 0 ? half : half + 1);
}

// The greatest stored value shown as `satang` or less.
std::int64_t GreatestRawShowing(std::int64_t satang)
{
    const __int128 half = static_cast<__int128>(satang) * 100 + 50;
    return Clamp((satang & 1) == 0 ? half : half - 1);
}

} // namespace

bool EntryCriteria::IsEmpty() const
{
    return Text.empty() && !SatangFrom && !SatangTo && !DateFrom && !DateTo;
}

EntryMatcher::EntryMatcher(const EntryCriteria& criteria)
{
    if (!criteria.Text.empty()) {
        if (IsCp874Text(criteria.Text))
            m_text = Folded(Utf8ToCp874(criteria.Text));
        else
            m_noText = true; // no entry can hold it
    }
    if (!m_text.empty()) {
        m_first = static_cast<unsigned char>(m_text[0]);
        m_firstCase = CaseBit(m_first);
        if (m_text.size() > 1) {
            m_second = static_cast<unsigned char>(m_text[1]);
            m_secondCase = CaseBit(m_second);
        }
    }
    if (criteria.SatangFrom || criteria.SatangTo) {
        m_amounts = true;
        m_column = criteria.Column;
        std::optional<std::int64_t> from = criteria.SatangFrom;
        std::optional<std::int64_t> to = criteria.SatangTo;
        if (from && to && *from > *to)
            std::swap(from, to); // a range typed backwards is the same range
        m_rawFrom = from ? LeastRawShowing(*from) : std::numeric_limits<std::int64_t>::min();
        m_rawTo = to ? GreatestRawShowing(*to) : std::numeric_limits<std::int64_t>::max();
    }
    if (criteria.DateFrom || criteria.DateTo) {
        m_dates = true;
        m_dateFrom = criteria.DateFrom
                         ? DateKey(criteria.DateFrom->Year, criteria.DateFrom->Month, criteria.DateFrom->Day)
                         : std::numeric_limits<std::int64_t>::min();
        m_dateTo = criteria.DateTo
                       ? DateKey(criteria.DateTo->Year, criteria.DateTo->Month, criteria.DateTo->Day)
                       : std::numeric_limits<std::int64_t>::max();
        if (m_dateFrom > m_dateTo)
            std::swap(m_dateFrom, m_dateTo);
    }
}

bool EntryMatcher::MatchesText(std::string_view cp874) const
{
    if (m_noText)
        return false;
    return m_text.empty() || ContainsFolded(cp874, m_text);
}

bool EntryMatcher::MayHoldText(const TEntryRec& e) const
{
    // Every place the text may start in the bill's and the description's
    // characters, and the bytes between and after them up to the
    // record's end: a byte pair there that could begin the text.
    constexpr std::size_t kFrom = offsetof(TEntryRec, Bill) + 1;
    constexpr std::size_t kChunks = 3;
    static_assert(kFrom + 16 * kChunks >= offsetof(TEntryRec, Desc) + 1 + 25);
    static_assert(kFrom + 16 * kChunks + 1 <= sizeof(TEntryRec));
    const auto* at = reinterpret_cast<const unsigned char*>(&e) + kFrom;
    const Bytes16 first = Bytes16{} + m_first;
    const Bytes16 firstCase = Bytes16{} + m_firstCase;
    const Bytes16 second = Bytes16{} + m_second;
    const Bytes16 secondCase = Bytes16{} + m_secondCase;
    auto pairs = [&](std::size_t k) {
        return ((Load16(at + 16 * k) | firstCase) == first) &
               ((Load16(at + 16 * k + 1) | secondCase) == second);
    };
    return AnySet(pairs(0) | pairs(1) | pairs(2));
}

bool EntryMatcher::MatchesValues(const TEntryRec& e) const
{
    if (m_amounts) {
        auto in = [this](Currency v) { return v.Raw() >= m_rawFrom && v.Raw() <= m_rawTo; };
        switch (m_column) {
        case AmountColumn::Amount:
            if (!in(e.Amount))
                return false;
            break;
        case AmountColumn::Vat:
            if (!in(e.Vat))
                return false;
            break;
        case AmountColumn::Total:
            if (!in(e.Total))
                return false;
            break;
        case AmountColumn::Any:
            if (!in(e.Amount) && !in(e.Vat) && !in(e.Total))
                return false;
            break;
        }
    }
    if (m_dates) {
        const std::int64_t key = DateKey(e.Year, e.Month, e.Day);
        if (key < m_dateFrom || key > m_dateTo)
            return false;
    }
    return true;
}

bool EntryMatcher::Matches(const TEntryRec& e, std::initializer_list<std::string_view> more) const
{
    if (!MatchesValues(e))
        return false;
    if (m_noText)
        return false;
    if (m_text.empty())
        return true;
    if (ContainsFolded(e.Bill.Bytes(), m_text) || ContainsFolded(e.Desc.Bytes(), m_text))
        return true;
    return std::any_of(more.begin(), more.end(),
                       [this](std::string_view t) { return ContainsFolded(t, m_text); });
}

bool EntryMatcher::Matches(const TEntryRec& e, const TaxDetail* detail) const
{
    if (detail == nullptr || m_text.empty())
        return Matches(e);
    // The side file keeps UTF-8; the search compares in the record's code page.
    return Matches(e, {Utf8ToCp874(detail->Party.Name), Utf8ToCp874(detail->Invoice)});
}

std::vector<std::uint16_t> EntryMatcher::Filter(const TVrkObj& doc, TEntryKind kind,
                                                const TaxDetails* tax) const
{
    const std::uint16_t count = doc.Count(kind);
    if (count == 0 || m_noText)
        return {};
    const TEntryRec* entries = doc.Entry(kind, 1); // the list is one block
    // Every position is written and only the matching ones are kept, so the
    // loop has no branch that depends on the data.
    std::vector<std::uint16_t> shown(count);
    std::size_t kept = 0;
    auto keep = [&](auto&& matches) {
        for (std::uint16_t i = 0; i < count; ++i) {
            shown[kept] = static_cast<std::uint16_t>(i + 1);
            kept += matches(entries[i]) ? 1 : 0;
        }
    };
    if (m_text.empty() && !m_dates && m_amounts && m_column != AmountColumn::Any) {
        // One money column: the commonest search by amount, kept to one load an entry.
        const std::size_t offset = m_column == AmountColumn::Amount ? offsetof(TEntryRec, Amount)
                                   : m_column == AmountColumn::Vat  ? offsetof(TEntryRec, Vat)
                                                                    : offsetof(TEntryRec, Total);
        const std::int64_t from = m_rawFrom;
        const std::int64_t to = m_rawTo;
        keep([offset, from, to](const TEntryRec& e) {
            std::int64_t raw;
            std::memcpy(&raw, reinterpret_cast<const char*>(&e) + offset, sizeof raw);
            return raw >= from && raw <= to;
        });
    } else if (tax != nullptr && !m_text.empty()) {
        for (std::uint16_t i = 0; i < count; ++i) {
            shown[kept] = static_cast<std::uint16_t>(i + 1);
            const TaxDetail* detail = tax->At(kind, i + 1);
            kept += (detail != nullptr || MayHoldText(entries[i])) && Matches(entries[i], detail) ? 1 : 0;
        }
    } else if (!m_text.empty()) {
        keep([this](const TEntryRec& e) { return MayHoldText(e) && Matches(e); });
    } else {
        keep([this](const TEntryRec& e) { return Matches(e); });
    }
    shown.resize(kept);
    return shown;
}

std::optional<std::int64_t> ParseSatang(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    __int128 whole = 0;
    int decimals = -1; // none seen yet
    std::int64_t cents = 0;
    bool digits = false;
    for (const char c : text) {
        if (c == ',' && decimals < 0 && digits)
            continue;
        if (c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        digits = true;
        if (decimals < 0) {
            whole = whole * 10 + (c - '0');
            if (whole > std::numeric_limits<std::int64_t>::max() / 10000)
                return std::nullopt;
        } else {
            if (++decimals > 2)
                return std::nullopt;
            cents = cents * 10 + (c - '0');
        }
    }
    if (!digits)
        return std::nullopt;
    if (decimals == 1)
        cents *= 10;
    const auto satang = static_cast<std::int64_t>(whole * 100 + cents);
    return negative ? -satang : satang;
}

std::array<Currency, 3> SumEntries(const TVrkObj& doc, TEntryKind kind,
                                   const std::vector<std::uint16_t>& positions)
{
    std::array<Currency, 3> sums{};
    for (const std::uint16_t n : positions)
        if (const TEntryRec* e = doc.Entry(kind, n)) {
            sums[0] += e->Amount;
            sums[1] += e->Vat;
            sums[2] += e->Total;
        }
    return sums;
}

TVrkObj BookOfEntries(const TVrkObj& doc, const EntryPositions& positions)
{
    TVrkObj book = doc; // the header, file name and stamp
    book.Clear();
    for (const TEntryKind kind : {ekRcp, ekPmt})
        for (const std::uint16_t n : positions[kind])
            if (const TEntryRec* e = doc.Entry(kind, n))
                book.InsertHeld(kind, static_cast<std::uint16_t>(book.Count(kind) + 1), *e);
    book.SetModified(false);
    return book;
}

} // namespace vrk
