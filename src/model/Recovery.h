#pragma once

#include "Book.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vrk {

// The user's state folder for recovery files: $XDG_STATE_HOME/vrk, or
// ~/.local/state/vrk when that is not set.
std::string RecoveryFolder();

// Writes the document as it is now, with its file name and the stamp of its
// file, to path (replaced whole, never torn), and its tax details as a side
// file's text when it has any. Throws IoError.
void WriteRecoveryFile(const std::string& path, const TVrkObj& doc, std::string_view taxText = {});
// Reads a recovery file into doc: the entries as a changed document of the
// original file name; the tax details' text into taxText (empty when none).
// Throws IoError.
void ReadRecoveryFile(const std::string& path, TVrkObj& doc, std::string* taxText = nullptr);

// The recovery files of one running program. A lock held for the program's
// life tells other copies that its files are not left over from a killed one.
class RecoverySession final {
  public:
    // Creates the folder (private to the user) and takes the session's lock. Throws IoError.
    explicit RecoverySession(std::string folder);
    ~RecoverySession();
    RecoverySession(const RecoverySession&) = delete;
    RecoverySession& operator=(const RecoverySession&) = delete;

    // The recovery file of the session's document number id.
    std::string FileFor(std::uint64_t id) const;
    // Recovery files of sessions that ended without removing them, oldest first.
    std::vector<std::string> LeftBehind() const;
    // Removes the locks of ended sessions that have no file left.
    void RemoveEndedLocks() const;
    // Removes the session's own files and its lock (a normal end).
    void RemoveAll();

  private:
    std::string m_folder;
    std::string m_name;
    int m_lock = -1;
};

} // namespace vrk
