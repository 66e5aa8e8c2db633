#include "model/Book.h"

#include "FileHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace vrk {
namespace {

namespace fs = std::filesystem;
using testing_model::Entry;
using testing_model::ReadAll;
using testing_model::WriteAll;

// A fresh folder per test, the real file services with a plentiful free-space
// answer and a counted beep.
class FileTest : public testing::Test {
  protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("vrk-file-" + std::to_string(::getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        ResetServices();
        Services().Beep = [this] { ++m_beeps; };
    }
    void TearDown() override
    {
        ResetServices();
        fs::remove_all(m_dir);
    }
    std::string Path(const char* name) const { return (m_dir / name).string(); }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_dir;
    int m_beeps = 0;
};

TEST_F(FileTest, WritesHeaderThenReceiptsThenPayments)
{
    TVrkObj doc;
    doc.AddRcp(Entry(1, "ขาย"));
    doc.AddRcp(Entry(2, "บริการ"));
    doc.AddPmt(Entry(3, "ค่าไฟ"));
    const std::string path = Path("a.vx");
    ASSERT_TRUE(doc.SaveToFile(path));
    EXPECT_EQ(doc.FileName(), path);
    EXPECT_FALSE(doc.Modified());

    const std::string bytes = ReadAll(path);
    ASSERT_EQ(bytes.size(), 404u);
    EXPECT_EQ(bytes.substr(0, 4), "\x03VRK");
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 0x6D); // 32109 little-endian
    EXPECT_EQ(static_cast<unsigned char>(bytes[5]), 0x7D);
    EXPECT_EQ(bytes[18], 2);                             // receipts
    EXPECT_EQ(bytes[20], 1);                             // payments
    EXPECT_EQ(bytes[176], 1);                            // day of receipt 1
    EXPECT_EQ(bytes[176 + 76], 2);                       // day of receipt 2
    EXPECT_EQ(bytes[176 + 2 * 76], 3);                   // day of payment 1
    EXPECT_EQ(bytes[176 + 40], static_cast<char>(0x40)); // 100.0000 = 1,000,000 = 0x0F4240
    EXPECT_TRUE(IsDocumentFile(path));

    TVrkObj back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.CountRcp(), 2);
    EXPECT_EQ(back.CountPmt(), 1);
    EXPECT_EQ(back.GetDesc(ekRcp, 2), "บริการ");
    EXPECT_EQ(back.GetDesc(ekPmt, 1), "ค่าไฟ");
    EXPECT_EQ(back.GetTotal(ekPmt, 1), Currency::FromUnits(107));
    EXPECT_EQ(back.FileName(), path);
    EXPECT_FALSE(back.Modified());
}

TEST_F(FileTest, EmptyDocumentKeepsItsHeaderTexts)
{
    TVrkObj doc;
    doc.SetHeaderLeft("มีนาคม 2543");
    doc.SetPrintPageNo(false);
    ASSERT_TRUE(doc.SaveToFile(Path("e.vx")));
    EXPECT_EQ(fs::file_size(Path("e.vx")), 176u);
    TVrkObj back;
    back.AddRcp(Entry(1, "old"));
    back.LoadFromFile(Path("e.vx"));
    EXPECT_EQ(back.CountRcp(), 0);
    EXPECT_EQ(back.GetHeaderLeft(), "มีนาคม 2543");
    EXPECT_EQ(back.GetHeaderCenter(), "บันทึกรายรับ-รายจ่ายประจำวัน");
    EXPECT_FALSE(back.GetPrintPageNo());
    EXPECT_FALSE(back.Modified());
}

TEST_F(FileTest, RecognisesOnlyWellFormedDocuments)
{
    TVrkObj doc;
    doc.AddRcp(Entry(1, "a"));
    ASSERT_TRUE(doc.SaveToFile(Path("good.vx")));
    const std::string good = ReadAll(Path("good.vx"));

    std::string counts32(176 + 5 * 76, '\0'); // 3 receipts and 2 payments, odd tag
    counts32.replace(0, 6, "\x03VRK\x6D\x7D");
    counts32.replace(6, 5,
                     "\x04"
                     "abcd");
    counts32[18] = 3;
    counts32[20] = 2;

    struct Case {
        const char* name;
        std::string bytes;
        bool isDocument;
    };
    const Case cases[] = {
        {"valid", good, true},
        {"countsMatchSize", counts32, true},
        {"short", good.substr(0, 175), false},
        {"signatureLength4", "\x04" + good.substr(1), false},
        {"signatureLetters", good.substr(0, 1) + "VRX" + good.substr(4), false},
        {"otherVersion", good.substr(0, 4) + "\x6E\x7D" + good.substr(6), false},
        {"extraByte", good + "x", false},
        {"missingRecord", good.substr(0, 176), false},
    };
    for (const Case& c : cases) {
        WriteAll(Path("t.vx"), c.bytes);
        EXPECT_EQ(IsDocumentFile(Path("t.vx")), c.isDocument) << c.name;
    }
    EXPECT_FALSE(IsDocumentFile(Path("missing.vx")));
    EXPECT_FALSE(IsDocumentFile(m_dir.string()));
}

TEST_F(FileTest, ForeignCreatorTagSurvivesLoadAndSave)
{
    std::string bytes(176, '\0');
    bytes.replace(0, 6, "\x03VRK\x6D\x7D");
    bytes.replace(6, 12,
                  std::string("\x0B"
                              "someone-els",
                              12));
    bytes.replace(22, 4,
                  "\x03"
                  "abc");
    WriteAll(Path("f.vx"), bytes);
    ASSERT_TRUE(IsDocumentFile(Path("f.vx")));
    TVrkObj doc;
    doc.LoadFromFile(Path("f.vx"));
    EXPECT_EQ(doc.GetHeaderLeft(), "abc");
    doc.AddPmt(Entry(1, "x"));
    ASSERT_TRUE(doc.SaveToFile(Path("g.vx")));
    EXPECT_EQ(ReadAll(Path("g.vx")).substr(6, 12), bytes.substr(6, 12));
}

// A rename needs the whole new file beside the old one; a write in place (two
// links) the kept copy and the growth. Free space is counted in 4 KiB blocks.
TEST_F(FileTest, FreeSpaceRuleAsksForWhatTheSaveWrites)
{
    TVrkObj doc;
    for (int i = 0; i < 100; ++i)
        doc.AddRcp(Entry(i % 28 + 1, "a"));
    ASSERT_TRUE(doc.SaveToFile(Path("s.vx"))); // 7776 bytes
    std::int64_t free = 0;
    Services().FreeBytes = [&free](const std::string&) { return free; };

    struct Case {
        const char* name;
        bool twoLinks;
        std::int64_t free;
        bool saved;
    };
    const Case cases[] = {
        {"renameGrowthOnly", false, 2 * 76, false}, // what subtracting the old size asked for
        {"renameExactlyTheNewFile", false, 8192, false}, {"renameMoreThanTheNewFile", false, 8193, true},
        {"inPlaceCopyOnly", true, 4096, false},          {"inPlaceCopyAndGrowth", true, 8193, true},
    };
    for (const Case& c : cases) {
        if (c.twoLinks && !fs::exists(Path("t.vx")))
            fs::create_hard_link(Path("s.vx"), Path("t.vx"));
        const std::string before = ReadAll(Path("s.vx"));
        const int beeps = m_beeps;
        doc.AddRcp(Entry(1, "b")); // 76 bytes more, still two blocks
        free = c.free;
        EXPECT_EQ(doc.SaveToFile(Path("s.vx")), c.saved) << c.name;
        EXPECT_EQ(m_beeps, beeps + (c.saved ? 0 : 1)) << c.name;
        EXPECT_EQ(doc.Modified(), !c.saved) << c.name;
        if (!c.saved) {
            EXPECT_EQ(ReadAll(Path("s.vx")), before) << c.name;
        } else {
            EXPECT_EQ(ReadAll(Path("s.vx")).size(), static_cast<std::size_t>(doc.FileSizeNeeded())) << c.name;
        }
    }
}

TEST_F(FileTest, RefusedSaveAsKeepsNameAndChangesNothing)
{
    TVrkObj doc;
    doc.AddRcp(Entry(1, "a"));
    ASSERT_TRUE(doc.SaveToFile(Path("first.vx")));
    doc.AddRcp(Entry(2, "b"));
    Services().FreeBytes = [](const std::string&) -> std::int64_t { return 100; };
    EXPECT_FALSE(doc.SaveToFile(Path("second.vx")));
    EXPECT_EQ(doc.FileName(), Path("first.vx"));
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(Names(), std::vector<std::string>{"first.vx"});

    Services().FreeBytes = [](const std::string&) -> std::int64_t { return -1; }; // unknown volume
    EXPECT_FALSE(doc.SaveToFile(Path("second.vx")));
    EXPECT_EQ(m_beeps, 2);
}

TEST_F(FileTest, FailedWriteLeavesOldFileWholeAndNoStrayFile)
{
    TVrkObj doc;
    doc.AddRcp(Entry(1, "a"));
    ASSERT_TRUE(doc.SaveToFile(Path("w.vx")));
    const std::string before = ReadAll(Path("w.vx"));
    ::chmod(Path("w.vx").c_str(), 0640);

    for (int i = 0; i < 100; ++i)
        doc.AddPmt(Entry(i % 28 + 1, "b"));
    std::size_t budget = 1000; // the disk fills after 1000 bytes
    Services().WriteAll = [&budget](int fd, const void* data, std::size_t size) {
        if (size > budget) {
            errno = ENOSPC;
            return ::write(fd, data, budget) < 0 && false;
        }
        budget -= size;
        return ::write(fd, data, size) == static_cast<ssize_t>(size);
    };
    try {
        doc.SaveToFile(Path("w.vx"));
        FAIL() << "expected an IoError";
    } catch (const IoError& e) {
        EXPECT_NE(std::string(e.what()).find(Path("w.vx")), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadAll(Path("w.vx")), before);
    EXPECT_EQ(Names(), std::vector<std::string>{"w.vx"});
    EXPECT_TRUE(doc.Modified());

    ResetServices();
    ASSERT_TRUE(doc.SaveToFile(Path("w.vx")));
    struct stat st {};
    ::stat(Path("w.vx").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u); // a replaced file keeps its permission bits
}

TEST_F(FileTest, SaveIntoMissingFolderNamesPathAndReason)
{
    WriteAll(Path("plain"), "not a folder");
    TVrkObj doc;
    const std::string path = Path("plain") + "/x.vx";
    try {
        doc.SaveToFile(path);
        FAIL() << "expected an IoError";
    } catch (const IoError& e) {
        EXPECT_EQ(e.Path(), path);
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Not a directory"), std::string::npos) << e.what();
    }
    EXPECT_EQ(doc.FileName(), "");
}

TEST_F(FileTest, TruncatedFileFailsToLoadAndLeavesDocumentAsItWas)
{
    std::string bytes(176 + 76, '\0');
    bytes.replace(0, 6, "\x03VRK\x6D\x7D");
    bytes[18] = 2; // claims two receipts, holds one
    WriteAll(Path("cut.vx"), bytes);
    TVrkObj doc;
    doc.AddPmt(Entry(9, "keep"));
    EXPECT_THROW(doc.LoadFromFile(Path("cut.vx")), IoError);
    EXPECT_EQ(doc.CountPmt(), 1);
    EXPECT_EQ(doc.CountRcp(), 0);
    EXPECT_EQ(doc.FileName(), "");
    EXPECT_THROW(doc.LoadFromFile(Path("none.vx")), IoError);
}

TEST_F(FileTest, SizesAndDrives)
{
    EXPECT_EQ(GetFileSize(Path("none")), -1);
    WriteAll(Path("five"), "12345");
    EXPECT_EQ(GetFileSize(Path("five")), 5);
    EXPECT_EQ(DriveOf("c:\\data\\a.vx"), "C");
    EXPECT_EQ(DriveOf("/home/a.vx"), "/");
    EXPECT_EQ(DriveOf("กขค"), "ก");
    TVrkObj doc;
    doc.AddRcp(Entry(1, "a"));
    doc.AddPmt(Entry(1, "a"));
    EXPECT_EQ(doc.FileSizeNeeded(), 176 + 152);
}

} // namespace
} // namespace vrk
