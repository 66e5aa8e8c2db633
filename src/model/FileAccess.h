#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace vrk {

// Every failure to read or write a file: the message names the path and the
// system's reason, ready to be shown to the user.
class IoError final : public std::runtime_error {
  public:
    IoError(const std::string& action, const std::string& path, const std::string& reason);
    const std::string& Path() const { return m_path; }

  private:
    std::string m_path;
};

// The steps of a save that touch the disk, in the order a save takes them.
enum class FileStep { Open, Write, Fsync, Link, Rename, DirFsync };

// The file system services the document uses, replaceable for tests.
struct FileServices {
    // Bytes available to the user on the volume holding the folder; -1 when unknown.
    std::function<std::int64_t(const std::string& folder)> FreeBytes;
    // The standard beep.
    std::function<void()> Beep;
    // Writes all bytes to an open descriptor or returns false with errno set.
    std::function<bool(int fd, const void* data, std::size_t size)> WriteAll;
    // Reads a document's bytes as read(2) does: the count read, 0 at the end, -1 with errno.
    std::function<long(int fd, void* data, std::size_t size)> Read;
    // Asked before each step of a save: 0 lets it run, an errno value makes it
    // fail with that error (a test may also stop the process here).
    std::function<int(FileStep step)> Step;
};

// The services in use; defaults use the real system (the beep does nothing
// until the GUI installs one).
FileServices& Services();
// Puts the real system services back.
void ResetServices();

// What tells that a file was changed on disk since it was read or written:
// its identity, size and modification time.
struct FileStamp {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = 0;
    std::int64_t ModifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
// The stamp of the file at the path (links followed); nothing when there is none.
std::optional<FileStamp> StampOf(const std::string& path);
// The stamp of an open file.
FileStamp StampOf(int fd);

bool IsDocumentFile(const std::string& path);
// Whether both paths name one and the same file (device and inode), whatever
// links, "./" or relative parts lead there; false when either does not exist.
bool SameFile(const std::string& a, const std::string& b);
// Size in bytes of the file at the path, or -1 when there is none.
std::int64_t GetFileSize(const std::string& path);
// The first character of the path (UTF-8), a to z upper-cased.
std::string DriveOf(const std::string& path);

} // namespace vrk
