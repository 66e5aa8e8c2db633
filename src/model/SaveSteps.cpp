#include "SaveSteps.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace vrk::save {

const char* const kSave = "บันทึกแฟ้ม";
const char* const kNewSuffix = ".vrk-new";
const char* const kCopySuffix = ".vrk-old";

namespace {

constexpr std::size_t kMaxBaseInName = 200; // leaves room below NAME_MAX for the rest

bool IsHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

} // namespace

std::string Reason(int error)
{
    return std::strerror(error);
}

void FdGuard::Close()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool Go(FileStep step)
{
    const int error = Services().Step(step);
    if (error != 0) {
        errno = error;
        return false;
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    return (folder == "/" ? "" : folder) + "/" + name;
}

std::string RandomName(const std::string& folder, const std::string& base, const char* suffix)
{
    unsigned char random[kRandomHex / 2];
    std::size_t got = 0;
    while (got < sizeof random) {
        const ssize_t n = ::getrandom(random + got, sizeof random - got, 0);
        if (n > 0)
            got += static_cast<std::size_t>(n);
        else if (errno != EINTR)
            throw IoError(kSave, JoinPath(folder, base), Reason(errno));
    }
    static const char digits[] = "0123456789abcdef";
    std::string name(1, '.');
    name += base.substr(0, kMaxBaseInName);
    name += '.';
    for (unsigned char c : random) {
        name += digits[c >> 4];
        name += digits[c & 15];
    }
    return JoinPath(folder, name + suffix);
}

const char* LeftoverKind(const std::string& entry)
{
    for (const char* suffix : {kNewSuffix, kCopySuffix}) {
        const std::size_t suffixLength = std::strlen(suffix);
        // ".", at least one character of the base, ".", the hex digits, the suffix
        if (entry.size() < 3 + kRandomHex + suffixLength || entry[0] != '.' ||
            entry.compare(entry.size() - suffixLength, suffixLength, suffix) != 0)
            continue;
        const std::size_t hexAt = entry.size() - suffixLength - kRandomHex;
        if (entry[hexAt - 1] == '.' &&
            std::all_of(entry.begin() + static_cast<long>(hexAt),
                        entry.begin() + static_cast<long>(hexAt + kRandomHex), IsHex))
            return suffix;
    }
    return nullptr;
}

std::string LeftoverBase(const std::string& entry)
{
    const char* kind = LeftoverKind(entry);
    if (kind == nullptr)
        return {};
    return entry.substr(1, entry.size() - std::strlen(kind) - kRandomHex - 2);
}

void SyncFolder(const std::string& folder)
{
    FdGuard dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0)
        ::fsync(dir.fd);
}

bool WriteRaw(int fd, const void* data, std::size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

long ReadAt(int fd, void* data, std::size_t size, std::int64_t offset)
{
    char* p = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n =
            ::pread(fd, p + done, size - done, static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

int OpenRegular(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool InOurGroups(gid_t gid)
{
    if (gid == ::getegid())
        return true;
    const int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(count, 0)));
    if (count <= 0 || ::getgroups(count, groups.data()) < 0)
        return false;
    return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

bool FolderRefusesNewFiles(const std::string& folder)
{
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return true;
    FdGuard dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    int flags = 0;
    if (dir.fd >= 0 && ::ioctl(dir.fd, FS_IOC_GETFLAGS, &flags) == 0)
        return (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
    return false;
}

bool CopyIdentity(int fd, const std::string& target)
{
    struct stat old {};
    struct stat now {};
    if (::stat(target.c_str(), &old) != 0 || ::fstat(fd, &now) != 0)
        return false;
    if ((old.st_uid != now.st_uid || old.st_gid != now.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    const ssize_t listSize = ::listxattr(target.c_str(), nullptr, 0);
    if (listSize < 0)
        return errno == ENOTSUP;
    std::string names(static_cast<std::size_t>(listSize), '\0');
    const ssize_t got = ::listxattr(target.c_str(), names.data(), names.size());
    if (got < 0)
        return false;
    names.resize(static_cast<std::size_t>(got));
    for (std::size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
        const char* name = names.c_str() + at;
        const ssize_t size = ::getxattr(target.c_str(), name, nullptr, 0);
        if (size < 0)
            return false;
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t read = ::getxattr(target.c_str(), name, value.data(), value.size());
        if (read < 0 || ::fsetxattr(fd, name, value.data(), static_cast<std::size_t>(read), 0) != 0)
            return false;
    }
    return true;
}

int OpenNewFile(const std::string& folder, const std::string& base, mode_t mode, std::string& name)
{
    name.clear();
    const int fd = Go(FileStep::Open) ? ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode) : -1;
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    if (!Go(FileStep::Open))
        return -1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = RandomName(folder, base, kNewSuffix);
        const int named = ::open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, mode);
        if (named >= 0 || errno != EEXIST) {
            if (named < 0)
                name.clear();
            return named;
        }
    }
    name.clear();
    errno = EEXIST;
    return -1;
}

void MakeFolders(const std::string& folder)
{
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/')
            continue;
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            throw IoError("สร้างโฟลเดอร์", part, Reason(errno));
    }
}

void MakePrivateFolder(const std::string& folder)
{
    MakeFolders(folder);
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        throw IoError("ใช้โฟลเดอร์", folder, Reason(errno));
    if (!S_ISDIR(st.st_mode))
        throw IoError("ใช้โฟลเดอร์", folder, "ไม่ใช่โฟลเดอร์");
    if (st.st_uid != ::geteuid())
        throw IoError("ใช้โฟลเดอร์", folder, "โฟลเดอร์นี้เป็นของผู้ใช้อื่น จึงไม่เก็บข้อมูลไว้ในนั้น");
    if ((st.st_mode & 077) != 0)
        throw IoError("ใช้โฟลเดอร์", folder,
                      "ผู้ใช้อื่นเข้าถึงโฟลเดอร์นี้ได้ จึงไม่เก็บข้อมูลไว้ในนั้น "
                      "(ให้เจ้าของเท่านั้นเข้าถึงได้ เช่น chmod 700)");
}

} // namespace vrk::save
