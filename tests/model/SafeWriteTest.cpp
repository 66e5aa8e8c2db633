// The one safe write used directly, as an output written in pieces (a PDF, a CSV).
#include "model/SafeWrite.h"

#include "model/Book.h"
#include "model/CsvExport.h"
#include "model/FileAccess.h"

#include "ChildProcess.h"
#include "FileHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace vrk {
namespace {

namespace fs = std::filesystem;
using testing_model::InChild;
using testing_model::ReadAll;
using testing_model::WriteAll;

class SafeWriteTest : public testing::Test {
  protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("vrk-safewrite-" + std::to_string(::getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        ResetServices();
    }
    void TearDown() override
    {
        ResetServices();
        fs::remove_all(m_dir);
    }
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_dir;
};

// An output as a PDF writer makes it: a first piece through Write, the rest
// through the descriptor.
void WriteOutput(SafeWrite& out, const std::string& bytes)
{
    const std::size_t half = bytes.size() / 2;
    out.Write(bytes.data(), half);
    ASSERT_EQ(::write(out.Descriptor(), bytes.data() + half, bytes.size() - half),
              static_cast<ssize_t>(bytes.size() - half));
}

// An output killed before each step of its write leaves the older file whole
// (or the new one whole) and at most a hidden leftover, which the next write
// to the folder, of any file, removes.
TEST_F(SafeWriteTest, KilledOutputLeavesOldOrNewAndTheNextWriteRemovesTheRest)
{
    const std::string oldBytes = "%PDF-1.4 old\n";
    const std::string newBytes = "%PDF-1.4 " + std::string(100000, 'n') + "\n%%EOF\n";
    struct Case {
        const char* name;
        bool unnamedFiles; // whether the volume makes unnamed temporary files
        bool exists;
    };
    const Case cases[] = {
        {"replacedUnnamed", true, true},
        {"replacedNamed", false, true},
        {"newUnnamed", true, false},
        {"newNamed", false, false},
    };
    for (const Case& c : cases) {
        const std::string path = Path(std::string(c.name) + ".pdf");
        bool finished = false;
        int kills = 0;
        for (int at = 0; !finished; ++at) {
            fs::remove(path);
            if (c.exists)
                WriteAll(path, oldBytes);
            const int ended = InChild([&] {
                int calls = 0;
                Services().Step = [&](FileStep) {
                    const int call = calls++;
                    if (call == at)
                        ::raise(SIGKILL);
                    return !c.unnamedFiles && call == 0 ? EOPNOTSUPP : 0;
                };
                SafeWrite out(path, path);
                WriteOutput(out, newBytes);
                out.Commit();
                return 0;
            });
            finished = ended == 0;
            if (finished)
                continue;
            ASSERT_EQ(ended, -SIGKILL) << c.name << " step " << at;
            ++kills;
            SafeWrite next(Path("next.csv"), Path("next.csv"));
            next.Write("a,b\r\n");
            next.Commit();
            std::vector<std::string> expected{"next.csv"};
            if (fs::exists(path)) {
                const std::string now = ReadAll(path);
                EXPECT_TRUE(now == (c.exists ? oldBytes : newBytes) || now == newBytes)
                    << c.name << " step " << at;
                expected.push_back(fs::path(path).filename().string());
            } else {
                EXPECT_FALSE(c.exists) << c.name << " step " << at;
            }
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(Names(), expected) << c.name << " step " << at;
            fs::remove(Path("next.csv"));
        }
        EXPECT_EQ(ReadAll(path), newBytes) << c.name;
        EXPECT_GE(kills, 4) << c.name;
        fs::remove(path);
    }
}

// Each step of a CSV export and of an output written in pieces fails in turn,
// written beside or in place: the failure names the file and its cause, the
// older file is whole (or whole new when only the folder's flush failed) and
// nothing is left.
TEST_F(SafeWriteTest, FailureAtEveryStepOfAnOutputLeavesTheOlderFile)
{
    TVrkObj doc;
    for (int i = 1; i <= 50; ++i)
        doc.AddRcp(testing_model::Entry(i % 28 + 1, "ขาย"));
    const std::string pdfBytes = "%PDF-1.4 " + std::string(5000, 'p') + "\n%%EOF\n";
    struct Case {
        const char* name;
        bool twoLinks;
        std::function<void(const std::string&)> write;
    };
    const Case cases[] = {
        {"entries.csv", false, [&](const std::string& p) { WriteEntriesCsv(doc, p, p); }},
        {"linked.csv", true, [&](const std::string& p) { WriteEntriesCsv(doc, p, p); }},
        {"report.pdf", false,
         [&](const std::string& p) {
             SafeWrite out(p, p);
             WriteOutput(out, pdfBytes);
             out.Commit();
         }},
        {"linked.pdf", true,
         [&](const std::string& p) {
             SafeWrite out(p, p);
             WriteOutput(out, pdfBytes);
             out.Commit();
         }},
    };
    for (const Case& c : cases) {
        const std::string path = Path(c.name);
        WriteAll(path, "older");
        if (c.twoLinks)
            fs::create_hard_link(path, path + ".link");
        const std::vector<std::string> names = Names();
        std::vector<FileStep> steps;
        Services().Step = [&](FileStep step) {
            steps.push_back(step);
            return 0;
        };
        c.write(path);
        const std::string newBytes = ReadAll(path);
        ASSERT_GE(steps.size(), 4u) << c.name;
        for (std::size_t failAt = 0; failAt < steps.size(); ++failAt) {
            WriteAll(path, "older");
            std::size_t calls = 0;
            Services().Step = [&](FileStep) { return calls++ == failAt ? EIO : 0; };
            try {
                c.write(path);
                ADD_FAILURE() << c.name << " step " << failAt << " did not fail";
            } catch (const IoError& e) {
                const std::string text = e.what();
                EXPECT_NE(text.find(path), std::string::npos) << text;
                EXPECT_NE(text.find("Input/output error"), std::string::npos) << text;
            }
            const std::string now = ReadAll(path);
            if (steps[failAt] == FileStep::DirFsync && !c.twoLinks)
                EXPECT_TRUE(now == "older" || now == newBytes) << c.name << " step " << failAt;
            else
                EXPECT_EQ(now, "older") << c.name << " step " << failAt;
            EXPECT_EQ(Names(), names) << c.name << " step " << failAt;
        }
        ResetServices();
    }
}

// Under umask 022 a new file is -rw-r--r--; a replaced one keeps its mode,
// written beside and renamed or in place.
TEST_F(SafeWriteTest, ModeUnderUmask022)
{
    struct Case {
        const char* name;
        int oldMode; // -1: no file before
        bool twoLinks;
        mode_t expected;
    };
    const Case cases[] = {
        {"new", -1, false, 0644},
        {"replacedPrivate", 0600, false, 0600},
        {"replacedShared", 0664, false, 0664},
        {"replacedInPlace", 0640, true, 0640},
    };
    const mode_t before = ::umask(022);
    for (const Case& c : cases) {
        const std::string path = Path(std::string(c.name) + ".pdf");
        if (c.oldMode >= 0) {
            WriteAll(path, "old");
            ::chmod(path.c_str(), static_cast<mode_t>(c.oldMode));
        }
        if (c.twoLinks)
            fs::create_hard_link(path, path + ".link");
        SafeWrite out(path, path);
        EXPECT_EQ(out.Plan().InPlace, c.twoLinks) << c.name;
        WriteOutput(out, "%PDF-1.4\n");
        out.Commit();
        struct stat st {};
        ::stat(path.c_str(), &st);
        EXPECT_EQ(st.st_mode & 07777, c.expected) << c.name;
        EXPECT_EQ(ReadAll(path), "%PDF-1.4\n") << c.name;
    }
    ::umask(before);
}

// A write cancelled, abandoned or failed part-way leaves the target as it was
// and nothing else; written beside or in place.
TEST_F(SafeWriteTest, UncommittedWriteLeavesTargetAndNothingElse)
{
    for (const bool twoLinks : {false, true}) {
        for (const char* end : {"cancel", "destroy", "fail"}) {
            const std::string path = Path("out.csv");
            WriteAll(path, "old");
            if (twoLinks)
                fs::create_hard_link(path, Path("other.csv"));
            const std::vector<std::string> names = Names();
            try {
                SafeWrite out(path, path);
                out.Write("new,");
                if (std::string(end) == "cancel") {
                    out.Cancel();
                    EXPECT_EQ(out.Descriptor(), -1);
                } else if (std::string(end) == "fail") {
                    Services().WriteAll = [](int, const void*, std::size_t) {
                        errno = ENOSPC;
                        return false;
                    };
                    out.Write("more");
                    out.Commit();
                }
            } catch (const IoError& e) {
                EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            }
            ResetServices();
            EXPECT_EQ(ReadAll(path), "old") << end << twoLinks;
            EXPECT_EQ(Names(), names) << end << twoLinks;
            fs::remove(Path("other.csv"));
        }
    }
}

} // namespace
} // namespace vrk
