#include "model/DocumentLock.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <pwd.h>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace vrk {

namespace {

std::string Escaped(std::string_view field)
{
    std::string out;
    for (const char c : field) {
        if (c == ',' || c == ';' || c == '\\')
            out += '\\';
        if (c != '\n' && c != '\r')
            out += c;
    }
    return out;
}

// The fields of a line up to its closing ";", escapes undone.
std::vector<std::string> SplitFields(std::string_view line)
{
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\' && i + 1 < line.size()) {
            fields.back() += line[++i];
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c == ';' || c == '\n' || c == '\r') {
            break;
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::optional<std::string> ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates the lock file only when there is none: two copies opening at once
// cannot both believe they hold it. False with errno set otherwise.
bool CreateExclusive(const std::string& path, const std::string& line)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    const int saved = errno;
    ::close(fd);
    if (!written) {
        ::unlink(path.c_str());
        errno = saved;
    }
    return written;
}

} // namespace

std::string LockFilePath(const std::string& documentPath)
{
    const std::size_t slash = documentPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : documentPath.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? documentPath : documentPath.substr(slash + 1);
    return folder + ".~lock." + name + "#";
}

std::string FormatLockLine(const LockOwner& owner)
{
    return Escaped(owner.Name) + ',' + Escaped(owner.User) + ',' + Escaped(owner.Host) + ',' +
           Escaped(owner.Time) + ',' + (owner.Pid > 0 ? std::to_string(owner.Pid) : std::string()) + ';';
}

std::optional<LockOwner> ParseLockLine(std::string_view line)
{
    const std::vector<std::string> fields = SplitFields(line);
    if (fields.size() < 4)
        return std::nullopt;
    LockOwner owner{fields[0], fields[1], fields[2], fields[3], 0};
    if (fields.size() >= 5) {
        // Office suites put a profile path here; only a plain number is a process of ours.
        const std::string& pid = fields[4];
        if (!pid.empty() && pid.size() <= 18 && pid.find_first_not_of("0123456789") == std::string::npos)
            owner.Pid = std::stoll(pid);
    }
    return owner;
}

std::string ThisHostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

LockOwner ThisProcessOwner()
{
    LockOwner me;
    if (const passwd* entry = ::getpwuid(::geteuid())) {
        me.User = entry->pw_name ? entry->pw_name : "";
        // The full name is the first part of the comment field.
        const std::string gecos = entry->pw_gecos ? entry->pw_gecos : "";
        me.Name = gecos.substr(0, gecos.find(','));
    }
    me.Host = ThisHostName();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char time[32] = {};
    std::strftime(time, sizeof time, "%d.%m.%Y %H:%M", &local);
    me.Time = time;
    me.Pid = ::getpid();
    return me;
}

bool ProcessRuns(std::int64_t pid)
{
    if (pid <= 0 || pid > INT32_MAX)
        return false;
    // EPERM: it runs, under another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool IsStale(const LockOwner& owner, std::string_view thisHost, const ProcessCheck& runs)
{
    return owner.Pid > 0 && !thisHost.empty() && owner.Host == thisHost && !runs(owner.Pid);
}

struct DocumentLock::File {
    File(std::string path, std::string line) : Path(std::move(path)), Line(std::move(line)) {}
    ~File()
    {
        // Another copy that opened anyway wrote its own line: the lock is its now.
        if (ReadWhole(Path) == Line)
            ::unlink(Path.c_str());
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    std::string Path;
    std::string Line;
};

namespace {

// The lock files this process holds, by path.
std::mutex g_heldMutex;
std::map<std::string, std::weak_ptr<DocumentLock::File>> g_held;

std::shared_ptr<DocumentLock::File> Held(const std::string& path)
{
    const std::lock_guard<std::mutex> guard(g_heldMutex);
    const auto found = g_held.find(path);
    return found == g_held.end() ? nullptr : found->second.lock();
}

std::shared_ptr<DocumentLock::File> Hold(const std::string& path, const std::string& line)
{
    auto file = std::make_shared<DocumentLock::File>(path, line);
    const std::lock_guard<std::mutex> guard(g_heldMutex);
    g_held[path] = file;
    return file;
}

} // namespace

DocumentLock::DocumentLock(std::shared_ptr<File> file) : m_file(std::move(file)) {}

DocumentLock::~DocumentLock() = default;

const std::string& DocumentLock::Path() const
{
    return m_file->Path;
}

std::optional<LockOwner> DocumentLock::Read(const std::string& documentPath)
{
    const auto text = ReadWhole(LockFilePath(documentPath));
    return text ? ParseLockLine(*text) : std::nullopt;
}

DocumentLock::Attempt DocumentLock::Take(const std::string& documentPath, const LockOwner& me,
                                         const ProcessCheck& runs)
{
    const std::string path = LockFilePath(documentPath);
    const std::string line = FormatLockLine(me);
    auto held = Held(path);
    const auto heldBy = held ? ParseLockLine(held->Line) : std::nullopt;
    if (heldBy && heldBy->Host == me.Host && heldBy->Pid == me.Pid)
        return {Outcome::Locked, std::unique_ptr<DocumentLock>(new DocumentLock(std::move(held))), {}};
    // Two rounds: a stale lock is removed once, then created afresh.
    for (int round = 0; round < 2; ++round) {
        if (CreateExclusive(path, line))
            return {Outcome::Locked, std::unique_ptr<DocumentLock>(new DocumentLock(Hold(path, line))), {}};
        if (errno != EEXIST)
            return {Outcome::NoLock, nullptr, {}};
        const auto text = ReadWhole(path);
        const auto holder = text ? ParseLockLine(*text) : std::nullopt;
        if (!holder) {
            // A lock file that says nothing (being written, or damaged) still
            // means someone holds the document.
            return {Outcome::HeldByOther, nullptr, LockOwner{}};
        }
        // A lock naming this very process that it does not hold was left by
        // an earlier process of the same number: stale too.
        const bool mine = holder->Host == me.Host && holder->Pid == me.Pid;
        if (!mine && !IsStale(*holder, me.Host, runs))
            return {Outcome::HeldByOther, nullptr, *holder};
        ::unlink(path.c_str());
    }
    return {Outcome::NoLock, nullptr, {}};
}

std::unique_ptr<DocumentLock> DocumentLock::TakeOver(const std::string& documentPath, const LockOwner& me)
{
    const std::string path = LockFilePath(documentPath);
    const std::string line = FormatLockLine(me);
    ::unlink(path.c_str());
    if (!CreateExclusive(path, line))
        return nullptr;
    return std::unique_ptr<DocumentLock>(new DocumentLock(Hold(path, line)));
}

} // namespace vrk
