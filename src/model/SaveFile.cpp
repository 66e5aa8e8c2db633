#include "SaveFile.h"

#include "KeptCopy.h"
#include "KeptCopyRecord.h"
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
    const std::string folder = FolderOf(plan.Target);
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0)
        throw IoError(kSave, shownPath, Reason(errno));
    const bool ours = st.st_uid == ::geteuid();
    // As the kernel's protected_regular rule: in a shared sticky folder a file
    // of another user (not the folder's owner) is theirs; writing the entries
    // into it would hand them over.
    if (!ours && (dir.st_mode & S_ISVTX) && (dir.st_mode & (S_IWOTH | S_IWGRP)) && st.st_uid != dir.st_uid)
        throw IoError(kSave, shownPath,
                      "แฟ้มนี้เป็นของผู้ใช้อื่นในโฟลเดอร์ที่ใช้ร่วมกัน จึงไม่บันทึกลงในแฟ้มนี้ "
                      "(บันทึกเป็นชื่อใหม่)");
    const bool refuses = FolderRefusesNewFiles(folder);
    // Another user's file is written into only where the folder's group makes
    // the files shared (folder and file of one group we are in, both writable
    // by it); elsewhere it is replaced by a file of ours.
    const bool groupShared = st.st_gid == dir.st_gid && (dir.st_mode & S_IWGRP) && (st.st_mode & S_IWGRP) &&
                             InOurGroups(st.st_gid);
    if (!root && !ours && !groupShared) {
        if (refuses || st.st_nlink > 1)
            throw IoError(kSave, shownPath,
                          "แฟ้มนี้เป็นของผู้ใช้อื่น และแทนที่ด้วยแฟ้มใหม่ไม่ได้ จึงไม่บันทึกลงในแฟ้มนี้ "
                          "(บันทึกเป็นชื่อใหม่)");
        plan.ReplaceAsOurs = true;
    }
    plan.InPlace =
        !plan.ReplaceAsOurs && (st.st_nlink > 1 || refuses || (!root && (!ours || !InOurGroups(st.st_gid))));
    plan.CopyBeside = !refuses;
    return plan;
}

std::int64_t BytesNeeded(const SavePlan& plan, std::int64_t newSize)
{
    auto blocks = [](std::int64_t bytes) { return (bytes + 4095) / 4096 * 4096; };
    if (!plan.InPlace)
        return blocks(newSize);
    const std::int64_t growth = std::max<std::int64_t>(0, blocks(newSize) - blocks(plan.OldSize));
    // The copy's record (its header and the place of the marked piece, up to
    // 64 KiB) is not counted: should it not fit, writing the copy or a mark
    // fails and the old content is put back.
    return growth + (plan.CopyBeside ? blocks(plan.OldSize) : 0);
}

void RemoveLeftovers(const std::string& target)
{
    const std::string base = BaseOf(target).substr(0, 200);
    for (const std::string& folder : {FolderOf(target), KeptCopiesFolder()}) {
        DIR* dir = ::opendir(folder.c_str());
        if (dir == nullptr)
            continue;
        std::vector<std::string> newFiles;
        std::vector<std::string> copies;
        while (const dirent* entry = ::readdir(dir)) {
            const char* kind = LeftoverKind(entry->d_name);
            // Any new file of a killed write in the folder goes; a kept copy is
            // judged only for the file it is a copy of.
            if (kind == kNewSuffix)
                newFiles.push_back(JoinPath(folder, entry->d_name));
            else if (kind == kCopySuffix && LeftoverBase(entry->d_name) == base)
                copies.push_back(JoinPath(folder, entry->d_name));
        }
        ::closedir(dir);
        for (const std::string& name : copies)
            SettleKeptCopy(name, target);
        bool removed = false;
        for (const std::string& name : newFiles) {
            FdGuard file{OpenRegular(name, O_RDONLY | O_NOFOLLOW)};
            struct stat st {};
            if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || st.st_uid != ::geteuid() ||
                ::flock(file.fd, LOCK_EX | LOCK_NB) != 0)
                continue; // not ours, or a write still running
            removed = ::unlink(name.c_str()) == 0 || removed;
        }
        if (removed)
            SyncFolder(folder);
    }
}

} // namespace vrk
