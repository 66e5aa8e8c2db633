#pragma once

#include "docwin/Document.h"

#include <QUndoCommand>

#include <array>
#include <vector>

namespace vrk {

// One change of a list of the document, in its history. redo() makes the
// change and undo() puts back the records exactly as the list held them;
// each tells the document's views what changed.
class EntryChange final : public QUndoCommand {
  public:
    enum class Kind { Add, Insert, Replace, Delete };

    // n: the position changed; entry: the new record (Add, Insert, Replace).
    // The record held at n is kept for Replace and Delete.
    EntryChange(Document& doc, TEntryKind list, Kind kind, std::uint16_t n, const TEntryRec& entry);

    void undo() override;
    void redo() override;

  private:
    Document& m_doc;
    TEntryKind m_list;
    Kind m_kind;
    std::uint16_t m_n;
    TEntryRec m_before{};
    TEntryRec m_entry;
    std::optional<TaxDetail> m_detailBefore; // of a deleted entry, put back with it
};

// Entries with their details appended at the end of their lists at once (an
// import), in the history. undo() takes exactly those entries away again.
class AppendChange final : public QUndoCommand {
  public:
    // Throws ListFullError when a list cannot take its entries.
    AppendChange(Document& doc, std::vector<NewEntry> entries, const QString& text);

    void undo() override;
    void redo() override;

  private:
    Document& m_doc;
    std::vector<NewEntry> m_entries;
    std::array<std::uint16_t, 2> m_countBefore{}; // each list's count before the change
};

// A change of the tax details (an entry's, the shop's, the unmatched ones), in
// the history: the whole details before and after, which are small.
class TaxChange final : public QUndoCommand {
  public:
    TaxChange(Document& doc, const QString& text, TaxDetails after, TEntryKind kind, int n);

    void undo() override;
    void redo() override;

  private:
    void Put(const TaxDetails& tax);

    Document& m_doc;
    TaxDetails m_before;
    TaxDetails m_after;
    TEntryKind m_kind;
    int m_n;
};

// A change of the page header (texts and page numbers), in the history.
class PageHeaderChange final : public QUndoCommand {
  public:
    PageHeaderChange(Document& doc, const TFileHeader& after);

    void undo() override;
    void redo() override;

  private:
    void Put(const TFileHeader& header);

    Document& m_doc;
    TFileHeader m_before;
    TFileHeader m_after;
};

// "ลบรายการรายจ่ายที่ 16": what the undo and redo commands name.
QString EntryChangeText(EntryChange::Kind kind, TEntryKind list, int n);

} // namespace vrk
