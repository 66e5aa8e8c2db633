#pragma once

#include "model/Book.h"

#include <QUndoCommand>

namespace vrk {

class TfrmChild;

// One change of a document window's entries, in the undo history. It is
// pushed after the change was made (a change that fails is never recorded),
// and puts back the records exactly as the list held them.
class EntryChange final : public QUndoCommand {
  public:
    enum class Kind { Add, Insert, Replace, Delete };

    // n: the position changed; before/after: the record there before and
    // after the change (the one not used is ignored); current: the list's
    // current entry before and after.
    EntryChange(TfrmChild& window, TEntryKind list, Kind kind, std::uint16_t n, const TEntryRec& before,
                const TEntryRec& after, int currentBefore, int currentAfter);

    void undo() override;
    void redo() override;

  private:
    TfrmChild& m_window;
    TEntryKind m_list;
    Kind m_kind;
    std::uint16_t m_n;
    TEntryRec m_before;
    TEntryRec m_after;
    int m_currentBefore;
    int m_currentAfter;
    bool m_made = true; // the first redo finds the change made already
};

// A change of the page header (texts and page numbers), in the undo history.
class PageHeaderChange final : public QUndoCommand {
  public:
    PageHeaderChange(TfrmChild& window, const TFileHeader& before, const TFileHeader& after);

    void undo() override;
    void redo() override;

  private:
    TfrmChild& m_window;
    TFileHeader m_before;
    TFileHeader m_after;
    bool m_made = true;
};

// "ลบรายการรายจ่ายที่ 16": what the undo and redo commands name.
QString EntryChangeText(EntryChange::Kind kind, TEntryKind list, int n);

} // namespace vrk
