#include "docwin/DocumentChanges.h"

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
}

void EntryChange::redo()
{
    TVrkObj& book = m_doc.m_book;
    ListChange change = ListChange::Added;
    switch (m_kind) {
    case Kind::Add:
        book.Add(m_list, m_entry);
        break;
    case Kind::Insert:
        book.Insert(m_list, m_n, m_entry);
        change = ListChange::Inserted;
        break;
    case Kind::Replace:
        book.Replace(m_list, m_n, m_entry);
        change = ListChange::Replaced;
        break;
    case Kind::Delete:
        book.Delete(m_list, m_n);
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
        break;
    case Kind::Replace:
        book.ReplaceHeld(m_list, m_n, m_before);
        change = ListChange::Replaced;
        break;
    case Kind::Delete:
        book.InsertHeld(m_list, m_n, m_before);
        change = ListChange::Inserted;
        break;
    }
    emit m_doc.listChanged(m_list, change, m_n);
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
