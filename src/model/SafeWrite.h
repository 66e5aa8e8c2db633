#pragma once

#include "SaveFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vrk {

// The one way the program writes a file, shaped like Qt's QSaveFile: open,
// write in pieces (or hand a descriptor to a writer), then commit or cancel.
// Until Commit returns, the target is as it was; a failure or a kill leaves
// the older file whole and nothing of ours behind (or, after a kill, only what
// the next write to that folder removes). A new file gets 0666 minus the
// umask; a replaced file keeps its mode, owner and group.
// Every failure throws IoError naming shownPath.
class SafeWrite final {
  public:
    // Plans the write (beside and renamed, or in place with a kept copy),
    // removes what a killed write left in the folder, and opens it.
    // expectedSize, when known, is checked against the free space before
    // anything is written. A new file is made with newFileMode minus the umask.
    SafeWrite(const std::string& path, const std::string& shownPath, std::int64_t expectedSize = -1,
              unsigned newFileMode = 0666);
    // Opens a write already planned (and its folder's leftovers removed) by the caller.
    SafeWrite(const SavePlan& plan, const std::string& shownPath);
    // Cancels an uncommitted write.
    ~SafeWrite();
    SafeWrite(const SafeWrite&) = delete;
    SafeWrite& operator=(const SafeWrite&) = delete;

    void Write(const void* data, std::size_t size);
    void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }
    // A descriptor open for writing at the current end of what was written,
    // for a writer that wants one; it stays ours (do not close it). What is
    // written through it counts as written; Commit takes the file's length.
    int Descriptor();
    // Flushes, puts the new content in the target's place and flushes the folder.
    void Commit();
    // Removes what was written; the target stays as it was. Never throws.
    void Cancel() noexcept;

    const SavePlan& Plan() const { return m_plan; }
    const std::string& ShownPath() const { return m_shown; }

  private:
    struct State;
    void Open();
    void CommitBeside();
    void CommitInPlace();
    [[noreturn]] void Fail(const char* action, int error);

    SavePlan m_plan;
    std::string m_shown;
    unsigned m_newFileMode = 0666;
    std::unique_ptr<State> m_state;
};

} // namespace vrk
