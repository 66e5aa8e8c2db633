#pragma once

#include "docwin/EntryPosition.h"
#include "model/Book.h"
#include "model/TaxDetails.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QUndoCommand;
class QUndoStack;

namespace vrk {

// How a list of the document changed, at one position.
enum class ListChange {
    Added,    // at the end
    Inserted, // before the entry that was at the position
    Replaced, // the entry at the position
    Deleted,  // the entry at the position; the ones after it move up
    Appended, // the entries from the position to the end, added at once (an import)
    Removed,  // the entries from the position to the end, taken away at once
};

// An entry with its tax details, as an import brings it.
struct NewEntry {
    TEntryKind List = ekRcp;
    TEntryRec Entry{};
    std::optional<TaxDetail> Detail;
};

// One open document: its entries and header, its undo history, its file name
// and the stamp of its file. Every change is a command in the history that
// makes the change when it is done or redone, and the document says what
// changed; windows, totals and recovery follow those signals. Nothing else
// changes the entries.
class Document final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Document)

  public:
    explicit Document(QObject* parent = nullptr);
    ~Document() override;

    const TVrkObj& Book() const { return m_book; }
    // The history: the document is unmodified exactly at its clean state (as
    // read or last saved; a recovered document has none).
    QUndoStack* UndoStack() const { return m_undo; }
    bool Modified() const { return m_book.Modified(); }
    // The document's file; empty until it is saved.
    QString FileName() const { return QString::fromStdString(m_book.FileName()); }
    // What its window is called: the file, or the name a new document was given.
    QString Title() const;
    void SetUntitledName(const QString& name);

    // The changes a user makes, each entered in the history. A change the
    // document refuses (a full list, a position outside the list) throws, and
    // nothing is changed or recorded.
    void Add(TEntryKind kind, const TEntryRec& entry);
    void Insert(TEntryKind kind, EntryPosition at, const TEntryRec& entry);
    void Replace(TEntryKind kind, EntryPosition at, const TEntryRec& entry);
    void Delete(TEntryKind kind, EntryPosition at);
    // Appends the entries at the end of their lists, in order, as one change
    // named text (an import). Entries that would overflow a list throw
    // ListFullError, and nothing is changed.
    void Append(const std::vector<NewEntry>& entries, const QString& text);
    // The page-header texts and page-number choice of header; confirming
    // counts as a change even when nothing differs.
    void ChangePageHeader(const TFileHeader& header);

    // The tax details kept beside the entries (a side file of the document):
    // they move with their entries through every change, undo and redo.
    const TaxDetails& Tax() const { return m_tax; }
    // Gives entry at of the list these details (none: removes them).
    void SetTaxDetail(TEntryKind kind, EntryPosition at, const std::optional<TaxDetail>& detail);
    // The shop profile (none: removed).
    void SetShop(const std::optional<ShopProfile>& shop);
    // An unmatched detail goes to entry at of its list (which has none), or is discarded.
    void AttachOrphan(int index, EntryPosition at);
    void DiscardOrphan(int index);
    // What reading the side file left out or could not match, in Thai; empty
    // when it went well. Set by Load.
    const QStringList& TaxProblems() const { return m_taxProblems; }
    // The details as a side file's text, for a recovery file.
    std::string TaxText() const;

    // Reads the file as the whole document, with an empty history. Throws
    // IoError; the document is then as it was.
    void Load(const QString& path);
    // Takes book as the whole document, with an empty history; a changed book
    // (a recovered one) stays changed, with no saved state to go back to.
    void Adopt(TVrkObj book);
    // The same with the tax details of a side file's text (a recovery file's).
    void Adopt(TVrkObj book, std::string_view taxText);
    // Writes the document into path and names it after it; false (after a
    // beep) when the volume lacks the space. Throws IoError.
    bool SaveTo(const QString& path);

  signals:
    // A list changed at position n (1-based), by a change, its undo or its redo.
    void listChanged(vrk::TEntryKind kind, vrk::ListChange change, int n);
    // The page-header texts or the page-number choice changed.
    void headerChanged();
    // The whole document was replaced (read or adopted).
    void reloaded();
    // The document became changed, or unchanged (saved, or back at its saved state).
    void modifiedChanged(bool modified);
    // The file name, and with it the title, changed.
    void fileNameChanged(const QString& title);
    // The tax details changed: of entry n of the list (n 0: the shop or the
    // unmatched details), by a change, its undo or its redo.
    void taxChanged(vrk::TEntryKind kind, int n);

  private:
    friend class EntryChange;
    friend class AppendChange;
    friend class PageHeaderChange;
    friend class TaxChange;

    void Push(std::unique_ptr<QUndoCommand> change);
    void FollowHistory();
    void Reloaded(const QString& titleBefore);

    TVrkObj m_book;
    TaxDetails m_tax;
    QStringList m_taxProblems;
    bool m_keepTaxBackup = false; // the side file read had bad parts: kept as .bak at the next save
    QUndoStack* m_undo = nullptr;
    QString m_untitledName;
    bool m_modifiedShown = false;
};

} // namespace vrk
