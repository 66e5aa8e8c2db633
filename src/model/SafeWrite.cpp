#include "SafeWrite.h"

#include "KeptCopy.h"
#include "KeptCopyRecord.h"
#include "Recovery.h"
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

SafeWrite::SafeWrite(const std::string& path, const std::string& shownPath, std::int64_t expectedSize,
                     unsigned newFileMode)
    : m_plan(PlanSave(path, shownPath)), m_shown(shownPath), m_newFileMode(newFileMode)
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
        m_state->file.fd = OpenNewFile(
            FolderOf(m_plan.Target), BaseOf(m_plan.Target),
            exists ? (old.st_mode & 0777) : static_cast<mode_t>(m_newFileMode & 0777), m_state->name);
        if (m_state->file.fd < 0)
            throw IoError("สร้างแฟ้ม", m_shown, Reason(errno));
        ::flock(m_state->file.fd, LOCK_EX); // a concurrent clean-up leaves a locked file alone
        if (!exists)
            return;
        if (m_plan.ReplaceAsOurs) {
            if (::fchmod(m_state->file.fd, old.st_mode & 0777) != 0)
                Fail(kSave, errno);
            return;
        }
        if (CopyIdentity(m_state->file.fd, m_plan.Target))
            return;
        // The new file cannot be given the old one's owner, group or attributes:
        // the old file is written in place instead.
        Cancel();
        m_state = std::make_unique<State>();
        m_plan.InPlace = true;
    }
    if (!m_plan.CopyBeside) {
        // No write in place without a way back: the old content's copy goes to
        // the user's own folder, or the write is refused before anything is written.
        try {
            MakePrivateFolder(RecoveryFolder());
            MakePrivateFolder(KeptCopiesFolder());
        } catch (const IoError& e) {
            throw IoError(kSave, m_shown,
                          "โฟลเดอร์ของแฟ้มนี้ไม่รับแฟ้มใหม่ และเก็บสำเนาของแฟ้มเดิมไว้กู้คืนไม่ได้ (" + std::string(e.what()) +
                              ") จึงไม่ได้บันทึก เพราะหากการบันทึกถูกขัดจังหวะ แฟ้มจะเสียหาย "
                              "(ใช้คำสั่ง \"บันทึกเป็น\" เก็บไว้ในโฟลเดอร์อื่น)");
        }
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

// Keeps a copy of the old content (beside the file, or in the user's folder
// for kept copies), writes into the file itself piece by piece, marking each
// piece in the copy first, and removes the copy once all is on disk.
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
    ::flock(file.fd, LOCK_EX); // the clean-up leaves a file being written alone
    KeptCopyWriter kept;
    if (!kept.Make(file.fd, m_plan.Target, m_plan.CopyBeside ? FolderOf(m_plan.Target) : KeptCopiesFolder(),
                   newSize))
        Fail(kSave, errno);
    // To the full length first: after a kill the file is the new content up to
    // the marked piece and the old content cut to the new length after it.
    bool written = Go(FileStep::Write) && ::ftruncate(file.fd, static_cast<off_t>(newSize)) == 0 &&
                   ::lseek(file.fd, 0, SEEK_SET) == 0;
    std::vector<char> buffer(static_cast<std::size_t>(std::min<std::int64_t>(newSize, kChunk)));
    std::uint64_t digest = Digest(nullptr, 0);
    for (std::int64_t at = 0; written && at < newSize;) {
        const long got = ReadAt(s.file.fd, buffer.data(), buffer.size(), at);
        if (got <= 0) {
            errno = got == 0 ? EIO : errno;
            written = false;
            break;
        }
        for (long done = 0; written && done < got;) {
            const std::size_t piece =
                std::min<std::size_t>(KeptCopyWriter::kMarkedPiece, static_cast<std::size_t>(got - done));
            const char* bytes = buffer.data() + done;
            written =
                kept.Mark(at + done, bytes, piece, digest) && Services().WriteAll(file.fd, bytes, piece);
            digest = Digest(bytes, piece, digest);
            done += static_cast<long>(piece);
        }
        at += got;
    }
    written = written && Go(FileStep::Fsync) && ::fsync(file.fd) == 0;
    if (!written) {
        const int error = errno;
        if (kept.PutBack(file.fd))
            kept.Remove();
        Fail(kSave, error);
    }
    kept.Remove();
}

void WriteDocumentFile(const SavePlan& plan, const std::string& shownPath, const std::string& bytes)
{
    SafeWrite write(plan, shownPath);
    write.Write(bytes);
    write.Commit();
}

} // namespace vrk
