#include "model/Recovery.h"

#include "ChildProcess.h"
#include "FileHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sys/stat.h>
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

// The folder holds the user's unsaved entries: used only when it is the user's
// own and closed to others, and its files are the user's alone.
TEST_F(RecoveryTest, FolderMustBePrivate)
{
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* name;
        mode_t mode;
        bool otherOwner;
        const char* messagePart; // empty: used
    };
    const Case cases[] = {
        {"private", 0700, false, ""},
        {"openToOthers", 0755, false, "ผู้ใช้อื่นเข้าถึง"},
        {"ownedByAnotherUser", 0700, true, "ผู้ใช้อื่น"},
    };
    for (const Case& c : cases) {
        if (c.otherOwner && !root) {
            std::cout << "skipped " << c.name << ": a folder of another user can only be made as root\n";
            continue;
        }
        const fs::path folder = m_dir / c.name;
        fs::create_directories(folder);
        ::chmod(folder.c_str(), c.mode);
        if (c.otherOwner)
            ::chown(folder.c_str(), testing_model::kOther, testing_model::kOther);
        try {
            RecoverySession session(folder.string());
            EXPECT_STREQ(c.messagePart, "") << c.name << " was used";
            TVrkObj doc;
            doc.AddRcp(Entry(1, "a"));
            WriteRecoveryFile(session.FileFor(1), doc);
            EXPECT_EQ(fs::status(session.FileFor(1)).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write);
        } catch (const IoError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(folder.string()), std::string::npos) << text;
            EXPECT_NE(std::string(c.messagePart), "") << c.name << ": " << text;
            EXPECT_NE(text.find(c.messagePart), std::string::npos) << text;
        }
    }
}

// What another program put in the folder never stops a start: a lock that is
// a pipe is not waited on (its files are skipped), a recovery file larger than
// any document makes is refused without being read.
TEST_F(RecoveryTest, StrangeFilesInTheFolderAreSkipped)
{
    TVrkObj doc;
    doc.AddRcp(Entry(1, "a"));
    {
        RecoverySession killed(m_dir.string());
        WriteRecoveryFile(killed.FileFor(1), doc);
    }
    const std::string piped = (m_dir / "0123456789abcdef-1.vxr").string();
    WriteRecoveryFile(piped, doc);
    ASSERT_EQ(::mkfifo((m_dir / "0123456789abcdef.lock").c_str(), 0600), 0);
    const std::string huge = (m_dir / "fedcba9876543210-1.vxr").string();
    WriteRecoveryFile(huge, doc);
    fs::resize_file(huge, static_cast<std::uintmax_t>(kMaxRecoveryFileBytes) + 1);

    const int result = testing_model::InChild([&] {
        ::alarm(30); // a start that waited on the pipe would end here
        RecoverySession next(m_dir.string());
        const std::vector<std::string> left = next.LeftBehind();
        next.RemoveEndedLocks();
        if (left.size() != 2 || std::find(left.begin(), left.end(), piped) != left.end() ||
            std::find(left.begin(), left.end(), huge) == left.end())
            return 3;
        TVrkObj back;
        back.AddRcp(Entry(2, "kept"));
        try {
            ReadRecoveryFile(huge, back);
        } catch (const IoError& e) {
            return std::string(e.what()).find("ใหญ่เกิน") != std::string::npos && back.CountRcp() == 1 ? 0 : 4;
        }
        return 5;
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(fs::exists(huge)); // left where it is
}

// Two copies started together: the one that claims a left-behind file first
// asks about it; the other skips it, also once it has been dealt with.
TEST_F(RecoveryTest, ALeftBehindFileIsClaimedByOneCopy)
{
    fs::create_directories(m_dir);
    ::chmod(m_dir.c_str(), 0700);
    const std::string path = (m_dir / "0123456789abcdef-1.vxr").string();
    TVrkObj doc;
    WriteRecoveryFile(path, doc);
    {
        const RecoveryClaim first(path);
        const RecoveryClaim second(path);
        EXPECT_TRUE(first.Held());
        EXPECT_FALSE(second.Held());
        fs::remove(path); // answered: the first removes it before letting go
    }
    const RecoveryClaim late(path);
    EXPECT_FALSE(late.Held());
}

} // namespace
} // namespace vrk
