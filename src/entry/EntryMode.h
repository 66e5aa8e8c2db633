#pragma once

#include "model/Book.h"

namespace vrk {

// What the entry dialog is shown for.
enum class EntryCommand { Add = 1, Insert = 2, Edit = 3, Delete = 4 };

// The modes of the entry dialog by number: the tens digit names the list
// (1 receipts, 2 payments), the units digit the operation.
enum TEntryMode : int {
    emAddRcp = 11,
    emInsertRcp = 12,
    emEditRcp = 13,
    emDeleteRcp = 14,
    emAddPmt = 21,
    emInsertPmt = 22,
    emEditPmt = 23,
    emDeletePmt = 24,
};

// The entry dialog's mode: a list and an operation on it, or none before a
// command first shows the dialog.
class EntryMode final {
  public:
    constexpr EntryMode() = default;
    constexpr EntryMode(TEntryKind list, EntryCommand operation)
        : m_list(list), m_operation(operation), m_set(true)
    {
    }

    constexpr bool IsSet() const { return m_set; }
    constexpr TEntryKind List() const { return m_list; }
    constexpr EntryCommand Operation() const { return m_operation; }
    // The mode's number (TEntryMode), 0 when none.
    constexpr int Code() const
    {
        return m_set ? (m_list == ekRcp ? 10 : 20) + static_cast<int>(m_operation) : 0;
    }

  private:
    TEntryKind m_list = ekRcp;
    EntryCommand m_operation = EntryCommand::Add;
    bool m_set = false;
};

} // namespace vrk
