// Saving under failure, kill, shared folders, links and other users.
#include "model/Book.h"
#include "model/CsvExport.h"
#include "model/KeptCopy.h"
#include "model/SafeWrite.h"

#include "ChildProcess.h"
#include "FileHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <iostream>
#include <iterator>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace vrk {
namespace {

namespace fs = std::filesystem;
using testing_model::Entry;
using testing_model::InChild;
using testing_model::kOther;
using testing_model::kOwner;
using testing_model::kShared;
using testing_model::ReadAll;
using testing_model::WriteAll;

TVrkObj Document(int entries, const char* desc)
{
    TVrkObj doc;
    for (int i = 0; i < entries; ++i)
        doc.AddRcp(Entry(i % 28 + 1, desc));
    return doc;
}

// 0 saved, 1 refused for space, 2 IoError whose text holds every expected part.
int SaveReporting(TVrkObj& doc, const std::string& path, std::vector<std::string> expected = {})
{
    try {
        return doc.SaveToFile(path) ? 0 : 1;
    } catch (const IoError& e) {
        const std::string text = e.what();
        for (const std::string& part : expected)
            if (text.find(part) == std::string::npos) {
                std::cerr << "message lacks \"" << part << "\": " << text << '\n';
                return 3;
            }
        return 2;
    }
}

class SaveTest : public testing::Test {
  protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("vrk-save-" + std::to_string(::getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        ::chmod(m_dir.c_str(), 0777);
        ResetServices();
    }
    void TearDown() override
    {
        ResetServices();
        for (const auto& e : fs::recursive_directory_iterator(m_dir)) {
            const int fd = ::open(e.path().c_str(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0)
                ::close(fd);
        }
        fs::remove_all(m_dir);
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    std::vector<std::string> Names(const fs::path& dir) const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> Names() const { return Names(m_dir); }

    fs::path m_dir;
};

struct StepCase {
    const char* name;
    bool unnamedFiles; // whether the volume makes unnamed temporary files (FAT does not)
    bool twoLinks;     // a second name for the document: written in place
};

const StepCase kStepCases[] = {
    {"renameUnnamed", true, false},
    {"renameNamed", false, false},
    {"inPlace", true, true},
};

// The save's steps in order, seen by a save that runs to the end.
std::vector<FileStep> StepsOfSave(TVrkObj doc, const std::string& path, bool unnamedFiles)
{
    std::vector<FileStep> steps;
    Services().Step = [&](FileStep step) {
        steps.push_back(step);
        return !unnamedFiles && steps.size() == 1 ? EOPNOTSUPP : 0;
    };
    doc.SaveToFile(path);
    Services().Step = [](FileStep) { return 0; };
    return steps;
}

// Each step in turn fails: the save reports it naming the file, the target is
// whole old (or whole new when only the folder's flush failed), the document
// keeps its changes, and nothing of ours is left.
TEST_F(SaveTest, FailureAtEveryStepLeavesOldFileAndNoLeftover)
{
    const TVrkObj oldDoc = Document(3, "old");
    for (const StepCase& c : kStepCases) {
        const std::string path = Path(std::string(c.name) + ".vx");
        TVrkObj first = oldDoc;
        ASSERT_TRUE(first.SaveToFile(path));
        const std::string oldBytes = ReadAll(path);
        std::vector<std::string> expectedNames = Names();
        if (c.twoLinks) {
            fs::create_hard_link(path, path + ".link");
            expectedNames = Names();
        }
        TVrkObj newDoc = Document(40, "new");
        const std::vector<FileStep> steps = StepsOfSave(newDoc, path, c.unnamedFiles);
        const std::string newBytes = ReadAll(path);
        ASSERT_GE(steps.size(), 4u) << c.name;

        for (std::size_t failAt = 0; failAt < steps.size(); ++failAt) {
            WriteAll(path, oldBytes);
            std::size_t calls = 0;
            Services().Step = [&](FileStep) {
                const std::size_t call = calls++;
                if (call == failAt)
                    return EIO;
                return !c.unnamedFiles && call == 0 ? EOPNOTSUPP : 0;
            };
            TVrkObj doc = newDoc;
            EXPECT_EQ(SaveReporting(doc, path, {path, "Input/output error"}), 2)
                << c.name << " step " << failAt;
            Services().Step = [](FileStep) { return 0; };
            const std::string now = ReadAll(path);
            if (steps[failAt] == FileStep::DirFsync && !c.twoLinks)
                EXPECT_TRUE(now == oldBytes || now == newBytes) << c.name << " step " << failAt;
            else
                EXPECT_EQ(now, oldBytes) << c.name << " step " << failAt;
            EXPECT_TRUE(doc.Modified());
            EXPECT_EQ(Names(), expectedNames) << c.name << " step " << failAt;
            if (c.twoLinks) {
                EXPECT_EQ(ReadAll(path + ".link"), now) << c.name;
            }
        }
    }
}

// A child process saving is killed before each step in turn, and in the middle
// of each write: the target is then whole old or whole new (after the next open
// or save for a write in place, which puts the kept copy back), and the next
// open or save removes whatever the killed save left.
TEST_F(SaveTest, KillAtEveryStepLeavesOldOrNewAndNextOpenCleansUp)
{
    const TVrkObj oldDoc = Document(3, "old");
    for (const StepCase& c : kStepCases) {
        const std::string path = Path(std::string(c.name) + ".vx");
        TVrkObj first = oldDoc;
        ASSERT_TRUE(first.SaveToFile(path));
        const std::string oldBytes = ReadAll(path);
        if (c.twoLinks)
            fs::create_hard_link(path, path + ".link");
        const std::vector<std::string> expectedNames = Names();
        const TVrkObj newDoc = Document(4000, "new");
        const std::vector<FileStep> steps = StepsOfSave(newDoc, path, c.unnamedFiles);
        const std::string newBytes = ReadAll(path);

        int kills = 0, wholeOld = 0, wholeNew = 0, leftovers = 0;
        for (std::size_t at = 0; at < steps.size(); ++at) {
            for (const bool midWrite : {false, true}) {
                if (midWrite && steps[at] != FileStep::Write)
                    continue;
                WriteAll(path, oldBytes);
                const int ended = InChild([&] {
                    std::size_t calls = 0;
                    bool armed = false;
                    Services().Step = [&](FileStep) {
                        const std::size_t call = calls++;
                        if (call == at && !midWrite)
                            ::raise(SIGKILL);
                        armed = call == at;
                        return !c.unnamedFiles && call == 0 ? EOPNOTSUPP : 0;
                    };
                    Services().WriteAll = [&](int fd, const void* data, std::size_t size) {
                        const std::size_t part = armed ? size / 2 : size;
                        if (::write(fd, data, part) != static_cast<ssize_t>(part))
                            return false;
                        if (armed) {
                            ::fsync(fd);
                            ::raise(SIGKILL);
                        }
                        return true;
                    };
                    TVrkObj doc = newDoc;
                    return doc.SaveToFile(path) ? 0 : 1;
                });
                ASSERT_EQ(ended, -SIGKILL) << c.name << " step " << at;
                ++kills;
                // The target as the kill left it; written in place, once the next
                // open has put the kept copy back.
                std::string after = c.twoLinks ? "" : ReadAll(path);
                leftovers += Names() != expectedNames;
                const bool bySave = !c.twoLinks && kills % 2 == 0;
                if (bySave) {
                    TVrkObj again = newDoc;
                    again.SetModified(true);
                    ASSERT_TRUE(again.SaveToFile(path));
                } else {
                    TVrkObj probe;
                    probe.LoadFromFile(path);
                    if (c.twoLinks)
                        after = ReadAll(path);
                }
                EXPECT_EQ(Names(), expectedNames) << c.name << " step " << at << (bySave ? " save" : " open");
                EXPECT_TRUE(after == oldBytes || after == newBytes) << c.name << " step " << at;
                wholeOld += after == oldBytes;
                wholeNew += after == newBytes;
                if (c.twoLinks) {
                    EXPECT_EQ(ReadAll(path + ".link"), ReadAll(path)) << c.name << " step " << at;
                }
            }
        }
        std::cout << "kill-at-every-step " << c.name << ": " << steps.size() << " steps, " << kills
                  << " kills: " << wholeOld << " whole old, " << wholeNew << " whole new; " << leftovers
                  << " left something that the next open or save removed\n";
    }
}

// The fall-back named file is private to the save: made with the final mode
// under a name nobody can guess, the process umask untouched.
TEST_F(SaveTest, NamedNewFileHasFinalModeAndRandomName)
{
    const std::string path = Path("m.vx");
    TVrkObj doc = Document(2, "a");
    ASSERT_TRUE(doc.SaveToFile(path));
    ::chmod(path.c_str(), 0600);
    std::vector<std::string> leftovers;
    for (int run = 0; run < 2; ++run) {
        const int ended = InChild([&] {
            ::umask(022);
            int calls = 0;
            Services().Step = [&](FileStep step) {
                if (step == FileStep::Write)
                    ::raise(SIGKILL);
                return calls++ == 0 ? EOPNOTSUPP : 0;
            };
            return doc.SaveToFile(path) ? 0 : 1;
        });
        ASSERT_EQ(ended, -SIGKILL);
        for (const std::string& name : Names())
            if (name != "m.vx" && name.rfind("kept-", 0) != 0) {
                struct stat st {};
                ::stat(Path(name).c_str(), &st);
                EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
                EXPECT_EQ(name.rfind(".m.vx.", 0), 0u) << name;
                leftovers.push_back(name);
                fs::rename(Path(name), m_dir / ("kept-" + std::to_string(run)));
            }
    }
    ASSERT_EQ(leftovers.size(), 2u);
    EXPECT_NE(leftovers[0], leftovers[1]);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ASSERT_TRUE(doc.SaveToFile(path));
    const mode_t after = ::umask(0);
    ::umask(after);
    EXPECT_EQ(after, mask);
}

// A leftover that is not ours (another owner, or no name of ours) stays.
TEST_F(SaveTest, CleanUpLeavesOtherFilesAlone)
{
    const std::string path = Path("c.vx");
    TVrkObj doc = Document(1, "a");
    ASSERT_TRUE(doc.SaveToFile(path));
    WriteAll(Path(".c.vx.0123456789ab.vrk-newx"), "x");
    WriteAll(Path(".c.vx.0123456789aZ.vrk-new"), "x");
    WriteAll(Path("c.vx.tmp1-0"), "x");
    const auto before = Names();
    doc.LoadFromFile(path);
    EXPECT_EQ(Names(), before);
    if (::geteuid() == 0) {
        WriteAll(Path(".c.vx.0123456789ab.vrk-new"), "x");
        ::chown(Path(".c.vx.0123456789ab.vrk-new").c_str(), kOther, kOther);
        ASSERT_TRUE(doc.SaveToFile(path));
        EXPECT_TRUE(fs::exists(Path(".c.vx.0123456789ab.vrk-new")));
    }
}

TEST_F(SaveTest, ReadOnlyFileIsRefusedNamingItAndLeftAlone)
{
    const std::string path = Path("ro.vx");
    TVrkObj old = Document(2, "a");
    ASSERT_TRUE(old.SaveToFile(path));
    const std::string before = ReadAll(path);
    ::chmod(path.c_str(), 0444);
    const uid_t user = ::geteuid() == 0 ? kOwner : 0;
    if (user != 0) {
        ::chown(m_dir.c_str(), kOwner, kOwner);
        ::chown(path.c_str(), kOwner, kOwner);
    }
    TVrkObj doc = Document(5, "b");
    const int result = InChild([&] { return SaveReporting(doc, path, {path, "อ่านได้อย่างเดียว"}); }, user, user);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(ReadAll(path), before);
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_EQ(Names(), std::vector<std::string>{"ro.vx"});
}

// The rename would lose the file's identity: the save keeps a copy beside it,
// writes in place and removes the copy; owner, group, inode and links stay.
TEST_F(SaveTest, IdentityIsKeptWhereARenameWouldLoseIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of two users can only be made as root";
    struct Case {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        bool immutableFolder;
        uid_t saver;
    };
    const Case cases[] = {
        // The owner's document in a group folder, saved by another member.
        {"groupMember", 02775, 0, false, kOther},
        // The user may write the file but not create files in its folder.
        {"folderTakesNoNewFiles", 0755, 0, false, kOwner},
        {"immutableFolder", 0777, 0, true, kOwner},
    };
    for (const Case& c : cases) {
        const fs::path dir = m_dir / c.name;
        fs::create_directories(dir);
        const std::string path = (dir / "g.vx").string();
        TVrkObj old = Document(2, "a");
        ASSERT_TRUE(old.SaveToFile(path));
        ::chown(path.c_str(), kOwner, kShared);
        ::chmod(path.c_str(), 0664);
        ::chown(dir.c_str(), c.folderOwner, kShared);
        ::chmod(dir.c_str(), c.folderMode);
        struct stat before {};
        ::stat(path.c_str(), &before);
        if (c.immutableFolder) {
            const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0 ||
                (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags)) != 0) {
                std::cout << "skipped " << c.name << ": the volume has no immutable flag\n";
                ::close(fd);
                continue;
            }
            ::close(fd);
        }
        TVrkObj doc = Document(7, "b");
        // The copy of a file whose folder takes no new files goes to the saver's own state folder.
        const fs::path state = m_dir / (std::string("state-") + c.name);
        fs::create_directories(state);
        ::chown(state.c_str(), c.saver, c.saver);
        ::chmod(state.c_str(), 0700);
        EXPECT_EQ(InChild(
                      [&] {
                          ::setenv("XDG_STATE_HOME", state.c_str(), 1);
                          return SaveReporting(doc, path);
                      },
                      c.saver, c.saver, {kShared}),
                  0)
            << c.name;
        struct stat after {};
        ::stat(path.c_str(), &after);
        EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
        EXPECT_EQ(after.st_uid, kOwner) << c.name;
        EXPECT_EQ(after.st_gid, kShared) << c.name;
        EXPECT_EQ(after.st_mode & 07777, 0664u) << c.name;
        EXPECT_EQ(after.st_size, doc.FileSizeNeeded()) << c.name;
        EXPECT_EQ(Names(dir), std::vector<std::string>{"g.vx"}) << c.name;
    }
}

TEST_F(SaveTest, HardLinkedDocumentStaysOneFile)
{
    const std::string path = Path("h.vx");
    TVrkObj doc = Document(2, "a");
    ASSERT_TRUE(doc.SaveToFile(path));
    fs::create_hard_link(path, Path("other.vx"));
    doc.AddPmt(Entry(9, "b"));
    ASSERT_TRUE(doc.SaveToFile(path));
    EXPECT_EQ(fs::hard_link_count(path), 2u);
    EXPECT_EQ(ReadAll(Path("other.vx")), ReadAll(path));
    EXPECT_EQ(Names(), (std::vector<std::string>{"h.vx", "other.vx"}));
}

TEST_F(SaveTest, ExtendedAttributesSurviveTheRename)
{
    const std::string path = Path("x.vx");
    TVrkObj doc = Document(2, "a");
    ASSERT_TRUE(doc.SaveToFile(path));
    if (::setxattr(path.c_str(), "user.vrk.note", "kept", 4, 0) != 0)
        GTEST_SKIP() << "the volume holding " << path << " has no user attributes: " << std::strerror(errno);
    const bool trusted = ::setxattr(path.c_str(), "trusted.vrk", "t", 1, 0) == 0;
    struct stat before {};
    ::stat(path.c_str(), &before);
    doc.AddPmt(Entry(9, "b"));
    ASSERT_TRUE(doc.SaveToFile(path));
    struct stat after {};
    ::stat(path.c_str(), &after);
    EXPECT_NE(after.st_ino, before.st_ino); // renamed, not written in place
    char value[16] = {};
    EXPECT_EQ(::getxattr(path.c_str(), "user.vrk.note", value, sizeof value), 4);
    EXPECT_STREQ(value, "kept");
    if (trusted) {
        EXPECT_EQ(::getxattr(path.c_str(), "trusted.vrk", value, sizeof value), 1);
    }
}

// Links are followed only as the kernel's protected_symlinks rule allows; a
// refused, dangling or looping link is reported and nothing is written.
TEST_F(SaveTest, LinkCases)
{
    const fs::path shared = m_dir / "shared";
    const fs::path home = m_dir / "home";
    fs::create_directories(shared);
    fs::create_directories(home);
    ::chmod(shared.c_str(), 01777);
    WriteAll(home / "precious.txt", "mine");
    const bool root = ::geteuid() == 0;

    struct Case {
        const char* name;
        std::string link;    // what report.vx points to; empty: a regular file
        bool planted;        // the link belongs to another user
        bool sticky;         // the folder is a shared sticky one
        const char* written; // the file that ends up holding the document, or nothing
        std::string messagePart;
    };
    const Case cases[] = {
        {"regular", "", false, true, "report.vx", ""},
        {"ownLink", (home / "doc.vx").string(), false, true, "doc.vx", ""},
        {"plantedInSticky", (home / "precious.txt").string(), true, true, nullptr, "ผู้ใช้อื่น"},
        {"plantedNotSticky", (home / "doc.vx").string(), true, false, "doc.vx", ""},
        {"dangling", (home / "missing.vx").string(), false, true, nullptr, "ไม่มีอยู่"},
        {"loop", "report.vx", false, true, nullptr, "วน"},
    };
    for (const Case& c : cases) {
        if (c.planted && !root) {
            std::cout << "skipped " << c.name << ": a link of another user can only be made as root\n";
            continue;
        }
        ::chmod(shared.c_str(), c.sticky ? 01777 : 0777);
        const fs::path report = shared / "report.vx";
        fs::remove(report);
        WriteAll(home / "doc.vx", "old");
        if (!c.link.empty()) {
            fs::create_symlink(c.link, report);
            if (c.planted)
                ::lchown(report.c_str(), kOther, kOther);
        }
        TVrkObj doc = Document(2, "a");
        const int result = SaveReporting(doc, report.string(), {report.string(), c.messagePart});
        EXPECT_EQ(result, c.written ? 0 : 2) << c.name;
        EXPECT_EQ(ReadAll(home / "precious.txt"), "mine") << c.name;
        if (c.written) {
            const fs::path file = std::string(c.written) == "report.vx" ? report : home / c.written;
            EXPECT_TRUE(IsDocumentFile(file.string())) << c.name;
            if (!c.link.empty()) {
                EXPECT_TRUE(fs::is_symlink(fs::symlink_status(report))) << c.name;
            }
        } else {
            EXPECT_EQ(fs::is_symlink(fs::symlink_status(report)), !c.link.empty()) << c.name;
            EXPECT_FALSE(fs::exists(home / "missing.vx")) << c.name;
        }
        EXPECT_EQ(Names(shared), std::vector<std::string>{"report.vx"}) << c.name;
    }
}

TEST_F(SaveTest, PipeInPlaceOfTheFileIsRefusedWithoutWaiting)
{
    const std::string path = Path("p.vx");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // A load that waited for a writer would never end: the child is stopped by an alarm.
    const int ended = InChild([&] {
        ::alarm(30);
        TVrkObj doc;
        try {
            doc.LoadFromFile(path);
        } catch (const IoError& e) {
            return std::string(e.what()).find(path) != std::string::npos ? 0 : 3;
        }
        return 4;
    });
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(InChild([&] {
                  ::alarm(30);
                  return IsDocumentFile(path) ? 1 : 0;
              }),
              0);
}

// Another program's change since the document was read or saved is noticed by
// identity, size or modification time; the document's own save is not a change.
TEST_F(SaveTest, ChangesOnDiskAreNoticed)
{
    const std::string path = Path("d.vx");
    struct Case {
        const char* name;
        std::function<void()> change;
        bool noticed;
    };
    auto setTime = [&](const std::string& p, time_t seconds) {
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ::utimensat(AT_FDCWD, p.c_str(), times, 0);
    };
    const Case cases[] = {
        {"untouched", [] {}, false},
        {"longer", [&] { std::ofstream(path, std::ios::binary | std::ios::app) << "x"; }, true},
        {"sameSizeNewTime", [&] { setTime(path, 1000000000); }, true},
        {"replacedSameSizeAndTime",
         [&] {
             struct stat st {};
             ::stat(path.c_str(), &st);
             fs::copy_file(path, path + ".other");
             const timespec times[2] = {st.st_atim, st.st_mtim};
             ::utimensat(AT_FDCWD, (path + ".other").c_str(), times, 0);
             fs::rename(path + ".other", path);
         },
         true},
        {"removed", [&] { fs::remove(path); }, false},
    };
    for (const Case& c : cases) {
        TVrkObj doc = Document(2, "a");
        ASSERT_TRUE(doc.SaveToFile(path));
        EXPECT_FALSE(doc.ChangedOnDisk(path)) << c.name;
        TVrkObj read;
        read.LoadFromFile(path);
        c.change();
        EXPECT_EQ(doc.ChangedOnDisk(path), c.noticed) << c.name;
        EXPECT_EQ(read.ChangedOnDisk(path), c.noticed) << c.name;
        EXPECT_FALSE(doc.ChangedOnDisk(Path("elsewhere.vx"))) << c.name;
        fs::remove(path);
    }
    TVrkObj fresh;
    EXPECT_FALSE(fresh.ChangedOnDisk(path));
}

int CountEndingWith(const std::vector<std::string>& names, const std::string& suffix)
{
    return static_cast<int>(
        std::count_if(names.begin(), names.end(), [&](const std::string& n) { return n.ends_with(suffix); }));
}

// A save in place is killed in the middle of writing the new content, leaving
// its kept copy; the file is then changed (or not) before the next open. The
// copy is put back only over the torn file of its own write: a later save or
// write is never undone, and the copy is offered as a file of its own instead.
TEST_F(SaveTest, KeptCopyIsPutBackOnlyOverTheTearOfItsOwnWrite)
{
    const bool root = ::geteuid() == 0;
    const TVrkObj oldDoc = Document(3, "old");
    const TVrkObj newDoc = Document(40, "new");
    const TVrkObj laterDoc = Document(6, "later");
    struct Case {
        const char* name;
        std::function<void(const std::string& path, const std::string& link)> change;
        bool restored;
    };
    const Case cases[] = {
        {"savedByAnotherUser",
         [&](const std::string& path, const std::string&) {
             TVrkObj doc = laterDoc;
             EXPECT_EQ(InChild([&] { return SaveReporting(doc, path); }, kOther, kOther, {kShared}), 0);
         },
         false},
        {"savedThroughItsOtherName",
         [&](const std::string&, const std::string& link) {
             TVrkObj doc = laterDoc;
             EXPECT_TRUE(doc.SaveToFile(link));
         },
         false},
        {"writtenByAnotherProgram",
         [&](const std::string& path, const std::string&) { WriteAll(path, "another program's notes\n"); },
         false},
        {"noChange", [](const std::string&, const std::string&) {}, true},
    };
    for (const Case& c : cases) {
        const bool otherUser = std::string(c.name) == "savedByAnotherUser";
        if (otherUser && !root) {
            std::cout << "skipped " << c.name << ": another user's save can only be made as root\n";
            continue;
        }
        // A group folder the other user shares; two names make the save write in place.
        const fs::path dir = m_dir / c.name;
        fs::create_directories(dir);
        const std::string path = (dir / "doc.vx").string();
        const std::string link = (dir / "link.vx").string();
        TVrkObj first = oldDoc;
        ASSERT_TRUE(first.SaveToFile(path));
        fs::create_hard_link(path, link);
        if (root) {
            ::chown(dir.c_str(), 0, kShared);
            ::chmod(dir.c_str(), 02775);
            ::chown(path.c_str(), 0, kShared);
            ::chmod(path.c_str(), 0664);
        }
        const std::string oldBytes = ReadAll(path);

        const int ended = InChild([&] {
            int calls = 0;
            Services().WriteAll = [&](int fd, const void* data, std::size_t size) {
                // The first write is the kept copy; the new content's first piece is cut short.
                if (calls++ == 1) {
                    [[maybe_unused]] const ssize_t part = ::write(fd, data, size / 2);
                    ::raise(SIGKILL);
                }
                return ::write(fd, data, size) == static_cast<ssize_t>(size);
            };
            TVrkObj doc = newDoc;
            return doc.SaveToFile(path) ? 0 : 1;
        });
        ASSERT_EQ(ended, -SIGKILL) << c.name;
        ASSERT_EQ(CountEndingWith(Names(dir), ".vrk-old"), 1) << c.name;

        c.change(path, link);
        const std::string changed = ReadAll(path);
        IsDocumentFile(path); // the next open judges the copy
        const std::vector<KeptCopy> offered = KeptCopiesOf(path);
        if (c.restored) {
            EXPECT_EQ(ReadAll(path), oldBytes) << c.name;
            EXPECT_TRUE(offered.empty()) << c.name;
        } else {
            EXPECT_EQ(ReadAll(path), changed) << c.name;
            ASSERT_EQ(offered.size(), 1u) << c.name;
            EXPECT_EQ(offered[0].Size, static_cast<std::int64_t>(oldBytes.size())) << c.name;
            const std::string keptAs = (dir / "kept.vx").string();
            SaveKeptCopyAs(offered[0], keptAs, keptAs);
            EXPECT_EQ(ReadAll(keptAs), oldBytes) << c.name;
            EXPECT_EQ(ReadAll(path), changed) << c.name;
        }
        EXPECT_EQ(ReadAll(link), ReadAll(path)) << c.name;
        EXPECT_EQ(CountEndingWith(Names(dir), ".vrk-old"), 0) << c.name;
    }
}

// A copy left by an earlier version holds the old bytes alone: nothing tells
// what it is a copy of, so it is offered, never put back.
TEST_F(SaveTest, CopyWithoutRecordIsOfferedNotPutBack)
{
    const std::string path = Path("doc.vx");
    TVrkObj doc = Document(4, "now");
    ASSERT_TRUE(doc.SaveToFile(path));
    const std::string now = ReadAll(path);
    const std::string older = Document(2, "older").FileBytes();
    WriteAll(Path(".doc.vx.0123456789ab.vrk-old"), older);
    IsDocumentFile(path);
    EXPECT_EQ(ReadAll(path), now);
    const std::vector<KeptCopy> offered = KeptCopiesOf(path);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].Size, static_cast<std::int64_t>(older.size()));
    SaveKeptCopyAs(offered[0], Path("older.vx"), Path("older.vx"));
    EXPECT_EQ(ReadAll(Path("older.vx")), older);
    EXPECT_EQ(Names(), (std::vector<std::string>{"doc.vx", "older.vx"}));
}

// A folder that takes no new files: the kept copy goes to the user's own state
// folder. Killed before each step and in the middle of each write, the file is
// whole old or whole new once the next open has judged the copy, and nothing
// is left in either folder.
TEST_F(SaveTest, KillAtEveryStepInAFolderThatTakesNoNewFiles)
{
    const bool root = ::geteuid() == 0;
    const uid_t user = root ? kOwner : 0; // 0: the test's own user
    const fs::path dir = m_dir / "closed";
    const fs::path state = m_dir / "state";
    fs::create_directories(dir);
    fs::create_directories(state);
    const std::string path = (dir / "doc.vx").string();
    TVrkObj first = Document(3, "old");
    ASSERT_TRUE(first.SaveToFile(path));
    const std::string oldBytes = ReadAll(path);
    if (root) {
        ::chown(path.c_str(), kOwner, kOwner);
        ::chown(state.c_str(), kOwner, kOwner);
    }
    ::chmod(state.c_str(), 0700);
    ::chmod(dir.c_str(), 0555);
    const TVrkObj newDoc = Document(400, "new");
    const std::string newBytes = newDoc.FileBytes();
    auto asUser = [&](const std::function<int()>& body) {
        return InChild(
            [&] {
                ::setenv("XDG_STATE_HOME", state.c_str(), 1);
                return body();
            },
            user, user);
    };
    auto keptFiles = [&] {
        std::error_code error;
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(state / "vrk" / "kept", error))
            ++files;
        return files;
    };

    int kills = 0, wholeOld = 0, wholeNew = 0;
    bool finished = false;
    for (int at = 0; !finished; ++at) {
        for (const bool midWrite : {false, true}) {
            WriteAll(path, oldBytes);
            const int ended = asUser([&] {
                int calls = 0;
                bool armed = false;
                Services().Step = [&](FileStep) {
                    const int call = calls++;
                    if (call == at && !midWrite)
                        ::raise(SIGKILL);
                    armed = call == at;
                    return 0;
                };
                Services().WriteAll = [&](int fd, const void* data, std::size_t size) {
                    const std::size_t part = armed ? size / 2 : size;
                    if (::write(fd, data, part) != static_cast<ssize_t>(part))
                        return false;
                    if (armed)
                        ::raise(SIGKILL);
                    return true;
                };
                TVrkObj doc = newDoc;
                return SaveReporting(doc, path);
            });
            if (ended == 0) {
                finished = finished || !midWrite; // a save that ran past its last step
                continue;                         // or no write at this step
            }
            ASSERT_EQ(ended, -SIGKILL) << "step " << at;
            ++kills;
            ASSERT_EQ(asUser([&] {
                          TVrkObj probe;
                          probe.LoadFromFile(path);
                          return 0;
                      }),
                      0)
                << "step " << at << (midWrite ? " mid-write" : "");
            const std::string after = ReadAll(path);
            EXPECT_TRUE(after == oldBytes || after == newBytes) << "step " << at;
            wholeOld += after == oldBytes;
            wholeNew += after == newBytes;
            EXPECT_EQ(Names(dir), std::vector<std::string>{"doc.vx"}) << "step " << at;
            EXPECT_EQ(keptFiles(), 0u) << "step " << at << (midWrite ? " mid-write" : "");
        }
    }
    EXPECT_EQ(ReadAll(path), newBytes); // the run that went past the last step saved it whole
    EXPECT_GE(kills, 8);
    std::cout << "kill-at-every-step folderTakesNoNewFiles: " << kills << " kills: " << wholeOld
              << " whole old, " << wholeNew << " whole new\n";
}

// In a shared sticky folder a file another user made first (open to all) is
// theirs: a document, a CSV and any other output refuse to write into it, even as root.
TEST_F(SaveTest, AnotherUsersFileInAStickyFolderIsNeverWrittenInto)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another user can only be planted as root";
    const fs::path shared = m_dir / "sticky";
    fs::create_directories(shared);
    ::chmod(shared.c_str(), 01777);
    const TVrkObj doc = Document(2, "mine");
    struct Case {
        const char* name;
        std::function<void(const std::string&)> write;
    };
    const Case cases[] = {
        {"document.vx",
         [&](const std::string& p) {
             TVrkObj d = doc;
             d.SaveToFile(p);
         }},
        {"entries.csv", [&](const std::string& p) { WriteEntriesCsv(doc, p, p); }},
        {"report.pdf",
         [&](const std::string& p) {
             SafeWrite out(p, p);
             out.Write("%PDF-1.4\n");
             out.Commit();
         }},
    };
    for (const Case& c : cases) {
        const std::string path = (shared / c.name).string();
        WriteAll(path, "theirs");
        ::chown(path.c_str(), kOther, kOther);
        ::chmod(path.c_str(), 0666);
        try {
            c.write(path);
            ADD_FAILURE() << c.name << " was written";
        } catch (const IoError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(path), std::string::npos) << text;
            EXPECT_NE(text.find("ผู้ใช้อื่น"), std::string::npos) << text;
        }
        EXPECT_EQ(ReadAll(path), "theirs") << c.name;
        struct stat st {};
        ::stat(path.c_str(), &st);
        EXPECT_EQ(st.st_uid, kOther) << c.name;
    }
    EXPECT_EQ(Names(shared), (std::vector<std::string>{"document.vx", "entries.csv", "report.pdf"}));
}

// Outside a sticky folder another user's file is written into only where the
// folder's group shares it; otherwise it is replaced by a file of the saver's
// (a descriptor the other user holds keeps the old content), or, when only a
// write into it would do, refused.
TEST_F(SaveTest, AnotherUsersFileIsWrittenIntoOnlyWhereTheGroupSharesIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of two users can only be made as root";
    struct Case {
        const char* name;
        mode_t folderMode;
        gid_t fileGroup;
        bool secondLink;
        int result;       // as SaveReporting
        uid_t ownerAfter; // of the saved file
    };
    const Case cases[] = {
        {"openFolder", 0777, kOther, false, 0, kOwner},
        {"openFolderSecondLink", 0777, kOther, true, 2, kOther},
        {"groupFolder", 0775, kShared, false, 0, kOther},
    };
    for (const Case& c : cases) {
        const fs::path dir = m_dir / c.name;
        fs::create_directories(dir);
        ::chown(dir.c_str(), 0, kShared);
        ::chmod(dir.c_str(), c.folderMode);
        const std::string path = (dir / "theirs.vx").string();
        TVrkObj theirs = Document(1, "theirs");
        ASSERT_TRUE(theirs.SaveToFile(path));
        const std::string before = ReadAll(path);
        ::chown(path.c_str(), kOther, c.fileGroup);
        ::chmod(path.c_str(), 0666);
        if (c.secondLink)
            fs::create_hard_link(path, dir / "link.vx");
        const int held = ::open(path.c_str(), O_RDONLY); // the other user's descriptor
        TVrkObj doc = Document(5, "mine");
        EXPECT_EQ(InChild(
                      [&] {
                          return SaveReporting(doc, path, {path, "ผู้ใช้อื่น"});
                      },
                      kOwner, kOwner, {kShared}),
                  c.result)
            << c.name;
        struct stat st {};
        ::stat(path.c_str(), &st);
        EXPECT_EQ(st.st_uid, c.ownerAfter) << c.name;
        EXPECT_EQ(st.st_mode & 0777, 0666u) << c.name;
        std::string seen(before.size() + 1, '\0');
        seen.resize(static_cast<std::size_t>(::pread(held, seen.data(), seen.size(), 0)));
        const bool writtenInto = c.ownerAfter == kOther && c.result == 0;
        EXPECT_EQ(seen == before, !writtenInto) << c.name;
        EXPECT_EQ(ReadAll(path) == before, c.result != 0) << c.name;
        ::close(held);
    }
}

} // namespace
} // namespace vrk
