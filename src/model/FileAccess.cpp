#include "FileAccess.h"

#include "Records.h"
#include "SaveFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace vrk {
namespace {

std::int64_t SystemFreeBytes(const std::string& folder)
{
    struct statvfs vfs {};
    if (::statvfs(folder.c_str(), &vfs) != 0)
        return -1;
    return static_cast<std::int64_t>(vfs.f_bavail) * static_cast<std::int64_t>(vfs.f_frsize);
}

bool SystemWriteAll(int fd, const void* data, std::size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, p, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

FileServices RealServices()
{
    return FileServices{&SystemFreeBytes, [] {}, &SystemWriteAll,
                        [](int fd, void* data, std::size_t size) -> long { return ::read(fd, data, size); },
                        [](FileStep) { return 0; }};
}

// Reads up to size bytes; returns the count read, or -1 on an error.
ssize_t ReadUpTo(int fd, void* data, std::size_t size)
{
    char* p = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, p + done, size - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

} // namespace

IoError::IoError(const std::string& action, const std::string& path, const std::string& reason)
    : std::runtime_error("ไม่สามารถ" + action + " \"" + path + "\": " + reason), m_path(path)
{
}

FileServices& Services()
{
    static FileServices services = RealServices();
    return services;
}

void ResetServices()
{
    Services() = RealServices();
}

namespace {

FileStamp StampOf(const struct stat& st)
{
    return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::int64_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

} // namespace

std::optional<FileStamp> StampOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return StampOf(st);
}

FileStamp StampOf(int fd)
{
    struct stat st {};
    ::fstat(fd, &st);
    return StampOf(st);
}

bool IsDocumentFile(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr)
        RemoveLeftovers(resolved); // a save cut short is undone before the file is judged
    // Non-blocking: a pipe put in the file's place since the check must not hang.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw IoError("เปิดแฟ้ม", path, std::strerror(errno));
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    TFileHeader header;
    const ssize_t got = ReadUpTo(fd, &header, sizeof header);
    const int readErrno = errno;
    ::close(fd);
    if (got < 0)
        throw IoError("อ่านแฟ้ม", path, std::strerror(readErrno));
    if (got < static_cast<ssize_t>(sizeof header))
        return false;
    if (header.Signature.Length != 3 || std::string_view(header.Signature.Chars, 3) != "VRK" ||
        header.Version != kFileVersion)
        return false;
    const std::int64_t expected =
        static_cast<std::int64_t>(kHeaderSize) +
        static_cast<std::int64_t>(kRecordSize) * (header.RcpCount + header.PmtCount);
    return opened.st_size == expected;
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat first {};
    struct stat second {};
    if (a.empty() || b.empty() || ::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::int64_t GetFileSize(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return -1;
    return static_cast<std::int64_t>(st.st_size);
}

std::string DriveOf(const std::string& path)
{
    if (path.empty())
        return {};
    const auto first = static_cast<unsigned char>(path[0]);
    if (first >= 'a' && first <= 'z')
        return std::string(1, static_cast<char>(first - 'a' + 'A'));
    std::size_t length = 1;
    while (length < path.size() && (static_cast<unsigned char>(path[length]) & 0xC0) == 0x80)
        ++length;
    return path.substr(0, length);
}

} // namespace vrk
