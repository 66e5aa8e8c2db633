#pragma once

#include "docwin/Document.h"
#include "docwin/EntryPosition.h"
#include "model/EntryFilter.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <vector>

namespace vrk {

// Which entries of each list a document window shows: all of them, or those
// that match the filter's criteria. Rows count from 1 like entries; a row
// stands for the entry EntryAt gives, so commands keep acting on entries. An
// entry the user adds, inserts or edits while the filter is on stays shown
// until the criteria change, even when it does not match. It follows the
// document's signals before the window does (it is connected first).
class ListFilter final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListFilter)

  public:
    explicit ListFilter(const Document& doc, QObject* parent = nullptr);

    // Filters both lists by criteria; empty criteria show every entry.
    void SetCriteria(const EntryCriteria& criteria);
    const EntryCriteria& Criteria() const { return m_criteria; }
    bool IsOn() const { return m_on; }

    int RowCount(TEntryKind kind) const;
    // The entry shown in row (none outside 1..RowCount).
    EntryPosition EntryAt(TEntryKind kind, int row) const;
    // The row showing the entry, or 0 when it is not shown.
    int RowOf(TEntryKind kind, EntryPosition entry) const;
    // The entry itself when shown, else the first shown after it, else the
    // last shown before it (none when nothing is shown).
    EntryPosition NearestShown(TEntryKind kind, EntryPosition entry) const;
    // The entries shown, list by list, in list order.
    EntryPositions ShownEntries() const;
    // Every entry of the list, shown or not.
    int ListCount(TEntryKind kind) const { return m_doc.Book().Count(kind); }
    // Amount, VAT and total of the entries shown.
    std::array<Currency, 3> Totals(TEntryKind kind) const;

  signals:
    // The criteria changed (the rows of both lists with them).
    void criteriaChanged();
    // The rows of a list changed: the criteria, or the list under them.
    void shownChanged(vrk::TEntryKind kind);

  private:
    void Refilter(TEntryKind kind);
    void ListChanged(TEntryKind kind, ListChange change, int n);

    const Document& m_doc;
    EntryCriteria m_criteria;
    bool m_on = false;
    std::array<std::vector<std::uint16_t>, 2> m_shown; // entries, in list order
    std::array<std::vector<std::uint16_t>, 2> m_kept;  // changed while filtered
};

} // namespace vrk
