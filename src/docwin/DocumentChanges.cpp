#include "docwin/DocumentChanges.h"

#include "docwin/DocumentWindow.h"

namespace vrk {

QString EntryChangeText(EntryChange::Kind kind, TEntryKind list, int n)
{
    static const char* const kVerbs[] = {"เพิ่ม", "แทรก", "แก้ไข", "ลบ"};
    return QString::fromUtf8(kVerbs[static_cast<int>(kind)]) +
           (list == ekRcp ? QStringLiteral("รายการรายรับที่ ") : QStringLiteral("รายการรายจ่ายที่ ")) +
           QString::number(n);
}

EntryChange::EntryChange(TfrmChild& window, TEntryKind list, Kind kind, std::uint16_t n,
                         const TEntryRec& before, const TEntryRec& after, int currentBefore, int currentAfter)
    : QUndoCommand(EntryChangeText(kind, list, n)), m_window(window), m_list(list), m_kind(kind), m_n(n),
      m_before(before), m_after(after), m_currentBefore(currentBefore), m_currentAfter(currentAfter)
{
}

void EntryChange::redo()
{
    if (m_made) {
        m_made = false;
        return;
    }
    TVrkObj& doc = m_window.Doc;
    switch (m_kind) {
    case Kind::Add:
    case Kind::Insert:
        doc.InsertHeld(m_list, m_n, m_after);
        break;
    case Kind::Replace:
        doc.ReplaceHeld(m_list, m_n, m_after);
        break;
    case Kind::Delete:
        doc.Delete(m_list, m_n);
        break;
    }
    m_window.ShowListAt(m_list, m_currentAfter);
}

void EntryChange::undo()
{
    TVrkObj& doc = m_window.Doc;
    switch (m_kind) {
    case Kind::Add:
    case Kind::Insert:
        doc.Delete(m_list, m_n);
        break;
    case Kind::Replace:
        doc.ReplaceHeld(m_list, m_n, m_before);
        break;
    case Kind::Delete:
        doc.InsertHeld(m_list, m_n, m_before);
        break;
    }
    m_window.ShowListAt(m_list, m_currentBefore);
}

PageHeaderChange::PageHeaderChange(TfrmChild& window, const TFileHeader& before, const TFileHeader& after)
    : QUndoCommand(QStringLiteral("กำหนดหัวกระดาษ")), m_window(window), m_before(before), m_after(after)
{
}

void PageHeaderChange::redo()
{
    if (m_made) {
        m_made = false;
        return;
    }
    m_window.Doc.RestorePageHeader(m_after);
}

void PageHeaderChange::undo()
{
    m_window.Doc.RestorePageHeader(m_before);
}

} // namespace vrk
