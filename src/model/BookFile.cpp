#include "Book.h"

#include "SaveFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vrk {
namespace {

std::string Reason(int error)
{
    return std::strerror(error);
}

// Closes a descriptor when it goes out of scope.
struct FdGuard {
    int fd = -1;
    ~FdGuard()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

std::string FolderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void ReadExactly(int fd, void* data, std::size_t size, const std::string& path)
{
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const long got = Services().Read(fd, p, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw IoError("อ่านแฟ้ม", path, Reason(errno));
        if (got == 0)
            throw IoError("อ่านแฟ้ม", path, "ข้อมูลในแฟ้มไม่ครบ (แฟ้มสิ้นสุดก่อนกำหนด)");
        p += got;
        size -= static_cast<std::size_t>(got);
    }
}

void ReadList(int fd, EntryList& list, std::size_t count, const std::string& path)
{
    list.resize(count);
    ReadExactly(fd, list.data(), count * sizeof(TEntryRec), path);
    for (TEntryRec& e : list) { // over-long texts are cut as adding an entry does
        e.Bill.Length = static_cast<std::uint8_t>(e.Bill.Size());
        e.Desc.Length = static_cast<std::uint8_t>(e.Desc.Size());
    }
}

} // namespace

std::int32_t TVrkObj::FileSizeNeeded() const
{
    return static_cast<std::int32_t>(kHeaderSize + kRecordSize * (m_rcp.size() + m_pmt.size()));
}

void TVrkObj::LoadFromFile(const std::string& path)
{
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr)
        RemoveLeftovers(resolved);
    // Never waits on a pipe or device put in the file's place.
    FdGuard file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0)
        throw IoError("เปิดแฟ้ม", path, Reason(errno));
    struct stat st {};
    if (::fstat(file.fd, &st) != 0)
        throw IoError("เปิดแฟ้ม", path, Reason(errno));
    if (!S_ISREG(st.st_mode))
        throw IoError("เปิดแฟ้ม", path, "ไม่ใช่แฟ้มข้อมูลธรรมดา");
    ::fcntl(file.fd, F_SETFL, ::fcntl(file.fd, F_GETFL) & ~O_NONBLOCK);
    TFileHeader header;
    ReadExactly(file.fd, &header, sizeof header, path);
    EntryList rcp;
    EntryList pmt;
    ReadList(file.fd, rcp, header.RcpCount, path);
    ReadList(file.fd, pmt, header.PmtCount, path);

    m_header = header;
    m_rcp.swap(rcp);
    m_pmt.swap(pmt);
    m_fileName = path;
    m_modified = false;
    m_stamp = StampOf(file.fd);
}

bool TVrkObj::ChangedOnDisk(const std::string& path) const
{
    if (!m_stamp || m_fileName.empty() || (path != m_fileName && !SameFile(path, m_fileName)))
        return false;
    const std::optional<FileStamp> now = StampOf(path);
    return now && *now != *m_stamp; // a file since removed holds nothing to lose
}

std::string TVrkObj::FileBytes() const
{
    TFileHeader header = m_header;
    header.Signature.AssignBytes("VRK");
    header.Version = kFileVersion;
    header.RcpCount = static_cast<std::uint16_t>(m_rcp.size());
    header.PmtCount = static_cast<std::uint16_t>(m_pmt.size());
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(FileSizeNeeded()));
    bytes.append(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char*>(m_rcp.data()), m_rcp.size() * sizeof(TEntryRec));
    bytes.append(reinterpret_cast<const char*>(m_pmt.data()), m_pmt.size() * sizeof(TEntryRec));
    return bytes;
}

void TVrkObj::LoadRecovered(std::string_view bytes, const std::string& shownPath, const std::string& fileName,
                            std::optional<FileStamp> stamp)
{
    TFileHeader header;
    if (bytes.size() < sizeof header)
        throw IoError("อ่านแฟ้ม", shownPath, "ข้อมูลในแฟ้มไม่ครบ (แฟ้มสิ้นสุดก่อนกำหนด)");
    std::memcpy(&header, bytes.data(), sizeof header);
    const std::size_t rcpBytes = header.RcpCount * sizeof(TEntryRec);
    const std::size_t pmtBytes = header.PmtCount * sizeof(TEntryRec);
    if (bytes.size() != sizeof header + rcpBytes + pmtBytes)
        throw IoError("อ่านแฟ้ม", shownPath, "ข้อมูลในแฟ้มไม่ครบ (แฟ้มสิ้นสุดก่อนกำหนด)");
    EntryList rcp(header.RcpCount);
    EntryList pmt(header.PmtCount);
    if (rcpBytes > 0)
        std::memcpy(rcp.data(), bytes.data() + sizeof header, rcpBytes);
    if (pmtBytes > 0)
        std::memcpy(pmt.data(), bytes.data() + sizeof header + rcpBytes, pmtBytes);
    for (EntryList* list : {&rcp, &pmt})
        for (TEntryRec& e : *list) { // over-long texts are cut as reading a file does
            e.Bill.Length = static_cast<std::uint8_t>(e.Bill.Size());
            e.Desc.Length = static_cast<std::uint8_t>(e.Desc.Size());
        }
    m_header = header;
    m_rcp.swap(rcp);
    m_pmt.swap(pmt);
    m_fileName = fileName;
    m_stamp = stamp;
    SetModified(true);
}

bool TVrkObj::SaveToFile(const std::string& path)
{
    const SavePlan plan = PlanSave(path, path);
    const std::string folder = FolderOf(plan.Target);
    RemoveLeftovers(plan.Target);

    const std::int64_t needed = BytesNeeded(plan, FileSizeNeeded());
    const std::int64_t free = Services().FreeBytes(folder);
    if (free < 0) {
        // The volume cannot be asked when the folder is missing or no folder:
        // that is the cause to tell, not a lack of space.
        struct stat dir {};
        if (::stat(folder.c_str(), &dir) != 0)
            throw IoError("บันทึกแฟ้ม", path, Reason(errno));
        if (!S_ISDIR(dir.st_mode))
            throw IoError("บันทึกแฟ้ม", path, Reason(ENOTDIR));
    }
    if (needed >= free) {
        Services().Beep();
        return false;
    }

    const std::string bytes = FileBytes();
    WriteDocumentFile(plan, path, bytes);

    m_stamp = StampOf(plan.Target);
    std::memcpy(&m_header, bytes.data(), sizeof m_header);
    m_fileName = path;
    m_modified = false;
    return true;
}

} // namespace vrk
