#include "docwin/ListFilter.h"

#include <algorithm>
#include <iterator>

namespace vrk {

ListFilter::ListFilter(const Document& doc, QObject* parent) : QObject(parent), m_doc(doc)
{
    connect(&doc, &Document::listChanged, this,
            [this](TEntryKind kind, ListChange change, int n) { ListChanged(kind, change, n); });
    // A party's name or an invoice number edited may now match, or no longer.
    connect(&doc, &Document::taxChanged, this, [this](TEntryKind kind, int) {
        if (m_on)
            Refilter(kind);
    });
    connect(&doc, &Document::reloaded, this, [this] {
        for (TEntryKind kind : {ekRcp, ekPmt}) {
            m_kept[kind].clear();
            Refilter(kind);
        }
    });
}

void ListFilter::SetCriteria(const EntryCriteria& criteria)
{
    m_criteria = criteria;
    m_on = !criteria.IsEmpty();
    for (TEntryKind kind : {ekRcp, ekPmt}) {
        m_kept[kind].clear();
        Refilter(kind);
    }
    emit criteriaChanged();
}

void ListFilter::Refilter(TEntryKind kind)
{
    std::vector<std::uint16_t>& shown = m_shown[kind];
    if (!m_on) {
        shown.clear();
    } else {
        shown = EntryMatcher(m_criteria).Filter(m_doc.Book(), kind, &m_doc.Tax());
        if (!m_kept[kind].empty()) {
            std::vector<std::uint16_t> merged;
            merged.reserve(shown.size() + m_kept[kind].size());
            std::set_union(shown.begin(), shown.end(), m_kept[kind].begin(), m_kept[kind].end(),
                           std::back_inserter(merged));
            shown = std::move(merged);
        }
    }
    emit shownChanged(kind);
}

void ListFilter::ListChanged(TEntryKind kind, ListChange change, int n)
{
    if (!m_on)
        return;
    std::vector<std::uint16_t>& kept = m_kept[kind];
    const auto at = static_cast<std::uint16_t>(n);
    // The kept entries move with the list.
    switch (change) {
    case ListChange::Inserted:
        for (std::uint16_t& k : kept)
            k = static_cast<std::uint16_t>(k >= at ? k + 1 : k);
        kept.insert(std::lower_bound(kept.begin(), kept.end(), at), at);
        break;
    case ListChange::Added:
    case ListChange::Replaced:
        if (!std::binary_search(kept.begin(), kept.end(), at))
            kept.insert(std::lower_bound(kept.begin(), kept.end(), at), at);
        break;
    case ListChange::Deleted:
        kept.erase(std::remove(kept.begin(), kept.end(), at), kept.end());
        for (std::uint16_t& k : kept)
            k = static_cast<std::uint16_t>(k > at ? k - 1 : k);
        break;
    case ListChange::Appended:
        break; // imported entries show when they match
    case ListChange::Removed:
        kept.erase(std::lower_bound(kept.begin(), kept.end(), at), kept.end());
        break;
    }
    Refilter(kind);
}

int ListFilter::RowCount(TEntryKind kind) const
{
    return m_on ? static_cast<int>(m_shown[kind].size()) : m_doc.Book().Count(kind);
}

EntryPositions ListFilter::ShownEntries() const
{
    EntryPositions shown;
    for (const TEntryKind kind : {ekRcp, ekPmt}) {
        const int rows = RowCount(kind);
        shown[kind].reserve(static_cast<std::size_t>(rows));
        for (int row = 1; row <= rows; ++row)
            shown[kind].push_back(static_cast<std::uint16_t>(EntryAt(kind, row).N()));
    }
    return shown;
}

EntryPosition ListFilter::EntryAt(TEntryKind kind, int row) const
{
    if (row < 1 || row > RowCount(kind))
        return EntryPosition();
    return EntryPosition(m_on ? m_shown[kind][static_cast<std::size_t>(row - 1)] : row);
}

int ListFilter::RowOf(TEntryKind kind, EntryPosition entry) const
{
    if (entry.IsNone())
        return 0;
    if (!m_on)
        return entry.N() <= m_doc.Book().Count(kind) ? entry.N() : 0;
    const std::vector<std::uint16_t>& shown = m_shown[kind];
    const auto it = std::lower_bound(shown.begin(), shown.end(), entry.Index());
    return it != shown.end() && *it == entry.Index() ? static_cast<int>(it - shown.begin()) + 1 : 0;
}

EntryPosition ListFilter::NearestShown(TEntryKind kind, EntryPosition entry) const
{
    if (!m_on)
        return entry.ClampedTo(m_doc.Book().Count(kind));
    const std::vector<std::uint16_t>& shown = m_shown[kind];
    if (shown.empty())
        return EntryPosition();
    const auto it = std::lower_bound(shown.begin(), shown.end(), entry.Index());
    return EntryPosition(it != shown.end() ? *it : shown.back());
}

std::array<Currency, 3> ListFilter::Totals(TEntryKind kind) const
{
    if (m_on)
        return SumEntries(m_doc.Book(), kind, m_shown[kind]);
    const std::array<Currency, 6> all = m_doc.Book().CalcTotals();
    const std::size_t first = kind == ekRcp ? 0 : 3;
    return {all[first], all[first + 1], all[first + 2]};
}

} // namespace vrk
