#pragma once

#include "SaveSteps.h"

#include <cstdint>
#include <string>

// The kept copy of a file written in place. It records what it is a copy of
// (device, inode, size, times, a digest of the old bytes) and, before each
// piece of the new content goes into the file, where that piece goes, a
// digest of the new content before it, and its bytes. After a kill the file is put back only when it is
// exactly what that write left: the new content up to the marked piece, part of the piece, then the old
// content cut to the new length. Anything else means someone changed the file since, and the copy is left for
// the user.
namespace vrk::save {

// FNV-1a over the bytes, continued from state.
std::uint64_t Digest(const void* data, std::size_t size, std::uint64_t state = 14695981039346656037ull);

class KeptCopyWriter final {
  public:
    KeptCopyWriter() = default;
    KeptCopyWriter(const KeptCopyWriter&) = delete;
    KeptCopyWriter& operator=(const KeptCopyWriter&) = delete;

    // Copies the open target's content into folder: written under a new-file
    // name, flushed and renamed, so only a whole copy is ever judged. False
    // with errno set, nothing left.
    bool Make(int target, const std::string& targetPath, const std::string& folder, std::int64_t newSize);
    // Records that the new bytes [at, at + size) go into the file next; the
    // digest covers the new bytes before at. size is at most kMarkedPiece.
    bool Mark(std::int64_t at, const void* data, std::size_t size, std::uint64_t prefixDigest);
    // Writes the old content back into the target (a write that failed).
    bool PutBack(int target);
    // Removes the copy once the write is whole on disk.
    void Remove();

    static constexpr std::size_t kMarkedPiece = 1 << 16;

  private:
    FdGuard m_file;
    std::string m_name;
    std::string m_folder;
    std::int64_t m_oldSize = 0;
    std::int64_t m_dataAt = 0;
};

// Judges one kept copy found for target: removed when the write it belongs to
// never changed the file or finished it; the old content put back and the
// copy removed when the file is exactly that write's torn result; left alone
// otherwise (not ours, a write still running, or the file changed since).
void SettleKeptCopy(const std::string& copy, const std::string& target);
// The target a kept copy records (absolute), with the old content's size and
// time; false when the file is not a kept copy of ours.
bool ReadKeptCopy(int fd, std::string& target, std::int64_t& oldSize, std::int64_t& modifiedNs);
// The absolute form of a path whose folder exists.
std::string AbsoluteTarget(const std::string& target);

} // namespace vrk::save
