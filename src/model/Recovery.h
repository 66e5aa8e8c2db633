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

// The tax details a recovery file may carry after the document: about 500
// bytes for every entry of the largest document.
inline constexpr std::int64_t kMaxRecoveryTaxBytes = 64 * 1024 * 1024;
// The largest recovery file a document can make: the largest document, its
// file name, the record before it and its tax details. A larger one is not read.
inline constexpr std::int64_t kMaxRecoveryFileBytes =
    static_cast<std::int64_t>(kHeaderSize + 2 * kMaxEntries * kRecordSize + 4096 + 256) +
    kMaxRecoveryTaxBytes;

// Writes the document as it is now, with its file name and the stamp of its
// file, to path (replaced whole, never torn), and its tax details as a side
// file's text when it has any. Throws IoError.
void WriteRecoveryFile(const std::string& path, const TVrkObj& doc, std::string_view taxText = {});
// Reads a recovery file into doc: the entries as a changed document of the
// original file name; the tax details' text into taxText (empty when none).
// Throws IoError, also for anything but a regular file and for a file larger
// than kMaxRecoveryFileBytes (not read).
void ReadRecoveryFile(const std::string& path, TVrkObj& doc, std::string* taxText = nullptr);

// The recovery files of one running program. A lock held for the program's
// life tells other copies that its files are not left over from a killed one.
class RecoverySession final {
  public:
    // Creates the folder (0700) and takes the session's lock. Throws IoError,
    // naming why, when the folder is not the user's or others may enter it.
    explicit RecoverySession(std::string folder);
    ~RecoverySession();
    RecoverySession(const RecoverySession&) = delete;
    RecoverySession& operator=(const RecoverySession&) = delete;

    // The recovery file of the session's document number id.
    std::string FileFor(std::uint64_t id) const;
    // Recovery files of sessions that ended without removing them, oldest first.
    // A session whose lock is not a regular file is taken as running.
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

// A left-behind recovery file claimed by this copy of the program: while the
// claim is held no other starting copy offers it. Remove the file before the
// claim ends, or leave it for the next start.
class RecoveryClaim final {
  public:
    explicit RecoveryClaim(const std::string& path);
    ~RecoveryClaim();
    RecoveryClaim(const RecoveryClaim&) = delete;
    RecoveryClaim& operator=(const RecoveryClaim&) = delete;
    // False when another copy holds it or has already dealt with it.
    bool Held() const { return m_fd >= 0; }

  private:
    int m_fd = -1;
};

} // namespace vrk
