#include "model/Recovery.h"

#include "FileHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace vrk {
namespace {

namespace fs = std::filesystem;
using testing_model::Entry;

class RecoveryTest : public testing::Test {
  protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("vrk-recovery-" + std::to_string(::getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_F(RecoveryTest, FileBringsBackEntriesNameAndStamp)
{
    fs::create_directories(m_dir);
    const std::string path = (m_dir / "doc.vx").string();
    TVrkObj doc;
    doc.AddRcp(Entry(1, "ขาย"));
    doc.SetHeaderLeft("มีนาคม");
    ASSERT_TRUE(doc.SaveToFile(path));
    doc.AddPmt(Entry(2, "ค่าไฟ"));
    WriteRecoveryFile((m_dir / "r.vxr").string(), doc);

    TVrkObj back;
    ReadRecoveryFile((m_dir / "r.vxr").string(), back);
    EXPECT_EQ(back.FileName(), path);
    EXPECT_TRUE(back.Modified());
    EXPECT_EQ(back.CountRcp(), 1);
    EXPECT_EQ(back.GetDesc(ekPmt, 1), "ค่าไฟ");
    EXPECT_EQ(back.GetHeaderLeft(), "มีนาคม");
    EXPECT_EQ(back.Stamp(), doc.Stamp());
    EXPECT_FALSE(back.ChangedOnDisk(path));

    TVrkObj fresh;
    fresh.AddRcp(Entry(3, "ใหม่"));
    WriteRecoveryFile((m_dir / "n.vxr").string(), fresh);
    ReadRecoveryFile((m_dir / "n.vxr").string(), back);
    EXPECT_EQ(back.FileName(), "");
    EXPECT_FALSE(back.Stamp());

    const std::string whole = [&] {
        std::ifstream in(m_dir / "r.vxr", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    for (const std::size_t cut : {std::size_t{5}, std::size_t{40}, whole.size() - 1}) {
        std::ofstream(m_dir / "cut.vxr", std::ios::binary) << whole.substr(0, cut);
        TVrkObj keep;
        keep.AddRcp(Entry(4, "keep"));
        EXPECT_THROW(ReadRecoveryFile((m_dir / "cut.vxr").string(), keep), IoError) << cut;
        EXPECT_EQ(keep.CountRcp(), 1);
    }
}

// Tax details ride after the document's bytes; a file without them (as older
// programs wrote) reads as before, and bytes after the document that are not
// details make the file broken, not a document with stray bytes.
TEST_F(RecoveryTest, TaxDetailsTextTravelsAfterTheDocument)
{
    fs::create_directories(m_dir);
    TVrkObj doc;
    doc.AddRcp(Entry(1, "ขาย"));
    const std::string path = (m_dir / "t.vxr").string();
    WriteRecoveryFile(path, doc, "{\"format\":\"vrk-tax\"}");
    TVrkObj back;
    std::string tax = "stale";
    ReadRecoveryFile(path, back, &tax);
    EXPECT_EQ(tax, "{\"format\":\"vrk-tax\"}");
    EXPECT_EQ(back.FileBytes(), doc.FileBytes());

    WriteRecoveryFile(path, doc);
    ReadRecoveryFile(path, back, &tax);
    EXPECT_EQ(tax, "");
    EXPECT_EQ(back.CountRcp(), 1);

    std::ofstream(path, std::ios::binary | std::ios::app) << "junk";
    EXPECT_THROW(ReadRecoveryFile(path, back, &tax), IoError);
}

// A session's files are left behind for the next start only once the session
// is gone; a normal end removes them.
TEST_F(RecoveryTest, FilesOfAnEndedSessionAreLeftBehindForTheNext)
{
    TVrkObj doc;
    doc.AddRcp(Entry(1, "a"));
    auto first = std::make_unique<RecoverySession>(m_dir.string());
    EXPECT_EQ(fs::status(m_dir).permissions() & fs::perms::all, fs::perms::owner_all);
    WriteRecoveryFile(first->FileFor(1), doc);
    WriteRecoveryFile(first->FileFor(2), doc);
    RecoverySession second(m_dir.string());
    EXPECT_TRUE(second.LeftBehind().empty()); // the first still runs
    const std::string kept = first->FileFor(1);
    first.reset();
    const std::vector<std::string> left = second.LeftBehind();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], kept);

    WriteRecoveryFile(second.FileFor(1), doc);
    for (const std::string& path : left)
        fs::remove(path);
    RecoverySession third(m_dir.string());
    second.RemoveAll();
    EXPECT_TRUE(third.LeftBehind().empty());
    third.RemoveEndedLocks();
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(m_dir))
        ++files;
    EXPECT_EQ(files, 1u); // the third's own lock; the others' locks went with their files
}

} // namespace
} // namespace vrk
