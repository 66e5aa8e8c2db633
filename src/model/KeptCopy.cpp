#include "KeptCopy.h"

#include "KeptCopyRecord.h"
#include "Recovery.h"
#include "SafeWrite.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vrk {
namespace save {
namespace {

const char kMagic[8] = {'V', 'R', 'K', 'K', 'E', 'P', 'T', '1'};
enum Field : std::size_t {
    kDevice = 8,
    kInode = 16,
    kOldSize = 24,
    kModified = 32,
    kChanged = 40,
    kOldDigest = 48,
    kNewSize = 56,
    kPathLength = 64,
    kMarkAt = 72,
    kMarkEnd = 80,
    kPrefixDigest = 88,
    kPath = 96, // then the target's absolute path, the old content and the marked piece
};

void PutU64(char* at, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint64_t GetU64(const char* at)
{
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(at[i])) << (8 * i);
    return value;
}

std::int64_t Nanoseconds(const timespec& t)
{
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Reads the whole of an open file from offset, or false.
bool ReadFrom(int fd, std::int64_t offset, std::int64_t size, std::string& bytes)
{
    bytes.assign(static_cast<std::size_t>(size), '\0');
    return ReadAt(fd, bytes.data(), bytes.size(), offset) == static_cast<long>(size);
}

struct Record {
    std::string Header; // the fixed part
    std::string Target;
    std::int64_t DataAt = 0;
    std::string Piece; // the new bytes of the marked piece
    std::uint64_t Field(std::size_t at) const { return GetU64(Header.data() + at); }
    std::int64_t Signed(std::size_t at) const { return static_cast<std::int64_t>(Field(at)); }
};

bool ReadRecord(int fd, Record& record)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size < static_cast<off_t>(kPath) ||
        !ReadFrom(fd, 0, static_cast<std::int64_t>(kPath), record.Header) ||
        std::memcmp(record.Header.data(), kMagic, sizeof kMagic) != 0)
        return false;
    const std::uint64_t pathLength = record.Field(kPathLength);
    const std::uint64_t oldSize = record.Field(kOldSize);
    if (pathLength > PATH_MAX || oldSize > static_cast<std::uint64_t>(st.st_size) ||
        static_cast<std::uint64_t>(st.st_size) !=
            kPath + pathLength + oldSize + KeptCopyWriter::kMarkedPiece ||
        record.Field(kMarkEnd) < record.Field(kMarkAt) ||
        record.Field(kMarkEnd) - record.Field(kMarkAt) > KeptCopyWriter::kMarkedPiece)
        return false;
    record.DataAt = static_cast<std::int64_t>(kPath + pathLength);
    return ReadFrom(fd, static_cast<std::int64_t>(kPath), static_cast<std::int64_t>(pathLength),
                    record.Target) &&
           ReadFrom(fd, record.DataAt + static_cast<std::int64_t>(oldSize),
                    static_cast<std::int64_t>(KeptCopyWriter::kMarkedPiece), record.Piece);
}

// Whether the file starts as a kept copy's record does (an earlier version
// kept the old bytes alone).
bool HasRecord(int fd)
{
    char magic[sizeof kMagic] = {};
    return ReadAt(fd, magic, sizeof magic, 0) == static_cast<long>(sizeof magic) &&
           std::memcmp(magic, kMagic, sizeof kMagic) == 0;
}

// Whether file is what the marked write left: the new content before the
// marked piece, a start of the piece, then the old content (zeros past its
// end) to the new length. wholeNew tells that the piece, the last, is all in.
bool IsTornByTheWrite(const Record& r, const std::string& file, const std::string& old, bool& wholeNew)
{
    const std::size_t at = static_cast<std::size_t>(r.Field(kMarkAt));
    const std::size_t end = static_cast<std::size_t>(r.Field(kMarkEnd));
    if (file.size() != r.Field(kNewSize) || end > file.size() ||
        Digest(file.data(), at) != r.Field(kPrefixDigest))
        return false;
    auto oldAt = [&old](std::size_t i) { return i < old.size() ? old[i] : '\0'; };
    const char* piece = r.Piece.data();
    std::size_t newUpTo = at; // the new bytes of the piece reach here
    while (newUpTo < end && file[newUpTo] == piece[newUpTo - at])
        ++newUpTo;
    std::size_t oldFrom = file.size(); // the old bytes run from here to the end
    while (oldFrom > at && file[oldFrom - 1] == oldAt(oldFrom - 1))
        --oldFrom;
    wholeNew = end == file.size() && newUpTo == end;
    return oldFrom <= newUpTo;
}

bool PutOldBack(int target, int copy, std::int64_t dataAt, std::int64_t oldSize)
{
    std::string old;
    return ReadFrom(copy, dataAt, oldSize, old) && ::ftruncate(target, static_cast<off_t>(oldSize)) == 0 &&
           ::lseek(target, 0, SEEK_SET) == 0 && WriteRaw(target, old.data(), old.size()) &&
           ::fsync(target) == 0;
}

} // namespace

std::uint64_t Digest(const void* data, std::size_t size, std::uint64_t state)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        state ^= p[i];
        state *= 1099511628211ull;
    }
    return state;
}

std::string AbsoluteTarget(const std::string& target)
{
    char folder[PATH_MAX];
    if (::realpath(FolderOf(target).c_str(), folder) == nullptr)
        return target;
    return JoinPath(folder, BaseOf(target));
}

bool KeptCopyWriter::Make(int target, const std::string& targetPath, const std::string& folder,
                          std::int64_t newSize)
{
    struct stat st {};
    if (::fstat(target, &st) != 0)
        return false;
    m_folder = folder;
    m_oldSize = st.st_size;
    const std::string absolute = AbsoluteTarget(targetPath);
    m_dataAt = static_cast<std::int64_t>(kPath + absolute.size());
    std::string old;
    if (!ReadFrom(target, 0, m_oldSize, old))
        return false;
    std::string header(kPath, '\0');
    std::memcpy(header.data(), kMagic, sizeof kMagic);
    PutU64(&header[kDevice], st.st_dev);
    PutU64(&header[kInode], st.st_ino);
    PutU64(&header[kOldSize], static_cast<std::uint64_t>(m_oldSize));
    PutU64(&header[kModified], static_cast<std::uint64_t>(Nanoseconds(st.st_mtim)));
    PutU64(&header[kChanged], static_cast<std::uint64_t>(Nanoseconds(st.st_ctim)));
    PutU64(&header[kOldDigest], Digest(old.data(), old.size()));
    PutU64(&header[kNewSize], static_cast<std::uint64_t>(newSize));
    PutU64(&header[kPathLength], absolute.size());
    PutU64(&header[kPrefixDigest], Digest(nullptr, 0));
    header += absolute;

    if (!Go(FileStep::Open))
        return false;
    const std::string base = BaseOf(targetPath);
    const std::string partName = RandomName(folder, base, kNewSuffix);
    m_file.fd = ::open(partName.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_file.fd < 0)
        return false;
    ::flock(m_file.fd, LOCK_EX); // a running write's copy is never judged
    const std::string copyName = RandomName(folder, base, kCopySuffix);
    const bool kept = WriteRaw(m_file.fd, header.data(), header.size()) && Go(FileStep::Write) &&
                      Services().WriteAll(m_file.fd, old.data(), old.size()) &&
                      ::ftruncate(m_file.fd, static_cast<off_t>(m_dataAt + m_oldSize + kMarkedPiece)) == 0 &&
                      Go(FileStep::Fsync) && ::fsync(m_file.fd) == 0 && Go(FileStep::Rename) &&
                      ::rename(partName.c_str(), copyName.c_str()) == 0 && Go(FileStep::DirFsync);
    if (!kept) {
        const int error = errno;
        ::unlink(partName.c_str());
        ::unlink(copyName.c_str());
        m_file.Close();
        errno = error;
        return false;
    }
    m_name = copyName;
    SyncFolder(folder);
    return true;
}

bool KeptCopyWriter::Mark(std::int64_t at, const void* data, std::size_t size, std::uint64_t prefixDigest)
{
    // Where the piece goes, in one write within the first page, before its
    // bytes: a kill between leaves the piece's place still old in the file,
    // which the judgement accepts whatever the bytes recorded.
    char mark[24];
    PutU64(mark, static_cast<std::uint64_t>(at));
    PutU64(mark + 8, static_cast<std::uint64_t>(at) + size);
    PutU64(mark + 16, prefixDigest);
    size = std::min(size, kMarkedPiece);
    return ::pwrite(m_file.fd, mark, sizeof mark, static_cast<off_t>(kMarkAt)) ==
               static_cast<ssize_t>(sizeof mark) &&
           ::pwrite(m_file.fd, data, size, static_cast<off_t>(m_dataAt + m_oldSize)) ==
               static_cast<ssize_t>(size);
}

bool KeptCopyWriter::PutBack(int target)
{
    return m_file.fd >= 0 && PutOldBack(target, m_file.fd, m_dataAt, m_oldSize);
}

void KeptCopyWriter::Remove()
{
    if (!m_name.empty()) {
        ::unlink(m_name.c_str());
        SyncFolder(m_folder);
    }
    m_name.clear();
    m_file.Close();
}

bool ReadKeptCopy(int fd, std::string& target, std::int64_t& oldSize, std::int64_t& modifiedNs)
{
    Record r;
    if (!ReadRecord(fd, r))
        return false;
    target = r.Target;
    oldSize = r.Signed(kOldSize);
    modifiedNs = r.Signed(kModified);
    return true;
}

void SettleKeptCopy(const std::string& copyPath, const std::string& target)
{
    FdGuard copy{OpenRegular(copyPath, O_RDONLY | O_NOFOLLOW)};
    struct stat own {};
    if (copy.fd < 0 || ::fstat(copy.fd, &own) != 0 || own.st_uid != ::geteuid() ||
        ::flock(copy.fd, LOCK_EX | LOCK_NB) != 0)
        return; // not ours, or its write still runs
    Record r;
    std::string old;
    if (!ReadRecord(copy.fd, r) || r.Target != AbsoluteTarget(target) ||
        !ReadFrom(copy.fd, r.DataAt, r.Signed(kOldSize), old) ||
        Digest(old.data(), old.size()) != r.Field(kOldDigest))
        return;
    FdGuard file{OpenRegular(target, O_RDWR | O_NOFOLLOW)};
    struct stat st {};
    if (file.fd < 0 || ::flock(file.fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(file.fd, &st) != 0 ||
        st.st_dev != r.Field(kDevice) || st.st_ino != r.Field(kInode))
        return; // another file under that name now: its copy stays for the user
    std::string now;
    if (!ReadFrom(file.fd, 0, st.st_size, now))
        return;
    bool wholeNew = false;
    if (now == old || (IsTornByTheWrite(r, now, old, wholeNew) &&
                       (wholeNew || PutOldBack(file.fd, copy.fd, r.DataAt, r.Signed(kOldSize))))) {
        ::unlink(copyPath.c_str());
        SyncFolder(FolderOf(copyPath));
    }
}

} // namespace save

using namespace save;

std::string KeptCopiesFolder()
{
    return RecoveryFolder() + "/kept";
}

std::vector<KeptCopy> KeptCopiesOf(const std::string& target)
{
    const std::string absolute = AbsoluteTarget(target);
    const std::string base = BaseOf(target).substr(0, 200);
    std::vector<KeptCopy> found;
    for (const std::string& folder : {FolderOf(target), KeptCopiesFolder()}) {
        DIR* dir = ::opendir(folder.c_str());
        if (dir == nullptr)
            continue;
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(dir))
            if (LeftoverKind(entry->d_name) == kCopySuffix && LeftoverBase(entry->d_name) == base)
                names.emplace_back(JoinPath(folder, entry->d_name));
        ::closedir(dir);
        for (const std::string& name : names) {
            FdGuard copy{OpenRegular(name, O_RDONLY | O_NOFOLLOW)};
            struct stat st {};
            KeptCopy kept;
            kept.Path = name;
            if (copy.fd < 0 || ::fstat(copy.fd, &st) != 0 || st.st_uid != ::geteuid() ||
                ::flock(copy.fd, LOCK_SH | LOCK_NB) != 0)
                continue; // not ours, or its write still runs
            if (ReadKeptCopy(copy.fd, kept.Target, kept.Size, kept.ModifiedNs)) {
                if (kept.Target == absolute)
                    found.push_back(kept);
            } else if (folder == FolderOf(target) && !HasRecord(copy.fd)) {
                // A copy of an earlier version, the old bytes alone: it cannot
                // be judged, so it is offered as it is.
                kept.Target = absolute;
                kept.Size = st.st_size;
                kept.ModifiedNs = Nanoseconds(st.st_mtim);
                found.push_back(kept);
            }
        }
    }
    return found;
}

void SaveKeptCopyAs(const KeptCopy& kept, const std::string& path, const std::string& shownPath)
{
    FdGuard copy{OpenRegular(kept.Path, O_RDONLY | O_NOFOLLOW)};
    if (copy.fd < 0)
        throw IoError("อ่านแฟ้ม", kept.Path, Reason(errno));
    Record r;
    std::string old;
    const bool read = ReadRecord(copy.fd, r) ? ReadFrom(copy.fd, r.DataAt, r.Signed(kOldSize), old)
                                             : !HasRecord(copy.fd) && ReadFrom(copy.fd, 0, kept.Size, old);
    if (!read)
        throw IoError("อ่านแฟ้ม", kept.Path, Reason(EIO));
    SafeWrite write(path, shownPath, static_cast<std::int64_t>(old.size()));
    write.Write(old);
    write.Commit();
    RemoveKeptCopy(kept);
}

void RemoveKeptCopy(const KeptCopy& kept)
{
    ::unlink(kept.Path.c_str());
    SyncFolder(FolderOf(kept.Path));
}

} // namespace vrk
