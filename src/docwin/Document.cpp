#include "docwin/Document.h"

#include "docwin/DocumentChanges.h"

#include <QUndoStack>

namespace vrk {

Document::Document(QObject* parent) : QObject(parent), m_undo(new QUndoStack(this))
{
    connect(m_undo, &QUndoStack::indexChanged, this, [this] { FollowHistory(); });
    connect(m_undo, &QUndoStack::cleanChanged, this, [this] { FollowHistory(); });
}

Document::~Document()
{
    // The history goes with this object's children, after this part of it is
    // gone: it must not report its last index change to it.
    m_undo->disconnect(this);
}

QString Document::Title() const
{
    const QString file = FileName();
    return file.isEmpty() ? m_untitledName : file;
}

void Document::SetUntitledName(const QString& name)
{
    const QString before = Title();
    m_untitledName = name;
    if (Title() != before)
        emit fileNameChanged(Title());
}

void Document::Push(std::unique_ptr<QUndoCommand> change)
{
    // The stack runs redo() before it takes the command: a change refused
    // there throws out of push, and the command is dropped here unrecorded.
    m_undo->push(change.get());
    change.release();
}

void Document::Add(TEntryKind kind, const TEntryRec& entry)
{
    const auto n = static_cast<std::uint16_t>(m_book.Count(kind) + 1);
    Push(std::make_unique<EntryChange>(*this, kind, EntryChange::Kind::Add, n, entry));
}

void Document::Insert(TEntryKind kind, EntryPosition at, const TEntryRec& entry)
{
    Push(std::make_unique<EntryChange>(*this, kind, EntryChange::Kind::Insert, at.Index(), entry));
}

void Document::Replace(TEntryKind kind, EntryPosition at, const TEntryRec& entry)
{
    Push(std::make_unique<EntryChange>(*this, kind, EntryChange::Kind::Replace, at.Index(), entry));
}

void Document::Delete(TEntryKind kind, EntryPosition at)
{
    Push(std::make_unique<EntryChange>(*this, kind, EntryChange::Kind::Delete, at.Index(), TEntryRec{}));
}

void Document::ChangePageHeader(const TFileHeader& header)
{
    Push(std::make_unique<PageHeaderChange>(*this, header));
}

void Document::FollowHistory()
{
    // Every step away from the saved state counts as a new change (the
    // recovery file is written again); a step back to it is unmodified.
    const bool modified = !m_undo->isClean();
    m_book.SetModified(modified);
    if (modified != m_modifiedShown) {
        m_modifiedShown = modified;
        emit modifiedChanged(modified);
    }
}

void Document::Load(const QString& path)
{
    const QString titleBefore = Title();
    m_book.LoadFromFile(path.toStdString());
    Reloaded(titleBefore);
}

void Document::Adopt(TVrkObj book)
{
    const QString titleBefore = Title();
    m_book = std::move(book);
    Reloaded(titleBefore);
}

void Document::Reloaded(const QString& titleBefore)
{
    // A recovered document is changed from the start: no state of its
    // history is the saved one.
    const bool changed = m_book.Modified();
    m_undo->clear();
    if (changed)
        m_undo->resetClean();
    FollowHistory();
    emit reloaded();
    if (Title() != titleBefore)
        emit fileNameChanged(Title());
}

bool Document::SaveTo(const QString& path)
{
    const QString titleBefore = Title();
    if (!m_book.SaveToFile(path.toStdString()))
        return false;
    m_undo->setClean();
    FollowHistory();
    if (Title() != titleBefore)
        emit fileNameChanged(Title());
    return true;
}

} // namespace vrk
