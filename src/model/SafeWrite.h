#pragma once

#include "SaveFile.h"

#include <cstddef>
#include <cstdint>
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
    // Plans the write (beside and renamed, or in place with a kept copy) and
    // opens it. expectedSize, when known, is checked against the free space
    // before anything is written.
    SafeWrite(const std::string& path, const std::string& shownPath, std::int64_t expectedSize = -1);
    // Cancels an uncommitted write.
    ~SafeWrite();
    SafeWrite(const SafeWrite&) = delete;
    SafeWrite& operator=(const SafeWrite&) = delete;

    void Write(const void* data, std::size_t size);
    void Write(std::string_view bytes) { Write(bytes.data(), bytes.size()); }
    // A descriptor open for writing at the current end of what was written,
    // for a writer that wants one; it stays ours (do not close it).
    int Descriptor();
    // Flushes, puts the new content in the target's place and flushes the folder.
    void Commit();
    // Removes what was written; the target stays as it was. Never throws.
    void Cancel() noexcept;

    const SavePlan& Plan() const { return m_plan; }
    const std::string& ShownPath() const { return m_shown; }

  private:
    struct State;
    SavePlan m_plan;
    std::string m_shown;
    State* m_state = nullptr;
};

} // namespace vrk
