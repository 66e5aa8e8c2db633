#include "SaveFile.h"

#include "SaveSteps.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vrk {

using namespace save;

namespace {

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

// Replaces the whole content of an open file from its start, without the test seam.
bool Overwrite(int fd, const std::string& bytes)
{
    return ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::lseek(fd, 0, SEEK_SET) == 0 &&
           WriteRaw(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
}

bool ReadWhole(int fd, std::string& bytes)
{
    bytes.clear();
    char buffer[65536];
    for (std::int64_t at = 0;; at += 65536) {
        const long n = ReadAt(fd, buffer, sizeof buffer, at);
        if (n < 0)
            return false;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (n < static_cast<long>(sizeof buffer))
            return true;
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

void RemoveLeftovers(const std::string& target)
{
    const std::string folder = FolderOf(target);
    const std::string base = BaseOf(target).substr(0, 200);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    std::vector<std::pair<std::string, const char*>> found;
    while (const dirent* entry = ::readdir(dir)) {
        const char* kind = LeftoverKind(entry->d_name);
        // Any new file of a killed write in the folder goes; a kept copy is
        // judged only beside the file it is a copy of.
        if (kind != nullptr && (kind == kNewSuffix || LeftoverBase(entry->d_name) == base))
            found.emplace_back(JoinPath(folder, entry->d_name), kind);
    }
    ::closedir(dir);
    bool removed = false;
    for (const auto& [name, kind] : found) {
        FdGuard file{OpenRegular(name, O_RDONLY | O_NOFOLLOW)};
        struct stat st {};
        if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || st.st_uid != ::geteuid() ||
            ::flock(file.fd, LOCK_EX | LOCK_NB) != 0)
            continue; // not ours, or a write still running
        if (kind == kCopySuffix) {
            // A write in place was cut short: put the kept content back first.
            std::string old;
            FdGuard back{OpenRegular(target, O_WRONLY | O_NOFOLLOW)};
            if (!ReadWhole(file.fd, old) || back.fd < 0 || !Overwrite(back.fd, old))
                continue;
        }
        removed = ::unlink(name.c_str()) == 0 || removed;
    }
    if (removed)
        SyncFolder(folder);
}

} // namespace vrk
