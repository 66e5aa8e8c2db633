// The parties directory: remembering, finding, CSV out and in, and two
// programs writing at once.
#include "model/PartyDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace vrk {
namespace {

namespace fs = std::filesystem;

class PartyDirectoryTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("vrk-parties-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string Path() const { return (m_dir / "sub" / "parties.sqlite3").string(); }
    fs::path m_dir;
};

std::vector<std::string> Names(const std::vector<TaxParty>& parties)
{
    std::vector<std::string> names;
    for (const TaxParty& p : parties)
        names.push_back(p.Name + "/" + p.Tin + "/" + p.Branch);
    return names;
}

TEST_F(PartyDirectoryTest, RemembersFindsAndTravelsAsCsv)
{
    PartyDirectory dir(Path());
    dir.Remember({"บริษัท ก จำกัด", "0105551234567", "00000", {}});
    dir.Remember({"ร้านข", "", "", {}});
    dir.Remember({"บริษัท ก จำกัด (มหาชน)", "0105551234567", "00000", {}}); // renamed, one party
    dir.Remember({"บริษัท ก จำกัด", "0105551234567", "00002", {}});         // another branch
    dir.Remember({"", "3101234567893", "00000", {}});                    // no name: not kept
    EXPECT_EQ(Names(dir.Matches("บริษัท")),
              (std::vector<std::string>{"บริษัท ก จำกัด/0105551234567/00002",
                                        "บริษัท ก จำกัด (มหาชน)/0105551234567/00000"}));
    EXPECT_EQ(dir.Matches("01055").size(), 2u);
    EXPECT_EQ(Names(dir.Matches("ข")), (std::vector<std::string>{"ร้านข//00000"}));
    EXPECT_TRUE(dir.Matches("3101").empty());

    const std::string csv = dir.ExportCsv();
    PartyDirectory other((m_dir / "other.sqlite3").string());
    EXPECT_EQ(other.ImportCsv(csv + "\"=bad\",0105551234562,00000\r\nไม่มีสาขา,,12\r\n"), 3);
    EXPECT_EQ(other.ExportCsv(), csv);
}

TEST_F(PartyDirectoryTest, TwoProgramsWritingAtOnceLoseNothing)
{
    {
        PartyDirectory made(Path());
    }
    constexpr int kEach = 150;
    std::vector<pid_t> children;
    for (int program = 0; program < 2; ++program) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            int code = 0;
            try {
                PartyDirectory dir(Path());
                for (int i = 0; i < kEach; ++i) {
                    TaxParty party;
                    party.Name = std::string(program == 0 ? "p0-" : "p1-").append(std::to_string(i));
                    dir.Remember(party);
                }
            } catch (...) {
                code = 1;
            }
            ::_exit(code);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    PartyDirectory dir(Path());
    EXPECT_EQ(dir.Matches("p0-", 1000).size(), static_cast<std::size_t>(kEach));
    EXPECT_EQ(dir.Matches("p1-", 1000).size(), static_cast<std::size_t>(kEach));
}

} // namespace
} // namespace vrk
