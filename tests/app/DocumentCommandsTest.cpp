#include "support/AppFixture.h"

#include "model/FileAccess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QToolButton>

namespace vrk {
namespace {

using testing_support::AppFixture;
using testing_support::SampleEntry;

class DocumentCommandsTest : public AppFixture {
  protected:
    void TearDown() override
    {
        ResetServices();
        AppFixture::TearDown();
    }

    // Writes a document with the given number of receipts and payments.
    QString WriteDocument(const QString& name, int receipts, int payments)
    {
        TVrkObj doc;
        for (int i = 1; i <= receipts; ++i)
            doc.AddRcp(SampleEntry(i % 28 + 1, "ขายสินค้า"));
        for (int i = 1; i <= payments; ++i)
            doc.AddPmt(SampleEntry(i % 28 + 1, "ค่าไฟฟ้า"));
        const QString path = TempPath(name);
        EXPECT_TRUE(doc.SaveToFile(path.toStdString()));
        return path;
    }

    TfrmChild* Open(const QString& path)
    {
        m_ui.QueueOpenName(path);
        frmMain->ToolButton("spbOpen")->click();
        return frmMain->ActiveChild();
    }
};

TEST_F(DocumentCommandsTest, NewNumbersByTheWindowsOpen)
{
    frmMain->ToolButton("spbNew")->click();
    EXPECT_EQ(frmMain->ActiveChild()->windowTitle(), "Untitled - 1");
    frmMain->MenuAction("New1")->trigger();
    frmMain->spbNewClick();
    EXPECT_EQ(frmMain->ActiveChild()->windowTitle(), "Untitled - 3");
    frmMain->Children().first()->CloseWithoutQuestion();
    QApplication::processEvents();
    frmMain->spbNewClick();
    EXPECT_EQ(frmMain->ActiveChild()->windowTitle(), "Untitled - 3"); // two others open
    EXPECT_EQ(frmMain->PanelText(0), "รายรับ");
    EXPECT_EQ(frmMain->PanelText(1), "0 / 0");
    EXPECT_EQ(frmMain->PanelText(2), "รายจ่าย");
    EXPECT_EQ(frmMain->PanelText(3), "0 / 0");
}

TEST_F(DocumentCommandsTest, OpenShowsTheFileWithFirstEntriesCurrent)
{
    const QString path = WriteDocument("month.vx", 25, 0);
    TfrmChild* child = Open(path);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->windowTitle(), path);
    EXPECT_EQ(child->dgdRcp->RowCount(), 27);
    EXPECT_EQ(child->dgdPmt->RowCount(), 2);
    EXPECT_EQ(child->dgdRcp->Tag, 1);
    EXPECT_EQ(child->dgdPmt->Tag, 0);
    EXPECT_EQ(frmMain->PanelText(1), "1 / 25");
    EXPECT_EQ(frmMain->PanelText(3), "0 / 0");
    EXPECT_FALSE(child->Doc().Book().Modified());
}

TEST_F(DocumentCommandsTest, OpenRefusesAFileAlreadyOpenOrNotADocument)
{
    const QString path = WriteDocument("a.vx", 1, 1);
    Open(path);
    Open(path);
    EXPECT_EQ(frmMain->Children().size(), 1);
    EXPECT_EQ(m_ui.BeepCount(), 1);
    EXPECT_EQ(m_ui.PlainMessages(), std::vector<QString>{"คำเตือน\r\rแฟ้ม " + path + " เปิดอยู่แล้ว!"});

    QFile shortFile(TempPath("short.vx"));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    shortFile.write(QByteArray(175, 'x'));
    shortFile.close();
    m_ui.ClearCalls();
    Open(TempPath("short.vx"));
    EXPECT_EQ(frmMain->Children().size(), 1);
    EXPECT_EQ(m_ui.PlainMessages(),
              std::vector<QString>{"แฟ้ม " + TempPath("short.vx") + " ไม่ใช่แฟ้มข้อมูลของ โปรแกรม VRK"});

    m_ui.QueueOpenName(std::nullopt); // cancelled
    frmMain->spbOpenClick();
    EXPECT_EQ(frmMain->Children().size(), 1);
}

// The same file under another name is the same file: a second window on it
// would overwrite the first one's entries on the next save.
struct OtherNameCase {
    const char* name;
    // Makes the other name of the file at path (in the folder dir).
    QString (*otherName)(const QString& dir, const QString& path);
};

void PrintTo(const OtherNameCase& c, std::ostream* os)
{
    *os << c.name;
}

class OpenUnderAnotherName : public DocumentCommandsTest,
                             public testing::WithParamInterface<OtherNameCase> {};

TEST_P(OpenUnderAnotherName, IsRefusedAsAlreadyOpen)
{
    const QString path = WriteDocument("month.vx", 2, 1);
    const QString other = GetParam().otherName(QFileInfo(path).absolutePath(), path);
    ASSERT_FALSE(other.isEmpty());
    ASSERT_NE(other, path);
    TfrmChild* first = Open(path);
    ASSERT_NE(first, nullptr);

    m_ui.ClearCalls();
    Open(other);
    EXPECT_EQ(frmMain->Children().size(), 1);
    EXPECT_EQ(m_ui.BeepCount(), 1);
    EXPECT_EQ(m_ui.PlainMessages(), std::vector<QString>{"คำเตือน\r\rแฟ้ม " + other + " เปิดอยู่แล้ว!"});
}

const OtherNameCase kOtherNames[] = {
    {"SymbolicLink",
     [](const QString& dir, const QString& path) {
         const QString link = dir + "/link.vx";
         return QFile::link(path, link) ? link : QString();
     }},
    {"HardLink",
     [](const QString& dir, const QString& path) {
         const QString link = dir + "/hard.vx";
         return ::link(path.toLocal8Bit().constData(), link.toLocal8Bit().constData()) == 0 ? link
                                                                                            : QString();
     }},
    {"DotSegments",
     [](const QString& dir, const QString&) {
         return QDir(dir).mkdir("sub") ? dir + "/./sub/../month.vx" : QString();
     }},
    {"LinkedFolder",
     [](const QString& dir, const QString&) {
         const QString folder = dir + "/same";
         return QFile::link(dir, folder) ? folder + "/month.vx" : QString();
     }},
};

INSTANTIATE_TEST_SUITE_P(Names, OpenUnderAnotherName, testing::ValuesIn(kOtherNames),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentCommandsTest, FileThatFailsToLoadLeavesNoHalfWindow)
{
    const QString path = WriteDocument("bad-disk.vx", 3, 0);
    Services().Read = [](int, void*, std::size_t) -> long {
        errno = EIO;
        return -1;
    };
    Open(path);
    QApplication::processEvents();
    EXPECT_TRUE(frmMain->Children().isEmpty());
    ASSERT_EQ(m_ui.ErrorReports().size(), 1u);
    EXPECT_TRUE(m_ui.ErrorReports()[0].contains(path));
    EXPECT_TRUE(m_ui.ErrorReports()[0].contains("Input/output error"));
    EXPECT_EQ(frmMain->PanelText(0), "");
}

TEST_F(DocumentCommandsTest, SaveAsksForANameOnlyForANewDocument)
{
    TfrmChild* child = NewDocument();
    child->Doc().Add(ekRcp, SampleEntry(1, "a"));
    m_ui.QueueSaveName(TempPath("new.vx"));
    frmMain->ToolButton("spbSave")->click();
    EXPECT_EQ(m_ui.Last().Kind, FakeUi::CallKind::SaveDialog);
    EXPECT_EQ(m_ui.Last().Text, "");
    EXPECT_EQ(child->windowTitle(), TempPath("new.vx"));
    EXPECT_FALSE(child->Doc().Book().Modified());
    EXPECT_TRUE(IsDocumentFile(TempPath("new.vx").toStdString()));

    // Unchanged: nothing is written and nothing asked.
    QFile::remove(TempPath("new.vx"));
    m_ui.ClearCalls();
    frmMain->MenuAction("Save1")->trigger();
    EXPECT_TRUE(m_ui.Calls().empty());
    EXPECT_FALSE(QFileInfo::exists(TempPath("new.vx")));

    child->Doc().Add(ekPmt, SampleEntry(2, "b"));
    frmMain->spbSaveClick();
    EXPECT_TRUE(m_ui.Calls().empty());
    EXPECT_EQ(GetFileSize(TempPath("new.vx").toStdString()), 176 + 2 * 76);
}

TEST_F(DocumentCommandsTest, SaveAsOffersTheCurrentPathAndReplacesWithoutAsking)
{
    const QString path = WriteDocument("old.vx", 1, 0);
    TfrmChild* child = Open(path);
    WriteDocument("other.vx", 3, 3);
    m_ui.QueueSaveName(TempPath("other.vx"));
    frmMain->MenuAction("Saveas1")->trigger();
    EXPECT_EQ(m_ui.Last().Text, path);
    EXPECT_EQ(child->windowTitle(), TempPath("other.vx"));
    EXPECT_EQ(QString::fromStdString(child->Doc().Book().FileName()), TempPath("other.vx"));
    EXPECT_EQ(GetFileSize(TempPath("other.vx").toStdString()), 176 + 76);
}

TEST_F(DocumentCommandsTest, SaveAsRefusedForLackOfSpaceChangesNothing)
{
    const QString path = WriteDocument("keep.vx", 1, 0);
    TfrmChild* child = Open(path);
    child->Doc().Add(ekRcp, SampleEntry(2, "b"));
    Services().FreeBytes = [](const std::string&) -> std::int64_t { return 10; };
    m_ui.QueueSaveName(TempPath("full.vx"));
    frmMain->Saveas1Click();
    EXPECT_EQ(m_ui.BeepCount(), 1);
    EXPECT_EQ(m_ui.PlainMessages(),
              std::vector<QString>{"เกิดข้อผิดพลาด!\r\rขนาดของไฟล์ที่จะบันทึกใหญ่เกินกว่าพื้นที่ว่างในดิสก์"});
    EXPECT_EQ(child->windowTitle(), path);
    EXPECT_EQ(QString::fromStdString(child->Doc().Book().FileName()), path);
    EXPECT_TRUE(child->Doc().Book().Modified());
    EXPECT_FALSE(QFileInfo::exists(TempPath("full.vx")));
}

TEST_F(DocumentCommandsTest, SaveAsksBeforeOverwritingAFileChangedOnDisk)
{
    const QString path = WriteDocument("shared.vx", 1, 0);
    TfrmChild* child = Open(path);
    child->Doc().Add(ekRcp, SampleEntry(2, "b"));
    WriteDocument("shared.vx", 3, 3); // another program's save
    m_ui.ClearCalls();

    m_ui.QueueAnswer(MsgAnswer::No);
    frmMain->spbSaveClick();
    ASSERT_EQ(m_ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_ui.Last().Caption, "VRK - shared.vx");
    EXPECT_NE(m_ui.Last().Text.indexOf(path), -1) << m_ui.Last().Text.toStdString();
    EXPECT_NE(m_ui.Last().Text.indexOf("บันทึกทับหรือไม่"), -1);
    EXPECT_EQ(m_ui.Last().Buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(GetFileSize(path.toStdString()), 176 + 6 * 76);
    EXPECT_TRUE(child->Doc().Book().Modified());

    // Closing asks the same before writing; Yes overwrites.
    m_ui.QueueAnswer(MsgAnswer::Yes);    // save the changes?
    m_ui.QueueAnswer(MsgAnswer::Cancel); // overwrite the changed file?
    child->parentWidget()->close();
    QApplication::processEvents();
    EXPECT_EQ(frmMain->Children().size(), 1);
    EXPECT_EQ(GetFileSize(path.toStdString()), 176 + 6 * 76);

    m_ui.QueueAnswer(MsgAnswer::Yes);
    frmMain->spbSaveClick();
    EXPECT_EQ(GetFileSize(path.toStdString()), 176 + 2 * 76);
    EXPECT_FALSE(child->Doc().Book().Modified());
    m_ui.ClearCalls();
    child->Doc().Add(ekRcp, SampleEntry(3, "c"));
    frmMain->spbSaveClick(); // our own save is no change on disk
    EXPECT_TRUE(m_ui.Calls().empty());
    EXPECT_TRUE(m_ui.AllAnswersUsed());
}

TEST_F(DocumentCommandsTest, SaveAndSaveAsWithoutDocumentDoNothing)
{
    frmMain->spbSaveClick();
    frmMain->Saveas1Click();
    EXPECT_TRUE(m_ui.Calls().empty());
}

// Export to CSV from the File menu: the dialog starts at the document's own
// name with ".csv"; the file holds every entry; a cancelled dialog writes
// nothing and leaves the document unchanged; without a window, a beep.
TEST_F(DocumentCommandsTest, ExportCsvWritesTheEntriesUnderTheChosenName)
{
    frmMain->MenuAction("ExportCsv1")->trigger();
    EXPECT_EQ(m_ui.BeepCount(), 1);

    TfrmChild* child = Open(WriteDocument("month.vx", 2, 1));
    ASSERT_NE(child, nullptr);
    m_ui.ClearCalls();
    m_ui.QueueCsvName(std::nullopt);
    frmMain->MenuAction("ExportCsv1")->trigger();
    ASSERT_EQ(m_ui.Calls().size(), 1u);
    EXPECT_EQ(m_ui.Calls()[0].Kind, FakeUi::CallKind::CsvDialog);
    EXPECT_EQ(m_ui.Calls()[0].Text, TempPath("month.csv"));
    EXPECT_FALSE(QFile::exists(TempPath("month.csv")));

    const QString out = TempPath("export.csv");
    m_ui.QueueCsvName(out);
    frmMain->MenuAction("ExportCsv1")->trigger();
    QFile csv(out);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(csv.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4); // the header and three entries
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("รายรับ,1,")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("รายจ่าย,1,")));
    EXPECT_FALSE(child->Doc().Book().Modified());
}

// A folder that is not there is the cause the user reads, not the free
// space of a disk: the volume of a missing folder cannot be asked.
struct MissingFolderCase {
    const char* name;
    const char* target; // below the test's folder
    int error;          // the system's reason shown
};

void PrintTo(const MissingFolderCase& c, std::ostream* os)
{
    *os << c.name;
}

class SaveIntoAMissingFolder : public DocumentCommandsTest,
                               public testing::WithParamInterface<MissingFolderCase> {};

TEST_P(SaveIntoAMissingFolder, SaysSoAndKeepsTheDocument)
{
    QFile plain(TempPath("plain")); // a file where a folder should be
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    TfrmChild* child = NewDocument();
    child->Doc().Add(ekRcp, SampleEntry(1, "a"));
    const QString target = TempPath(QString::fromLatin1(GetParam().target));
    m_ui.QueueSaveName(target);
    frmMain->MenuAction("Saveas1")->trigger();

    EXPECT_TRUE(m_ui.PlainMessages().empty()); // not "larger than the free space"
    EXPECT_EQ(m_ui.BeepCount(), 0);
    ASSERT_EQ(m_ui.ErrorReports().size(), 1u);
    const QString report = m_ui.ErrorReports()[0];
    EXPECT_TRUE(report.contains(target)) << report.toStdString();
    EXPECT_TRUE(report.contains(QString::fromLocal8Bit(std::strerror(GetParam().error))))
        << report.toStdString();
    EXPECT_EQ(child->windowTitle(), "Untitled - 1");
    EXPECT_EQ(child->Doc().Book().FileName(), "");
    EXPECT_TRUE(child->Doc().Book().Modified());
}

const MissingFolderCase kMissingFolders[] = {
    {"FolderMissing", "gone/month.vx", ENOENT},
    {"FolderAndParentMissing", "gone/deeper/month.vx", ENOENT},
    {"FileOnTheWay", "plain/sub/month.vx", ENOTDIR},
};

INSTANTIATE_TEST_SUITE_P(Cases, SaveIntoAMissingFolder, testing::ValuesIn(kMissingFolders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentCommandsTest, WriteErrorIsReportedAndDocumentKept)
{
    TfrmChild* child = NewDocument();
    child->Doc().Add(ekRcp, SampleEntry(1, "a"));
    QFile plain(TempPath("plain")); // a file where a folder should be
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    m_ui.QueueSaveName(TempPath("plain/x.vx"));
    frmMain->spbSaveClick();
    ASSERT_EQ(m_ui.ErrorReports().size(), 1u);
    EXPECT_TRUE(m_ui.ErrorReports()[0].contains(TempPath("plain/x.vx")));
    EXPECT_EQ(child->windowTitle(), "Untitled - 1");
    EXPECT_TRUE(child->Doc().Book().Modified());
}

// A save in place killed half-way, then the file saved again through its other
// name: opening it tells of the older copy and does as the user answers.
TEST_F(DocumentCommandsTest, OpenOffersAnOlderCopyFoundBeside)
{
    const QString keptAs = TempPath("doc-สำเนาเก่า.vx");
    struct Case {
        MsgAnswer answer;
        bool separateFile;
        bool copyStays;
    };
    const Case cases[] = {
        {MsgAnswer::Yes, true, false}, {MsgAnswer::No, false, false}, {MsgAnswer::Cancel, false, true}};
    for (const Case& c : cases) {
        const QString path = WriteDocument("doc.vx", 2, 0);
        const QString link = TempPath("link.vx");
        QFile::remove(link);
        QFile::remove(keptAs);
        ASSERT_EQ(::link(path.toUtf8().constData(), link.toUtf8().constData()), 0);
        const QByteArray oldBytes = [&] {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        const pid_t pid = ::fork();
        if (pid == 0) {
            int calls = 0;
            Services().WriteAll = [&](int fd, const void* data, std::size_t size) {
                if (calls++ == 1) // after the kept copy, before the new content
                    ::raise(SIGKILL);
                return ::write(fd, data, size) == static_cast<ssize_t>(size);
            };
            TVrkObj doc;
            for (int i = 1; i <= 30; ++i)
                doc.AddPmt(SampleEntry(i % 28 + 1, "ค่าไฟฟ้า"));
            doc.SaveToFile(path.toStdString());
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        TVrkObj later;
        later.AddRcp(SampleEntry(9, "ภายหลัง"));
        ASSERT_TRUE(later.SaveToFile(link.toStdString()));

        m_ui.ClearCalls();
        m_ui.QueueAnswer(c.answer);
        TfrmChild* child = Open(path);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->Doc().Book().CountRcp(), 1); // the later save, not the older copy
        ASSERT_EQ(m_ui.MessageBoxes().size(), 1u);
        EXPECT_TRUE(m_ui.MessageBoxes()[0].contains("สำเนาเก่า")) << m_ui.MessageBoxes()[0].toStdString();
        EXPECT_TRUE(m_ui.MessageBoxes()[0].contains(path));
        EXPECT_EQ(QFileInfo::exists(keptAs), c.separateFile);
        if (c.separateFile) {
            QFile f(keptAs);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), oldBytes);
        }
        const QStringList copies = QDir(TempPath("")).entryList({"*.vrk-old"}, QDir::Files | QDir::Hidden);
        EXPECT_EQ(copies.size(), c.copyStays ? 1 : 0);
        child->CloseWithoutQuestion();
        QApplication::processEvents();
        for (const QString& copy : copies)
            QFile::remove(TempPath(copy));
    }
}

} // namespace
} // namespace vrk
