#include "SaveFile.h"

#include "FileAccess.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace vrk {
namespace {

const char* const kSave = "บันทึกแฟ้ม";
const char* const kNewSuffix = ".vrk-new";
const char* const kCopySuffix = ".vrk-old";
constexpr std::size_t kRandomHex = 12;
constexpr std::size_t kMaxBaseInName = 200; // leaves room below NAME_MAX for the rest

std::string Reason(int error)
{
    return std::strerror(error);
}

struct FdGuard {
    int fd = -1;
    FdGuard() = default;
    explicit FdGuard(int f) : fd(f) {}
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    ~FdGuard() { Close(); }
    void Close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

// Runs the test seam before a step; false with errno set when the step is to fail.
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

// Hidden names beside the target: ".<name>.<12 random hex digits>.vrk-new|old".
std::string OurPrefix(const std::string& target)
{
    std::string prefix(1, '.');
    prefix += BaseOf(target).substr(0, kMaxBaseInName);
    prefix += '.';
    return prefix;
}

std::string RandomName(const std::string& target, const char* suffix)
{
    unsigned char random[kRandomHex / 2];
    std::size_t got = 0;
    while (got < sizeof random) {
        const ssize_t n = ::getrandom(random + got, sizeof random - got, 0);
        if (n > 0)
            got += static_cast<std::size_t>(n);
        else if (errno != EINTR)
            throw IoError(kSave, target, Reason(errno));
    }
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : random) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    const std::string folder = FolderOf(target);
    return (folder == "/" ? "" : folder) + "/" + OurPrefix(target) + hex + suffix;
}

// Whether an entry of the folder is one of our names for the target; which one.
const char* LeftoverKind(const std::string& entry, const std::string& prefix)
{
    for (const char* suffix : {kNewSuffix, kCopySuffix}) {
        const std::size_t suffixLength = std::strlen(suffix);
        if (entry.size() != prefix.size() + kRandomHex + suffixLength ||
            entry.compare(0, prefix.size(), prefix) != 0 ||
            entry.compare(entry.size() - suffixLength, suffixLength, suffix) != 0)
            continue;
        const bool hex = std::all_of(entry.begin() + static_cast<long>(prefix.size()),
                                     entry.begin() + static_cast<long>(prefix.size() + kRandomHex),
                                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
        if (hex)
            return suffix;
    }
    return nullptr;
}

void SyncFolder(const std::string& folder)
{
    FdGuard dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0)
        ::fsync(dir.fd);
}

bool WriteRaw(int fd, const std::string& bytes)
{
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadWhole(int fd, std::string& bytes)
{
    bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

// Replaces the whole content of an open file from its start.
bool Overwrite(int fd, const std::string& bytes, bool throughSeams)
{
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return false;
    if (throughSeams) {
        if (!Go(FileStep::Write) || !Services().WriteAll(fd, bytes.data(), bytes.size()))
            return false;
    } else if (!WriteRaw(fd, bytes)) {
        return false;
    }
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
        return false;
    return (!throughSeams || Go(FileStep::Fsync)) && ::fsync(fd) == 0;
}

// Opens a file only when it is a regular file, never waiting on a device or pipe.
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

// A folder where we may not create (and remove) a file of our own.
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

// Follows links one at a time, each only as the kernel's protected_symlinks rule
// would: in a sticky world-writable folder only a link of ours or of the folder's owner.
std::string FollowLinks(const std::string& path, const std::string& shown)
{
    std::string current = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno == ENOENT && hops > 0)
                throw IoError(kSave, shown,
                              "ทางลัด (symbolic link) ชี้ไปยัง \"" + current + "\" ซึ่งไม่มีอยู่ จึงไม่ได้บันทึก");
            if (errno == ENOENT)
                return current; // a new file
            throw IoError(kSave, shown, Reason(errno));
        }
        if (!S_ISLNK(st.st_mode)) {
            if (!S_ISREG(st.st_mode))
                throw IoError(kSave, shown, "ไม่ใช่แฟ้มข้อมูลธรรมดา จึงบันทึกทับไม่ได้");
            return current;
        }
        if (hops >= 40)
            throw IoError(kSave, shown, "ทางลัด (symbolic link) วนกลับมาที่เดิมไม่รู้จบ จึงไม่ได้บันทึก");
        const std::string folder = FolderOf(current);
        struct stat dir {};
        if (::stat(folder.c_str(), &dir) == 0 && (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH) &&
            st.st_uid != ::geteuid() && st.st_uid != dir.st_uid)
            throw IoError(kSave, shown,
                          "ทางลัด (symbolic link) นี้เป็นของผู้ใช้อื่นในโฟลเดอร์ที่ใช้ร่วมกัน "
                          "จึงไม่บันทึกตามทางลัดนี้");
        std::string link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
        if (length < 0)
            throw IoError(kSave, shown, Reason(errno));
        link.resize(static_cast<std::size_t>(length));
        current = link.starts_with('/') ? link : FolderOf(current) + "/" + link;
    }
}

// Gives the new file the old one's owner, group, mode and extended attributes
// (ACLs among them); false when one of them cannot be given.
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

// Opens a new file for the target: unnamed where the volume allows (nothing is
// left if the program dies while writing), else under a fresh random name.
// Created with its final mode; the process umask is left alone.
int OpenNewFile(const std::string& target, mode_t mode, std::string& name)
{
    name.clear();
    const int fd =
        Go(FileStep::Open) ? ::open(FolderOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode) : -1;
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    if (!Go(FileStep::Open))
        return -1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = RandomName(target, kNewSuffix);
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

// The rename path. False (nothing written, nothing left) when the new file
// could not be given the old one's identity, so the caller writes in place.
bool WriteBeside(const SavePlan& plan, const std::string& shown, const std::string& bytes)
{
    struct stat old {};
    const bool exists = ::stat(plan.Target.c_str(), &old) == 0;
    std::string name;
    FdGuard file{OpenNewFile(plan.Target, exists ? (old.st_mode & 0777) : 0666, name)};
    if (file.fd < 0)
        throw IoError("สร้างแฟ้ม", shown, Reason(errno));
    ::flock(file.fd, LOCK_EX); // a concurrent clean-up leaves a locked file alone
    auto removeOurs = [&] {
        if (!name.empty())
            ::unlink(name.c_str());
    };
    auto fail = [&](int error) {
        removeOurs();
        throw IoError(kSave, shown, Reason(error));
    };
    if (exists && !CopyIdentity(file.fd, plan.Target)) {
        removeOurs();
        return false;
    }
    if (!Go(FileStep::Write) || !Services().WriteAll(file.fd, bytes.data(), bytes.size()))
        fail(errno);
    if (!Go(FileStep::Fsync) || ::fsync(file.fd) != 0)
        fail(errno);
    if (name.empty()) {
        const std::string procPath = "/proc/self/fd/" + std::to_string(file.fd);
        for (int attempt = 0; name.empty(); ++attempt) {
            if (!Go(FileStep::Link))
                fail(errno);
            const std::string candidate = RandomName(plan.Target, kNewSuffix);
            if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0)
                name = candidate;
            else if (errno != EEXIST || attempt >= 100)
                fail(errno);
        }
    }
    if (!Go(FileStep::Rename) || ::rename(name.c_str(), plan.Target.c_str()) != 0)
        fail(errno);
    name.clear();
    FdGuard dir{::open(FolderOf(plan.Target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (!Go(FileStep::DirFsync) || (dir.fd >= 0 && ::fsync(dir.fd) != 0))
        throw IoError(kSave, shown, Reason(errno));
    return true;
}

// Keeps a copy of the old content beside the file where the folder allows,
// writes into the file itself, and removes the copy once all is on disk.
void WriteInPlace(const SavePlan& plan, const std::string& shown, const std::string& bytes)
{
    if (!Go(FileStep::Open))
        throw IoError(kSave, shown, Reason(errno));
    FdGuard file{OpenRegular(plan.Target, O_RDWR | O_NOFOLLOW)};
    if (file.fd < 0)
        throw IoError(kSave, shown, Reason(errno));
    ::flock(file.fd, LOCK_EX);
    std::string old;
    if (!ReadWhole(file.fd, old))
        throw IoError("อ่านแฟ้ม", shown, Reason(errno));

    const std::string folder = FolderOf(plan.Target);
    std::string copyName;
    FdGuard copy;
    if (plan.CopyBeside) {
        // Written under a new-file name and renamed once complete, so that only a
        // whole copy is ever put back.
        if (!Go(FileStep::Open))
            throw IoError(kSave, shown, Reason(errno));
        const std::string partName = RandomName(plan.Target, kNewSuffix);
        copy.fd = ::open(partName.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (copy.fd < 0)
            throw IoError(kSave, shown, Reason(errno));
        ::flock(copy.fd, LOCK_EX);
        copyName = RandomName(plan.Target, kCopySuffix);
        const bool kept = Go(FileStep::Write) && Services().WriteAll(copy.fd, old.data(), old.size()) &&
                          Go(FileStep::Fsync) && ::fsync(copy.fd) == 0 && Go(FileStep::Rename) &&
                          ::rename(partName.c_str(), copyName.c_str()) == 0 && Go(FileStep::DirFsync);
        if (!kept) {
            const int error = errno;
            ::unlink(partName.c_str());
            ::unlink(copyName.c_str());
            throw IoError(kSave, shown, Reason(error));
        }
        SyncFolder(folder);
    }
    if (!Overwrite(file.fd, bytes, true)) {
        const int error = errno;
        if (Overwrite(file.fd, old, false) && !copyName.empty())
            ::unlink(copyName.c_str());
        throw IoError(kSave, shown, Reason(error));
    }
    if (!copyName.empty()) {
        ::unlink(copyName.c_str());
        SyncFolder(folder);
    }
}

} // namespace

SavePlan PlanSave(const std::string& path, const std::string& shownPath)
{
    SavePlan plan;
    plan.Target = FollowLinks(path, shownPath);
    struct stat st {};
    if (::stat(plan.Target.c_str(), &st) != 0)
        return plan;
    plan.Exists = true;
    plan.OldSize = static_cast<std::int64_t>(st.st_size);
    if (::faccessat(AT_FDCWD, plan.Target.c_str(), W_OK, AT_EACCESS) != 0) {
        if (errno == EACCES)
            throw IoError(kSave, shownPath,
                          "แฟ้มนี้ตั้งไว้ให้อ่านได้อย่างเดียว จึงไม่ได้บันทึกทับ "
                          "(เปลี่ยนสิทธิ์ของแฟ้ม หรือบันทึกเป็นชื่อใหม่)");
        throw IoError(kSave, shownPath, Reason(errno));
    }
    const bool root = ::geteuid() == 0;
    const bool refuses = FolderRefusesNewFiles(FolderOf(plan.Target));
    plan.InPlace =
        st.st_nlink > 1 || refuses || (!root && (st.st_uid != ::geteuid() || !InOurGroups(st.st_gid)));
    plan.CopyBeside = !refuses;
    return plan;
}

std::int64_t BytesNeeded(const SavePlan& plan, std::int64_t newSize)
{
    auto blocks = [](std::int64_t bytes) { return (bytes + 4095) / 4096 * 4096; };
    if (!plan.InPlace)
        return blocks(newSize);
    const std::int64_t growth = std::max<std::int64_t>(0, blocks(newSize) - blocks(plan.OldSize));
    return growth + (plan.CopyBeside ? blocks(plan.OldSize) : 0);
}

void WriteDocumentFile(const SavePlan& plan, const std::string& shownPath, const std::string& bytes)
{
    // The rename path falls back to writing in place when the new file could not
    // be given the old one's owner, group or attributes.
    if (plan.InPlace || !WriteBeside(plan, shownPath, bytes))
        WriteInPlace(plan, shownPath, bytes);
}

void RemoveLeftovers(const std::string& target)
{
    const std::string folder = FolderOf(target);
    const std::string prefix = OurPrefix(target);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    std::vector<std::pair<std::string, const char*>> found;
    while (const dirent* entry = ::readdir(dir)) {
        if (const char* kind = LeftoverKind(entry->d_name, prefix))
            found.emplace_back((folder == "/" ? "" : folder) + "/" + entry->d_name, kind);
    }
    ::closedir(dir);
    bool removed = false;
    for (const auto& [name, kind] : found) {
        FdGuard file{OpenRegular(name, O_RDONLY | O_NOFOLLOW)};
        struct stat st {};
        if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || st.st_uid != ::geteuid() ||
            ::flock(file.fd, LOCK_EX | LOCK_NB) != 0)
            continue; // not ours, or a save still running
        if (kind == kCopySuffix) {
            // A write in place was cut short: put the kept content back first.
            std::string old;
            FdGuard back{OpenRegular(target, O_WRONLY | O_NOFOLLOW)};
            if (!ReadWhole(file.fd, old) || back.fd < 0 || !Overwrite(back.fd, old, false))
                continue;
        }
        removed = ::unlink(name.c_str()) == 0 || removed;
    }
    if (removed)
        SyncFolder(folder);
}

} // namespace vrk
