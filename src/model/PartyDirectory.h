#pragma once

#include "TaxDetails.h"

#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace vrk {

// The user's folder for the parties directory: $XDG_DATA_HOME/vrk, or
// ~/.local/share/vrk when that is not set.
std::string PartyDirectoryPath();

// Every party the user has typed, kept in one SQLite file per user, so that
// the next invoice to the same party is one choice. Several running copies of
// the program may write at once: SQLite's locking (a write-ahead log and a
// wait for the lock) keeps each write whole. Throws IoError.
class PartyDirectory final {
  public:
    explicit PartyDirectory(const std::string& path);
    ~PartyDirectory();
    PartyDirectory(const PartyDirectory&) = delete;
    PartyDirectory& operator=(const PartyDirectory&) = delete;

    // Adds the party or updates the one with the same tax number and branch
    // (or, without a tax number, the same name). A party without a name is not kept.
    void Remember(const TaxParty& party);
    // Parties whose name contains typed, or whose tax number begins with its
    // digits, the most recently used first.
    std::vector<TaxParty> Matches(std::string_view typed, int limit = 20) const;
    // All parties as CSV (name, tax number, branch; UTF-8 with a byte-order mark,
    // lines in CR LF), and back: rows with a bad tax number or branch are
    // skipped. Returns the number of parties taken.
    std::string ExportCsv() const;
    int ImportCsv(std::string_view csv);

  private:
    void Run(const char* sql) const;

    std::string m_path;
    sqlite3* m_db = nullptr;
};

} // namespace vrk
