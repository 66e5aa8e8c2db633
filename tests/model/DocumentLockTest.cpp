#include "model/DocumentLock.h"

#include "FileHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace vrk {
namespace {

namespace fs = std::filesystem;
using testing_model::ReadAll;
using testing_model::WriteAll;

TEST(LockLine, NamesTheFileBesideTheDocument)
{
    EXPECT_EQ(LockFilePath("/home/a/march.vx"), "/home/a/.~lock.march.vx#");
    EXPECT_EQ(LockFilePath("march.vx"), ".~lock.march.vx#");
}

struct LineCase {
    const char* name;
    const char* line;
    bool valid;
    LockOwner owner;
};

class LockLineParse : public testing::TestWithParam<LineCase> {};

TEST_P(LockLineParse, ReadsTheFieldsOfficeSuitesWrite)
{
    const LineCase& c = GetParam();
    const auto owner = ParseLockLine(c.line);
    ASSERT_EQ(owner.has_value(), c.valid);
    if (!owner)
        return;
    EXPECT_EQ(owner->Name, c.owner.Name);
    EXPECT_EQ(owner->User, c.owner.User);
    EXPECT_EQ(owner->Host, c.owner.Host);
    EXPECT_EQ(owner->Time, c.owner.Time);
    EXPECT_EQ(owner->Pid, c.owner.Pid);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LockLineParse,
    testing::Values(LineCase{"Ours",
                             "Somchai Jaidee,somchai,shop-pc,05.03.2569 09:41,4242;",
                             true,
                             {"Somchai Jaidee", "somchai", "shop-pc", "05.03.2569 09:41", 4242}},
                    LineCase{"OfficeSuiteProfilePath",
                             ",anna,desk,14.12.2023 10:30,file:///home/anna/.config/suite/4;",
                             true,
                             {"", "anna", "desk", "14.12.2023 10:30", 0}},
                    LineCase{"EscapedComma",
                             "Jaidee\\, Somchai,somchai,pc,01.01.2569 08:00,7;",
                             true,
                             {"Jaidee, Somchai", "somchai", "pc", "01.01.2569 08:00", 7}},
                    LineCase{"TooFewFields", "somchai,pc;", false, {}}, LineCase{"Empty", "", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LockLine, WritesWhatItReadsBack)
{
    const LockOwner owner{"A, B; C\\D", "user", "host", "02.01.2569 13:05", 99};
    const std::string line = FormatLockLine(owner);
    EXPECT_EQ(line.back(), ';');
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 0);
    const auto back = ParseLockLine(line);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Name, owner.Name);
    EXPECT_EQ(back->Pid, 99);
}

TEST(LockLine, StaleOnlyWhenItsProcessIsGoneOnThisHost)
{
    const auto gone = [](std::int64_t) { return false; };
    const auto runs = [](std::int64_t) { return true; };
    EXPECT_TRUE(IsStale({"", "u", "here", "", 10}, "here", gone));
    EXPECT_FALSE(IsStale({"", "u", "here", "", 10}, "here", runs));
    EXPECT_FALSE(IsStale({"", "u", "elsewhere", "", 10}, "here", gone)); // cannot be checked
    EXPECT_FALSE(IsStale({"", "u", "here", "", 0}, "here", gone));       // no process named
    EXPECT_TRUE(ProcessRuns(::getpid()));
}

class DocumentLockFiles : public testing::Test {
  protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("vrk-lock-" + std::to_string(::getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_doc = (m_dir / "march.vx").string();
        m_lock = LockFilePath(m_doc);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    static LockOwner Owner(const char* user, const char* host, std::int64_t pid)
    {
        return {"", user, host, "05.03.2569 09:41", pid};
    }

    fs::path m_dir;
    std::string m_doc;
    std::string m_lock;
};

TEST_F(DocumentLockFiles, LockIsWrittenAndRemovedOnClose)
{
    const LockOwner me = Owner("somchai", "shop", 100);
    {
        auto attempt = DocumentLock::Take(m_doc, me);
        ASSERT_EQ(attempt.Result, DocumentLock::Outcome::Locked);
        EXPECT_EQ(ReadAll(m_lock), FormatLockLine(me));
    }
    EXPECT_FALSE(fs::exists(m_lock));
}

TEST_F(DocumentLockFiles, SecondCopyIsToldWhoHoldsIt)
{
    const auto runs = [](std::int64_t) { return true; };
    auto first = DocumentLock::Take(m_doc, Owner("somchai", "shop", 100), runs);
    ASSERT_EQ(first.Result, DocumentLock::Outcome::Locked);
    auto second = DocumentLock::Take(m_doc, Owner("malee", "shop", 200), runs);
    EXPECT_EQ(second.Result, DocumentLock::Outcome::HeldByOther);
    EXPECT_EQ(second.Holder.User, "somchai");
    EXPECT_EQ(second.Lock, nullptr);
    EXPECT_EQ(ReadAll(m_lock), FormatLockLine(Owner("somchai", "shop", 100))); // left alone
}

TEST_F(DocumentLockFiles, StaleLockIsTakenOverSilently)
{
    WriteAll(m_lock, FormatLockLine(Owner("somchai", "shop", 100)));
    const auto onlyMe = [](std::int64_t pid) { return pid == 200; };
    auto attempt = DocumentLock::Take(m_doc, Owner("malee", "shop", 200), onlyMe);
    ASSERT_EQ(attempt.Result, DocumentLock::Outcome::Locked);
    EXPECT_EQ(ReadAll(m_lock), FormatLockLine(Owner("malee", "shop", 200)));
}

TEST_F(DocumentLockFiles, LockOfAnotherHostOrAnOfficeSuiteIsNeverStale)
{
    const auto nothingRuns = [](std::int64_t) { return false; };
    for (const std::string& line : {FormatLockLine(Owner("somchai", "other-pc", 100)),
                                    std::string(",anna,shop,14.12.2023 10:30,file:///home/anna;")}) {
        WriteAll(m_lock, line);
        auto attempt = DocumentLock::Take(m_doc, Owner("malee", "shop", 200), nothingRuns);
        EXPECT_EQ(attempt.Result, DocumentLock::Outcome::HeldByOther) << line;
        EXPECT_EQ(ReadAll(m_lock), line);
    }
}

TEST_F(DocumentLockFiles, OpenAnywayTakesItOverAndTheFirstCloseLeavesIt)
{
    const auto runs = [](std::int64_t) { return true; };
    auto first = DocumentLock::Take(m_doc, Owner("somchai", "shop", 100), runs);
    ASSERT_TRUE(first.Lock);
    auto second = DocumentLock::TakeOver(m_doc, Owner("malee", "shop", 200));
    ASSERT_TRUE(second);
    first.Lock.reset(); // the first copy closes: the lock is the second's now
    EXPECT_EQ(ReadAll(m_lock), FormatLockLine(Owner("malee", "shop", 200)));
    second.reset();
    EXPECT_FALSE(fs::exists(m_lock));
}

// A window of this process still closing and a new one on the same file
// share the lock: it goes with the last of them.
TEST_F(DocumentLockFiles, SameProcessSharesItsLockUntilTheLastHolderGoes)
{
    const LockOwner me = Owner("somchai", "shop", 100);
    auto closing = DocumentLock::Take(m_doc, me);
    auto opening = DocumentLock::Take(m_doc, me);
    ASSERT_EQ(opening.Result, DocumentLock::Outcome::Locked);
    closing.Lock.reset();
    EXPECT_TRUE(fs::exists(m_lock));
    opening.Lock.reset();
    EXPECT_FALSE(fs::exists(m_lock));
}

// A lock naming this process that it does not hold is an earlier process's
// that had the same number.
TEST_F(DocumentLockFiles, LockNamingThisProcessButNotHeldIsTakenOver)
{
    const LockOwner me = Owner("somchai", "shop", 100);
    WriteAll(m_lock, FormatLockLine(Owner("old", "shop", 100)));
    auto attempt = DocumentLock::Take(m_doc, me, [](std::int64_t) { return true; });
    ASSERT_EQ(attempt.Result, DocumentLock::Outcome::Locked);
    EXPECT_EQ(ReadAll(m_lock), FormatLockLine(me));
}

// Read-only media, or a folder gone: the document still opens, without a lock.
TEST_F(DocumentLockFiles, FolderThatTakesNoLockFileOpensWithoutOne)
{
    auto attempt = DocumentLock::Take((m_dir / "gone" / "march.vx").string(), Owner("malee", "shop", 200));
    EXPECT_EQ(attempt.Result, DocumentLock::Outcome::NoLock);
    EXPECT_EQ(attempt.Lock, nullptr);
}

} // namespace
} // namespace vrk
