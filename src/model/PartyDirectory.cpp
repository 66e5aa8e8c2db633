#include "PartyDirectory.h"

#include "CsvExport.h"
#include "FileAccess.h"
#include "TaxNumber.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace vrk {
namespace {

// A prepared statement, finalised when it goes out of scope.
class Statement final {
  public:
    Statement(sqlite3* db, const char* sql, const std::string& path) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            throw IoError("อ่านแฟ้ม", path, sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Bind(int at, const std::string& text)
    {
        sqlite3_bind_text(m_stmt, at, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void Bind(int at, int value) { sqlite3_bind_int(m_stmt, at, value); }
    bool Step(const std::string& path)
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            throw IoError("บันทึกแฟ้ม", path, sqlite3_errmsg(m_db));
        return false;
    }
    std::string Text(int column) const
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return text ? text : "";
    }

  private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

void MakeFolders(const std::string& folder)
{
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/')
            continue;
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            throw IoError("สร้างโฟลเดอร์", part, std::strerror(errno));
    }
}

// One CSV record's fields (RFC 4180), from text at pos; pos moves past its line end.
std::vector<std::string> CsvRecord(std::string_view text, std::size_t& pos)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    while (pos < text.size()) {
        const char c = text[pos++];
        if (quoted) {
            if (c == '"' && pos < text.size() && text[pos] == '"') {
                fields.back() += '"';
                ++pos;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c == '\n') {
            break;
        } else if (c != '\r') {
            fields.back() += c;
        }
    }
    return fields;
}

} // namespace

std::string PartyDirectoryPath()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/')
        return std::string(data) + "/vrk/parties.sqlite3";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/share/vrk/parties.sqlite3";
}

PartyDirectory::PartyDirectory(const std::string& path) : m_path(path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0)
        MakeFolders(path.substr(0, slash));
    if (sqlite3_open_v2(path.c_str(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string reason = m_db ? sqlite3_errmsg(m_db) : "SQLite";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw IoError("เปิดแฟ้ม", path, reason);
    }
    // Another copy writing holds the lock for a moment: wait for it, not fail.
    sqlite3_busy_timeout(m_db, 10000);
    try {
        Run("PRAGMA journal_mode=WAL");
        Run("CREATE TABLE IF NOT EXISTS party (name TEXT NOT NULL, tin TEXT NOT NULL, branch TEXT NOT NULL, "
            "used INTEGER NOT NULL DEFAULT 0, "
            "UNIQUE (tin, branch, name))");
    } catch (...) {
        sqlite3_close(m_db);
        throw;
    }
}

PartyDirectory::~PartyDirectory()
{
    sqlite3_close(m_db);
}

void PartyDirectory::Run(const char* sql) const
{
    char* error = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string reason = error ? error : "SQLite";
        sqlite3_free(error);
        throw IoError("บันทึกแฟ้ม", m_path, reason);
    }
}

void PartyDirectory::Remember(const TaxParty& party)
{
    if (party.Name.empty())
        return;
    const std::string branch = party.Branch.empty() ? "00000" : party.Branch;
    // A party with a tax number is one party whatever its name is spelt;
    // without one, the name is all there is. One statement: whole or not at all.
    Statement upsert(m_db,
                     party.Tin.empty() ? "INSERT INTO party (name, tin, branch, used) VALUES (?1, '', ?3, "
                                         "(SELECT IFNULL(MAX(used), 0) + 1 FROM party)) "
                                         "ON CONFLICT (tin, branch, name) DO UPDATE SET used = excluded.used"
                                       : "INSERT INTO party (name, tin, branch, used) SELECT ?1, ?2, ?3, "
                                         "(SELECT IFNULL(MAX(used), 0) + 1 FROM party) WHERE NOT EXISTS "
                                         "(SELECT 1 FROM party WHERE tin = ?2 AND branch = ?3); "
                                         "",
                     m_path);
    upsert.Bind(1, party.Name);
    upsert.Bind(2, party.Tin);
    upsert.Bind(3, branch);
    if (party.Tin.empty()) {
        upsert.Step(m_path);
        return;
    }
    Run("BEGIN IMMEDIATE");
    try {
        upsert.Step(m_path);
        Statement update(m_db,
                         "UPDATE party SET name = ?1, used = (SELECT MAX(used) + 1 FROM party) "
                         "WHERE tin = ?2 AND branch = ?3",
                         m_path);
        update.Bind(1, party.Name);
        update.Bind(2, party.Tin);
        update.Bind(3, branch);
        update.Step(m_path);
        Run("COMMIT");
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::vector<TaxParty> PartyDirectory::Matches(std::string_view typed, int limit) const
{
    std::string digits;
    for (char c : typed)
        if (c >= '0' && c <= '9')
            digits += c;
    Statement query(
        m_db,
        "SELECT name, tin, branch FROM party WHERE instr(name, ?1) > 0 OR (?2 <> '' AND tin LIKE ?2 || '%') "
        "ORDER BY used DESC LIMIT ?3",
        m_path);
    query.Bind(1, std::string(typed));
    query.Bind(2, digits.size() == std::string(typed).size() ? digits : std::string());
    query.Bind(3, limit);
    std::vector<TaxParty> found;
    while (query.Step(m_path))
        found.push_back({query.Text(0), query.Text(1), query.Text(2), {}});
    return found;
}

std::string PartyDirectory::ExportCsv() const
{
    std::string out = "\xEF\xBB\xBF";
    out += "ชื่อ,เลขประจำตัวผู้เสียภาษี,สาขา\r\n";
    Statement query(m_db, "SELECT name, tin, branch FROM party ORDER BY name", m_path);
    while (query.Step(m_path))
        out += CsvTextField(query.Text(0)) + "," + query.Text(1) + "," + query.Text(2) + "\r\n";
    return out;
}

int PartyDirectory::ImportCsv(std::string_view csv)
{
    if (csv.starts_with("\xEF\xBB\xBF"))
        csv.remove_prefix(3);
    std::size_t pos = 0;
    CsvRecord(csv, pos); // the header row
    int taken = 0;
    while (pos < csv.size()) {
        std::vector<std::string> fields = CsvRecord(csv, pos);
        if (fields.size() < 3 || fields[0].empty())
            continue;
        // The apostrophe the export puts before a text a spreadsheet would run.
        if (fields[0].size() > 1 && fields[0][0] == '\'' &&
            std::string_view("=+-@\t\r").find(fields[0][1]) != std::string_view::npos)
            fields[0].erase(0, 1);
        TaxParty party{fields[0], fields[1], fields[2].empty() ? "00000" : fields[2], {}};
        if (!party.Tin.empty()) {
            const TaxNumberCheck check = CheckTaxNumber(party.Tin);
            if (!check.Ok())
                continue;
            party.Tin = check.Digits;
        }
        if (!BranchError(party.Branch).empty())
            continue;
        Remember(party);
        ++taken;
    }
    return taken;
}

} // namespace vrk
