#include "Recovery.h"

#include "SafeWrite.h"
#include "SaveSteps.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vrk {
namespace {

const char kMagic[] = "VRK-RECOVERY-1\n";
// After the document's bytes, when it has tax details: this line, then the
// side file's text. Older recovery files end with the document.
const char kTaxMark[] = "VRK-TAX\n";
const char* const kSuffix = ".vxr";
const char* const kLockSuffix = ".lock";

void PutU64(std::string& out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

bool GetU64(std::string_view& in, std::uint64_t& value)
{
    if (in.size() < 8)
        return false;
    value = 0;
    for (int i = 0; i < 8; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[static_cast<std::size_t>(i)]))
                 << (8 * i);
    in.remove_prefix(8);
    return true;
}

bool EndsWith(const std::string& text, const char* suffix)
{
    const std::size_t n = std::strlen(suffix);
    return text.size() > n && text.compare(text.size() - n, n, suffix) == 0;
}

std::string RandomHex()
{
    unsigned char random[8] = {};
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
        throw IoError("สร้างแฟ้ม", "recovery", std::strerror(errno));
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : random) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// Opens a lock of another session without waiting (a pipe put there must not
// hang the start); -1 unless it is a regular file.
int OpenLock(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::string RecoveryFolder()
{
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/')
        return std::string(state) + "/vrk";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/state/vrk";
}

void WriteRecoveryFile(const std::string& path, const TVrkObj& doc, std::string_view taxText)
{
    std::string bytes(kMagic);
    PutU64(bytes, doc.FileName().size());
    bytes += doc.FileName();
    const std::optional<FileStamp> stamp = doc.Stamp();
    PutU64(bytes, stamp ? 1 : 0);
    const FileStamp s = stamp.value_or(FileStamp{});
    PutU64(bytes, s.Device);
    PutU64(bytes, s.Inode);
    PutU64(bytes, static_cast<std::uint64_t>(s.Size));
    PutU64(bytes, static_cast<std::uint64_t>(s.ModifiedNs));
    bytes += doc.FileBytes();
    if (!taxText.empty()) {
        bytes += kTaxMark;
        bytes += taxText;
    }
    SafeWrite write(path, path, -1, 0600);
    write.Write(bytes);
    write.Commit();
}

void ReadRecoveryFile(const std::string& path, TVrkObj& doc, std::string* taxText)
{
    if (taxText != nullptr)
        taxText->clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw IoError("เปิดแฟ้ม", path, std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw IoError("เปิดแฟ้ม", path, "ไม่ใช่แฟ้มข้อมูลธรรมดา");
    }
    if (st.st_size > kMaxRecoveryFileBytes) {
        ::close(fd);
        throw IoError("อ่านแฟ้ม", path,
                      "แฟ้มกู้คืนข้อมูลนี้ใหญ่เกินกว่าเอกสารใด ๆ จะเป็นได้ จึงไม่อ่านและข้ามไป "
                      "(แฟ้มยังอยู่ที่เดิม)");
    }
    std::string bytes;
    char buffer[65536];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0)
            bytes.append(buffer, static_cast<std::size_t>(got));
    const int error = errno;
    ::close(fd);
    if (got < 0)
        throw IoError("อ่านแฟ้ม", path, std::strerror(error));

    const std::string broken = "ไม่ใช่แฟ้มกู้คืนข้อมูลที่สมบูรณ์";
    std::string_view in(bytes);
    if (!in.starts_with(kMagic))
        throw IoError("อ่านแฟ้ม", path, broken);
    in.remove_prefix(std::strlen(kMagic));
    std::uint64_t nameLength = 0;
    if (!GetU64(in, nameLength) || nameLength > in.size())
        throw IoError("อ่านแฟ้ม", path, broken);
    const std::string fileName(in.substr(0, nameLength));
    in.remove_prefix(nameLength);
    std::uint64_t hasStamp = 0;
    FileStamp stamp;
    std::uint64_t size = 0;
    std::uint64_t modified = 0;
    if (!GetU64(in, hasStamp) || !GetU64(in, stamp.Device) || !GetU64(in, stamp.Inode) || !GetU64(in, size) ||
        !GetU64(in, modified))
        throw IoError("อ่านแฟ้ม", path, broken);
    stamp.Size = static_cast<std::int64_t>(size);
    stamp.ModifiedNs = static_cast<std::int64_t>(modified);
    // The document's length is in its header: the counts at bytes 18 and 20.
    if (in.size() >= kHeaderSize) {
        const auto count = [&](std::size_t at) {
            return static_cast<std::size_t>(static_cast<unsigned char>(in[at])) |
                   static_cast<std::size_t>(static_cast<unsigned char>(in[at + 1])) << 8;
        };
        const std::size_t documentSize = kHeaderSize + kRecordSize * (count(18) + count(20));
        if (in.size() > documentSize) {
            std::string_view tail = in.substr(documentSize);
            if (!tail.starts_with(kTaxMark))
                throw IoError("อ่านแฟ้ม", path, broken);
            tail.remove_prefix(std::strlen(kTaxMark));
            if (taxText != nullptr)
                *taxText = std::string(tail);
            in = in.substr(0, documentSize);
        }
    }
    doc.LoadRecovered(in, path, fileName, hasStamp != 0 ? std::optional<FileStamp>(stamp) : std::nullopt);
}

RecoverySession::RecoverySession(std::string folder) : m_folder(std::move(folder)), m_name(RandomHex())
{
    save::MakePrivateFolder(m_folder);
    const std::string lock = m_folder + "/" + m_name + kLockSuffix;
    m_lock = ::open(lock.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_lock < 0 || ::flock(m_lock, LOCK_EX | LOCK_NB) != 0)
        throw IoError("สร้างแฟ้ม", lock, std::strerror(errno));
}

RecoverySession::~RecoverySession()
{
    if (m_lock >= 0)
        ::close(m_lock); // the files stay: a session that did not end normally left them
}

std::string RecoverySession::FileFor(std::uint64_t id) const
{
    return m_folder + "/" + m_name + "-" + std::to_string(id) + kSuffix;
}

std::vector<std::string> RecoverySession::LeftBehind() const
{
    std::vector<std::pair<std::int64_t, std::string>> found;
    DIR* dir = ::opendir(m_folder.c_str());
    if (dir == nullptr)
        return {};
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        names.emplace_back(entry->d_name);
    ::closedir(dir);
    for (const std::string& name : names) {
        const std::string::size_type dash = name.find('-');
        if (!EndsWith(name, kSuffix) || dash == std::string::npos || name.compare(0, dash, m_name) == 0)
            continue;
        // The lock of the session that wrote it: held while that program runs.
        const std::string lock = m_folder + "/" + name.substr(0, dash) + kLockSuffix;
        // A lock that is there but not a regular file cannot tell: its files are skipped.
        struct stat lockSt {};
        const bool lockThere = ::lstat(lock.c_str(), &lockSt) == 0;
        const int fd = OpenLock(lock);
        const bool running = (lockThere && fd < 0) || (fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) != 0);
        if (fd >= 0)
            ::close(fd);
        struct stat st {};
        const std::string path = m_folder + "/" + name;
        if (!running && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            found.emplace_back(static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                               path);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& [time, path] : found)
        paths.push_back(path);
    return paths;
}

void RecoverySession::RemoveEndedLocks() const
{
    DIR* dir = ::opendir(m_folder.c_str());
    if (dir == nullptr)
        return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        names.emplace_back(entry->d_name);
    ::closedir(dir);
    for (const std::string& name : names) {
        if (!EndsWith(name, kLockSuffix) || name.compare(0, m_name.size(), m_name) == 0)
            continue;
        const std::string session = name.substr(0, name.size() - std::strlen(kLockSuffix));
        const bool hasFiles = std::any_of(names.begin(), names.end(), [&](const std::string& other) {
            return other.compare(0, session.size() + 1, session + "-") == 0;
        });
        const std::string lock = m_folder + "/" + name;
        const int fd = OpenLock(lock);
        if (fd >= 0 && !hasFiles && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(lock.c_str());
        if (fd >= 0)
            ::close(fd);
    }
}

void RecoverySession::RemoveAll()
{
    DIR* dir = ::opendir(m_folder.c_str());
    if (dir != nullptr) {
        std::vector<std::string> ours;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.compare(0, m_name.size() + 1, m_name + "-") == 0 && EndsWith(name, kSuffix))
                ours.push_back(m_folder + "/" + name);
        }
        ::closedir(dir);
        for (const std::string& path : ours)
            ::unlink(path.c_str());
    }
    ::unlink((m_folder + "/" + m_name + kLockSuffix).c_str());
}

RecoveryClaim::RecoveryClaim(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    // Taken, and the file still there once taken: another copy that claimed it
    // first removes it before letting go.
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
        st.st_nlink > 0)
        m_fd = fd;
    else if (fd >= 0)
        ::close(fd);
}

RecoveryClaim::~RecoveryClaim()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace vrk
