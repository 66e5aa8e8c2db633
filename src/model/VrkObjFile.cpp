#include "VrkObj.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace vrk {
namespace {

std::string Reason(int error)
{
    return std::strerror(error);
}

// Closes a descriptor when it goes out of scope.
struct FdGuard {
    int fd = -1;
    ~FdGuard()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

std::string FolderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void ReadExactly(int fd, void* data, std::size_t size, const std::string& path)
{
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const long got = Services().Read(fd, p, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw IoError("อ่านแฟ้ม", path, Reason(errno));
        if (got == 0)
            throw IoError("อ่านแฟ้ม", path, "ข้อมูลในแฟ้มไม่ครบ (แฟ้มสิ้นสุดก่อนกำหนด)");
        p += got;
        size -= static_cast<std::size_t>(got);
    }
}

void ReadList(int fd, EntryList& list, std::size_t count, const std::string& path)
{
    list.resize(count);
    ReadExactly(fd, list.data(), count * sizeof(TEntryRec), path);
    for (TEntryRec& e : list) { // over-long texts are cut as adding an entry does
        e.Bill.Length = static_cast<std::uint8_t>(e.Bill.Size());
        e.Desc.Length = static_cast<std::uint8_t>(e.Desc.Size());
    }
}

// The file a save replaces: a symbolic link is followed, so the link stays.
std::string SaveTarget(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::is_symlink(path, ec)) {
        const auto resolved = std::filesystem::weakly_canonical(path, ec);
        if (!ec)
            return resolved.string();
    }
    return path;
}

// Opens an unnamed file in the folder (nothing is left behind if the program
// dies while writing); falls back to a named temporary where that is not supported.
int OpenNewFile(const std::string& folder, const std::string& target, std::string& tempName)
{
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0)
        return fd;
    tempName = target + ".XXXXXX";
    const int named = ::mkstemp(tempName.data());
    if (named < 0)
        tempName.clear();
    else
        ::fchmod(
            named, 0666 & ~[] {
                const mode_t m = ::umask(0);
                ::umask(m);
                return m;
            }());
    return named;
}

} // namespace

std::int32_t TVrkObj::FileSizeNeeded() const
{
    return static_cast<std::int32_t>(kHeaderSize + kRecordSize * (m_rcp.size() + m_pmt.size()));
}

void TVrkObj::LoadFromFile(const std::string& path)
{
    FdGuard file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0)
        throw IoError("เปิดแฟ้ม", path, Reason(errno));
    TFileHeader header;
    ReadExactly(file.fd, &header, sizeof header, path);
    EntryList rcp;
    EntryList pmt;
    ReadList(file.fd, rcp, header.RcpCount, path);
    ReadList(file.fd, pmt, header.PmtCount, path);

    m_header = header;
    m_rcp.swap(rcp);
    m_pmt.swap(pmt);
    m_fileName = path;
    m_modified = false;
}

bool TVrkObj::SaveToFile(const std::string& path)
{
    const std::string target = SaveTarget(path);
    const std::string folder = FolderOf(target);

    std::int64_t needed = FileSizeNeeded();
    const std::int64_t existing = GetFileSize(target);
    if (existing >= 0)
        needed -= existing;
    const std::int64_t free = Services().FreeBytes(folder);
    if (free < 0) {
        // The volume cannot be asked when the folder is missing or no folder:
        // that is the cause to tell, not a lack of space.
        struct stat dir {};
        if (::stat(folder.c_str(), &dir) != 0)
            throw IoError("บันทึกแฟ้ม", path, Reason(errno));
        if (!S_ISDIR(dir.st_mode))
            throw IoError("บันทึกแฟ้ม", path, Reason(ENOTDIR));
    }
    if (needed >= free) {
        Services().Beep();
        return false;
    }

    TFileHeader header = m_header;
    header.Signature.AssignBytes("VRK");
    header.Version = kFileVersion;
    header.RcpCount = static_cast<std::uint16_t>(m_rcp.size());
    header.PmtCount = static_cast<std::uint16_t>(m_pmt.size());

    std::string tempName;
    FdGuard file{OpenNewFile(folder, target, tempName)};
    if (file.fd < 0)
        throw IoError("สร้างแฟ้ม", path, Reason(errno));
    auto fail = [&](const char* action, int error) {
        if (!tempName.empty())
            ::unlink(tempName.c_str());
        throw IoError(action, path, Reason(error));
    };

    const auto& write = Services().WriteAll;
    if (!write(file.fd, &header, sizeof header) ||
        !write(file.fd, m_rcp.data(), m_rcp.size() * sizeof(TEntryRec)) ||
        !write(file.fd, m_pmt.data(), m_pmt.size() * sizeof(TEntryRec)))
        fail("เขียนแฟ้ม", errno);

    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        ::fchmod(file.fd, old.st_mode & 07777);
        if (::fchown(file.fd, old.st_uid, old.st_gid) != 0) {
            // Another owner cannot be kept by an ordinary user; the file is still ours.
        }
    }
    if (::fsync(file.fd) != 0)
        fail("เขียนแฟ้ม", errno);

    if (tempName.empty()) {
        // Give the unnamed file a name beside the target, then move it over.
        for (int attempt = 0; tempName.empty(); ++attempt) {
            std::string candidate =
                target + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
            const std::string procPath = "/proc/self/fd/" + std::to_string(file.fd);
            if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0)
                tempName = candidate;
            else if (errno != EEXIST || attempt > 100)
                fail("เขียนแฟ้ม", errno);
        }
    }
    if (::rename(tempName.c_str(), target.c_str()) != 0)
        fail("เขียนแฟ้ม", errno);
    FdGuard dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0)
        ::fsync(dir.fd);

    m_header = header;
    m_fileName = path;
    m_modified = false;
    return true;
}

} // namespace vrk
