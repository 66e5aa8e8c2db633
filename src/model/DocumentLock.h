#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vrk {

// Who holds a document open for writing, as its lock file says. The lock file
// ".~lock.NAME.vx#" lies beside the document and holds one line in the form
// office suites write and read: "name,user,host,dd.mm.yyyy hh:mm,pid;" (a
// comma, semicolon or backslash inside a field is escaped with a backslash).
struct LockOwner {
    std::string Name; // the user's full name, may be empty
    std::string User; // login name
    std::string Host;
    std::string Time;     // when the document was opened, "dd.mm.yyyy hh:mm"
    std::int64_t Pid = 0; // 0 when the line names no process of ours
};

// The lock file's path for a document path.
std::string LockFilePath(const std::string& documentPath);

std::string FormatLockLine(const LockOwner& owner);
// None for a line that is not a lock line.
std::optional<LockOwner> ParseLockLine(std::string_view line);

// This process: its user, host, process id and the time now.
LockOwner ThisProcessOwner();
std::string ThisHostName();

// Whether a process of this id runs on this machine.
bool ProcessRuns(std::int64_t pid);
using ProcessCheck = std::function<bool(std::int64_t)>;

// A lock left behind by a process that has gone: on this host, with a process
// id that no longer runs. A lock from another host is never stale: its
// process cannot be checked from here.
bool IsStale(const LockOwner& owner, std::string_view thisHost, const ProcessCheck& runs = ProcessRuns);

// The lock of one document, held by this process while its window is open;
// the lock file is removed when the last holder in this process goes, unless
// another process has taken it over since. A window of this process still
// closing and a new one on the same file share one lock.
class DocumentLock final {
  public:
    enum class Outcome {
        Locked,      // the lock file is ours (a stale one was taken over)
        HeldByOther, // another live process holds it; holder tells who
        NoLock,      // the folder takes no lock file (read-only media): the document opens without one
    };
    struct Attempt {
        Outcome Result = Outcome::NoLock;
        std::unique_ptr<DocumentLock> Lock; // set when Locked
        LockOwner Holder;                   // set when HeldByOther
    };

    // Takes the lock of the document for me. A lock whose process has gone
    // (IsStale) is taken over without a word.
    static Attempt Take(const std::string& documentPath, const LockOwner& me,
                        const ProcessCheck& runs = ProcessRuns);
    // Writes my lock over whatever is there: the user chose to open anyway.
    static std::unique_ptr<DocumentLock> TakeOver(const std::string& documentPath, const LockOwner& me);
    // The lock there is for the document, if any and readable.
    static std::optional<LockOwner> Read(const std::string& documentPath);

    ~DocumentLock();
    DocumentLock(const DocumentLock&) = delete;
    DocumentLock& operator=(const DocumentLock&) = delete;

    const std::string& Path() const;

    struct File; // the lock file this process wrote, shared by its holders

  private:
    explicit DocumentLock(std::shared_ptr<File> file);

    std::shared_ptr<File> m_file;
};

} // namespace vrk
