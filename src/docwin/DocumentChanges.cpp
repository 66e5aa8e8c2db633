#include "docwin/DocumentChanges.h"

#include <algorithm>

namespace vrk {

QString EntryChangeText(EntryChange::Kind kind, TEntryKind list, int n)
{
    static const char* const kVerbs[] = {"เพิ่ม", "แทรก", "แก้ไข", "ลบ"};
    return QString::fromUtf8(kVerbs[static_cast<int>(kind)]) +
           (list == ekRcp ? QStringLiteral("รายการรายรับที่ ") : QStringLiteral("รายการรายจ่ายที่ ")) +
           QString::number(n);
}

EntryChange::EntryChange(Document& doc, TEntryKind list, Kind kind, std::uint16_t n, const TEntryRec& entry)
    : QUndoCommand(EntryChangeText(kind, list, n)), m_doc(doc), m_list(list), m_kind(kind), m_n(n),
      m_entry(entry)
{
    if (kind == Kind::Replace || kind == Kind::Delete)
        if (const TEntryRec* held = doc.m_book.Entry(list, n))
            m_before = *held;
    if (kind == Kind::Delete)
        if (const TaxDetail* detail = doc.m_tax.At(list, n))
            m_detailBefore = *detail;
}

namespace {

// The details of a list follow its entries: a new entry has none.
void InsertDetail(TaxDetails& tax, TEntryKind list, std::uint16_t n, const std::optional<TaxDetail>& detail)
{
    auto& details = tax.Lists[list];
    details.insert(details.begin() + std::min<std::size_t>(n - 1u, details.size()), detail);
}

void EraseDetail(TaxDetails& tax, TEntryKind list, std::uint16_t n)
{
    auto& details = tax.Lists[list];
    if (n >= 1 && n <= details.size())
        details.erase(details.begin() + (n - 1));
}

} // namespace

void EntryChange::redo()
{
    TVrkObj& book = m_doc.m_book;
    ListChange change = ListChange::Added;
    switch (m_kind) {
    case Kind::Add:
        book.Add(m_list, m_entry);
        InsertDetail(m_doc.m_tax, m_list, m_n, std::nullopt);
        break;
    case Kind::Insert:
        book.Insert(m_list, m_n, m_entry);
        InsertDetail(m_doc.m_tax, m_list, m_n, std::nullopt);
        change = ListChange::Inserted;
        break;
    case Kind::Replace:
        book.Replace(m_list, m_n, m_entry); // the entry keeps its details
        change = ListChange::Replaced;
        break;
    case Kind::Delete:
        book.Delete(m_list, m_n);
        EraseDetail(m_doc.m_tax, m_list, m_n);
        change = ListChange::Deleted;
        break;
    }
    emit m_doc.listChanged(m_list, change, m_n);
}

void EntryChange::undo()
{
    TVrkObj& book = m_doc.m_book;
    ListChange change = ListChange::Deleted;
    switch (m_kind) {
    case Kind::Add:
    case Kind::Insert:
        book.Delete(m_list, m_n);
        EraseDetail(m_doc.m_tax, m_list, m_n);
        break;
    case Kind::Replace:
        book.ReplaceHeld(m_list, m_n, m_before);
        change = ListChange::Replaced;
        break;
    case Kind::Delete:
        book.InsertHeld(m_list, m_n, m_before);
        InsertDetail(m_doc.m_tax, m_list, m_n, m_detailBefore);
        change = ListChange::Inserted;
        break;
    }
    emit m_doc.listChanged(m_list, change, m_n);
}

AppendChange::AppendChange(Document& doc, std::vector<NewEntry> entries, const QString& text)
    : QUndoCommand(text), m_doc(doc), m_entries(std::move(entries))
{
    std::array<std::size_t, 2> added{};
    for (const NewEntry& e : m_entries)
        ++added[e.List];
    for (TEntryKind kind : {ekRcp, ekPmt}) {
        m_countBefore[kind] = doc.m_book.Count(kind);
        if (m_countBefore[kind] + added[kind] > kMaxEntries)
            throw ListFullError();
    }
}

void AppendChange::redo()
{
    TVrkObj& book = m_doc.m_book;
    for (const NewEntry& e : m_entries) {
        book.Add(e.List, e.Entry);
        m_doc.m_tax.Lists[e.List].push_back(e.Detail);
    }
    for (TEntryKind kind : {ekRcp, ekPmt})
        if (book.Count(kind) > m_countBefore[kind])
            emit m_doc.listChanged(kind, ListChange::Appended, m_countBefore[kind] + 1);
}

void AppendChange::undo()
{
    TVrkObj& book = m_doc.m_book;
    for (TEntryKind kind : {ekRcp, ekPmt}) {
        const std::uint16_t before = m_countBefore[kind];
        if (book.Count(kind) == before)
            continue;
        for (auto n = book.Count(kind); n > before; --n)
            book.Delete(kind, n);
        m_doc.m_tax.Lists[kind].resize(before);
        emit m_doc.listChanged(kind, ListChange::Removed, before + 1);
    }
}

TaxChange::TaxChange(Document& doc, const QString& text, TaxDetails after, TEntryKind kind, int n)
    : QUndoCommand(text), m_doc(doc), m_before(doc.m_tax), m_after(std::move(after)), m_kind(kind), m_n(n)
{
}

void TaxChange::redo()
{
    Put(m_after);
}

void TaxChange::undo()
{
    Put(m_before);
}

void TaxChange::Put(const TaxDetails& tax)
{
    m_doc.m_tax = tax;
    emit m_doc.taxChanged(m_kind, m_n);
}

PageHeaderChange::PageHeaderChange(Document& doc, const TFileHeader& after)
    : QUndoCommand(QStringLiteral("กำหนดหัวกระดาษ")), m_doc(doc), m_before(doc.m_book.Header()), m_after(after)
{
}

void PageHeaderChange::redo()
{
    Put(m_after);
}

void PageHeaderChange::undo()
{
    Put(m_before);
}

void PageHeaderChange::Put(const TFileHeader& header)
{
    m_doc.m_book.RestorePageHeader(header);
    emit m_doc.headerChanged();
}

} // namespace vrk
