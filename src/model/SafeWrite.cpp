#include "SafeWrite.h"

#include "SaveSteps.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vrk {

using namespace save;

namespace {

constexpr std::size_t kChunk = 1 << 20;

} // namespace

struct SafeWrite::State {
    FdGuard file;     // the new content: the file to be renamed, or a memory file for a write in place
    std::string name; // the new file's name while it has one of ours
    bool done = false;
};

SafeWrite::SafeWrite(const std::string& path, const std::string& shownPath, std::int64_t expectedSize)
    : m_plan(PlanSave(path, shownPath)), m_shown(shownPath)
{
    RemoveLeftovers(m_plan.Target);
    if (expectedSize >= 0) {
        const std::int64_t free = Services().FreeBytes(FolderOf(m_plan.Target));
        if (free >= 0 && BytesNeeded(m_plan, expectedSize) >= free)
            throw IoError(kSave, m_shown, "พื้นที่ว่างในดิสก์ไม่พอ");
    }
    Open();
}

SafeWrite::SafeWrite(const SavePlan& plan, const std::string& shownPath) : m_plan(plan), m_shown(shownPath)
{
    Open();
}

SafeWrite::~SafeWrite()
{
    Cancel();
}

void SafeWrite::Open()
{
    m_state = std::make_unique<State>();
    if (!m_plan.InPlace) {
        struct stat old {};
        const bool exists = ::stat(m_plan.Target.c_str(), &old) == 0;
        m_state->file.fd = OpenNewFile(FolderOf(m_plan.Target), BaseOf(m_plan.Target),
                                       exists ? (old.st_mode & 0777) : 0666, m_state->name);
        if (m_state->file.fd < 0)
            throw IoError("สร้างแฟ้ม", m_shown, Reason(errno));
        ::flock(m_state->file.fd, LOCK_EX); // a concurrent clean-up leaves a locked file alone
        if (!exists || CopyIdentity(m_state->file.fd, m_plan.Target))
            return;
        // The new file cannot be given the old one's owner, group or attributes:
        // the old file is written in place instead.
        Cancel();
        m_state = std::make_unique<State>();
        m_plan.InPlace = true;
    }
    // Written in place at the commit; until then the new content is held where
    // a kill leaves nothing behind.
    m_state->file.fd = ::memfd_create("vrk-write", MFD_CLOEXEC);
    if (m_state->file.fd < 0)
        throw IoError(kSave, m_shown, Reason(errno));
}

void SafeWrite::Fail(const char* action, int error)
{
    Cancel();
    throw IoError(action, m_shown, Reason(error));
}

void SafeWrite::Write(const void* data, std::size_t size)
{
    if (m_state->done)
        throw IoError(kSave, m_shown, Reason(EBADF));
    const bool written = m_plan.InPlace
                             ? WriteRaw(m_state->file.fd, data, size)
                             : Go(FileStep::Write) && Services().WriteAll(m_state->file.fd, data, size);
    if (!written)
        Fail(kSave, errno);
}

int SafeWrite::Descriptor()
{
    return m_state->done ? -1 : m_state->file.fd;
}

void SafeWrite::Commit()
{
    if (m_state->done)
        throw IoError(kSave, m_shown, Reason(EBADF));
    if (m_plan.InPlace)
        CommitInPlace();
    else
        CommitBeside();
    m_state->file.Close();
    m_state->done = true;
}

void SafeWrite::Cancel() noexcept
{
    if (!m_state || m_state->done)
        return;
    if (!m_state->name.empty())
        ::unlink(m_state->name.c_str());
    m_state->name.clear();
    m_state->file.Close();
    m_state->done = true;
}

void SafeWrite::CommitBeside()
{
    State& s = *m_state;
    if (!Go(FileStep::Fsync) || ::fsync(s.file.fd) != 0)
        Fail(kSave, errno);
    if (s.name.empty()) {
        const std::string procPath = "/proc/self/fd/" + std::to_string(s.file.fd);
        for (int attempt = 0; s.name.empty(); ++attempt) {
            if (!Go(FileStep::Link))
                Fail(kSave, errno);
            const std::string candidate =
                RandomName(FolderOf(m_plan.Target), BaseOf(m_plan.Target), kNewSuffix);
            if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0)
                s.name = candidate;
            else if (errno != EEXIST || attempt >= 100)
                Fail(kSave, errno);
        }
    }
    if (!Go(FileStep::Rename) || ::rename(s.name.c_str(), m_plan.Target.c_str()) != 0)
        Fail(kSave, errno);
    s.name.clear();
    FdGuard dir{::open(FolderOf(m_plan.Target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (!Go(FileStep::DirFsync) || (dir.fd >= 0 && ::fsync(dir.fd) != 0))
        Fail(kSave, errno);
}

namespace {

// Copies size bytes from one descriptor's start to another's, through the test
// seam when asked.
bool CopyBytes(int from, int to, std::int64_t size, bool throughSeams)
{
    if (::lseek(to, 0, SEEK_SET) != 0)
        return false;
    std::vector<char> buffer(static_cast<std::size_t>(std::min<std::int64_t>(size, kChunk)));
    for (std::int64_t at = 0; at < size;) {
        const long n = ReadAt(from, buffer.data(), buffer.size(), at);
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        const bool ok = throughSeams ? Services().WriteAll(to, buffer.data(), static_cast<std::size_t>(n))
                                     : WriteRaw(to, buffer.data(), static_cast<std::size_t>(n));
        if (!ok)
            return false;
        at += n;
    }
    return true;
}

} // namespace

// Keeps a copy of the old content beside the file where the folder allows,
// writes into the file itself, and removes the copy once all is on disk.
void SafeWrite::CommitInPlace()
{
    State& s = *m_state;
    struct stat fresh {};
    if (::fstat(s.file.fd, &fresh) != 0)
        Fail(kSave, errno);
    const std::int64_t newSize = fresh.st_size;
    if (!Go(FileStep::Open))
        Fail(kSave, errno);
    FdGuard file{OpenRegular(m_plan.Target, O_RDWR | O_NOFOLLOW)};
    if (file.fd < 0)
        Fail(kSave, errno);
    ::flock(file.fd, LOCK_EX);
    struct stat st {};
    if (::fstat(file.fd, &st) != 0)
        Fail(kSave, errno);
    const std::int64_t oldSize = st.st_size;
    // The old content, to put back if the write fails.
    FdGuard old{::memfd_create("vrk-old", MFD_CLOEXEC)};
    if (old.fd < 0 || !CopyBytes(file.fd, old.fd, oldSize, false))
        Fail("อ่านแฟ้ม", errno);

    const std::string folder = FolderOf(m_plan.Target);
    std::string copyName;
    if (m_plan.CopyBeside) {
        // Written under a new-file name and renamed once complete, so that only a
        // whole copy is ever put back.
        if (!Go(FileStep::Open))
            Fail(kSave, errno);
        const std::string partName = RandomName(folder, BaseOf(m_plan.Target), kNewSuffix);
        FdGuard copy{::open(partName.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600)};
        if (copy.fd < 0)
            Fail(kSave, errno);
        ::flock(copy.fd, LOCK_EX);
        copyName = RandomName(folder, BaseOf(m_plan.Target), kCopySuffix);
        const bool kept = Go(FileStep::Write) && CopyBytes(old.fd, copy.fd, oldSize, true) &&
                          Go(FileStep::Fsync) && ::fsync(copy.fd) == 0 && Go(FileStep::Rename) &&
                          ::rename(partName.c_str(), copyName.c_str()) == 0 && Go(FileStep::DirFsync);
        if (!kept) {
            const int error = errno;
            ::unlink(partName.c_str());
            ::unlink(copyName.c_str());
            Fail(kSave, error);
        }
        SyncFolder(folder);
    }
    // To the full length first: a kill then leaves the new bytes followed by
    // the old ones cut to the new length, which the kept copy undoes.
    const bool written = Go(FileStep::Write) && ::ftruncate(file.fd, static_cast<off_t>(newSize)) == 0 &&
                         CopyBytes(s.file.fd, file.fd, newSize, true) && Go(FileStep::Fsync) &&
                         ::fsync(file.fd) == 0;
    if (!written) {
        const int error = errno;
        const bool restored = ::ftruncate(file.fd, static_cast<off_t>(oldSize)) == 0 &&
                              CopyBytes(old.fd, file.fd, oldSize, false) && ::fsync(file.fd) == 0;
        if (restored && !copyName.empty())
            ::unlink(copyName.c_str());
        Fail(kSave, error);
    }
    if (!copyName.empty()) {
        ::unlink(copyName.c_str());
        SyncFolder(folder);
    }
}

void WriteDocumentFile(const SavePlan& plan, const std::string& shownPath, const std::string& bytes)
{
    SafeWrite write(plan, shownPath);
    write.Write(bytes);
    write.Commit();
}

} // namespace vrk
