// A session killed with unsaved entries, and the next start recovering them.
#include "support/AppFixture.h"

#include "app/Recovery.h"
#include "model/Recovery.h"

#include <QDir>
#include <QElapsedTimer>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace vrk {
namespace {

using testing_support::AppFixture;
using testing_support::SampleEntry;

namespace fs = std::filesystem;

// Processes events until the condition holds; false after a generous minute.
bool WaitFor(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 60000)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        ::usleep(20000);
    }
    return true;
}

std::vector<std::string> RecoveryFiles(const QString& folder)
{
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder.toStdString(), ec))
        if (e.path().extension() == ".vxr")
            files.push_back(e.path().string());
    return files;
}

// Starts this test program as a child session running only the test named
// by filter, with document as its file; returns its process once it has
// reported that it is ready (-1 when it did not).
pid_t StartChildSession(const char* filter, const QString& document)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        ::setenv("VRK_RECOVERY_CHILD_FD", std::to_string(pipeFds[1]).c_str(), 1);
        ::setenv("VRK_RECOVERY_DOCUMENT", document.toUtf8().constData(), 1);
        const std::string filterArg = std::string("--gtest_filter=") + filter;
        ::execl("/proc/self/exe", "test_app", filterArg.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    char byte = 0;
    const bool ready = ::read(pipeFds[0], &byte, 1) == 1;
    ::close(pipeFds[0]);
    return ready ? pid : -1;
}

class RecoveryTest : public AppFixture {
  protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The child session writes where the test that started it looks.
        if (std::getenv("VRK_RECOVERY_CHILD_FD") != nullptr) {
            m_state = qEnvironmentVariable("XDG_STATE_HOME");
            return;
        }
        m_state = m_dir.filePath("state");
        ::setenv("XDG_STATE_HOME", m_state.toUtf8().constData(), 1);
    }
    void TearDown() override
    {
        StopRecovery();
        ::unsetenv("XDG_STATE_HOME");
        AppFixture::TearDown();
    }
    QString Folder() const { return m_state + "/vrk"; }

    QString m_state;
};

// Run only as the child process of the test below: a session with a saved
// document and unsaved entries, which reports when the last entry is typed.
TEST_F(RecoveryTest, ChildSessionWithUnsavedEntries)
{
    const char* ready = std::getenv("VRK_RECOVERY_CHILD_FD");
    if (ready == nullptr)
        GTEST_SKIP() << "runs only as the child of KilledSessionIsRecoveredAtTheNextStart";
    StartRecovery();
    TfrmChild* child = NewDocument();
    child->Doc().Add(ekRcp, SampleEntry(1, "ขายสินค้า"));
    ASSERT_TRUE(child->Doc().SaveTo(QString::fromLocal8Bit(std::getenv("VRK_RECOVERY_DOCUMENT"))));
    child->Doc().Add(ekRcp, SampleEntry(2, "รายการแรก"));
    ASSERT_TRUE(WaitFor([&] { return !RecoveryFiles(Folder()).empty(); }));
    child->Doc().Add(ekPmt, SampleEntry(3, "รายการหลัง"));
    const int fd = std::atoi(ready);
    ASSERT_EQ(::write(fd, "r", 1), 1);
    WaitFor([] { return false; }); // until killed
}

TEST_F(RecoveryTest, KilledSessionIsRecoveredAtTheNextStart)
{
    for (const int signal : {SIGTERM, SIGKILL}) {
        const QString document = m_dir.filePath(QString("doc-%1.vx").arg(signal));
        const pid_t pid = StartChildSession("RecoveryTest.ChildSessionWithUnsavedEntries", document);
        ASSERT_GT(pid, 0) << "the child session did not get ready";
        if (signal == SIGKILL) {
            // Killed outright only after the last entry reached its recovery file.
            ASSERT_TRUE(WaitFor([&] {
                const auto files = RecoveryFiles(Folder());
                TVrkObj doc;
                try {
                    if (files.size() == 1)
                        ReadRecoveryFile(files[0], doc);
                } catch (const IoError&) {
                }
                return doc.CountPmt() == 1;
            }));
        }
        ::kill(pid, signal);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        ASSERT_EQ(RecoveryFiles(Folder()).size(), 1u) << signal;

        m_ui.ClearCalls();
        m_ui.QueueAnswer(MsgAnswer::Yes);
        StartRecovery();
        ASSERT_TRUE(WaitFor([] { return frmMain->Children().size() == 1; })) << signal;
        ASSERT_EQ(m_ui.MessageBoxes().size(), 1u);
        EXPECT_NE(m_ui.Last().Text.indexOf(document), -1) << m_ui.Last().Text.toStdString();
        EXPECT_NE(m_ui.Last().Text.indexOf("กู้คืน"), -1);
        TfrmChild* child = frmMain->ActiveChild();
        EXPECT_EQ(child->windowTitle(), document);
        EXPECT_EQ(QString::fromStdString(child->Doc().Book().FileName()), document);
        EXPECT_TRUE(child->Doc().Book().Modified());
        EXPECT_EQ(child->Doc().Book().CountRcp(), 2) << signal;
        EXPECT_EQ(child->Doc().Book().CountPmt(), 1) << signal; // typed after the last timed write (SIGTERM)
        EXPECT_EQ(child->dgdRcp->Tag, 1);

        // Saved, the document needs no recovery file any more; at a normal end none is left.
        m_ui.ClearCalls();
        frmMain->spbSaveClick();
        EXPECT_TRUE(m_ui.Calls().empty());
        EXPECT_EQ(GetFileSize(document.toStdString()), 176 + 3 * 76);
        child->CloseWithoutQuestion();
        QApplication::processEvents();
        StopRecovery();
        EXPECT_TRUE(RecoveryFiles(Folder()).empty());
        EXPECT_EQ(QDir(Folder()).entryList(QDir::Files).size(), 0);
    }
}

// Run only as the child process of the test below: a session whose one
// change is made by an event, reporting as soon as that event is done.
TEST_F(RecoveryTest, ChildSessionChangingOnce)
{
    const char* ready = std::getenv("VRK_RECOVERY_CHILD_FD");
    if (ready == nullptr)
        GTEST_SKIP() << "runs only as the child of KilledRightAfterAChangeLosesNothing";
    StartRecovery();
    TfrmChild* child = NewDocument();
    ASSERT_TRUE(child->Doc().SaveTo(QString::fromLocal8Bit(std::getenv("VRK_RECOVERY_DOCUMENT"))));
    const int fd = std::atoi(ready);
    // The change is one event; the report is the next thing the session does.
    QMetaObject::invokeMethod(
        child,
        [child, fd] {
            child->Doc().Add(ekPmt, SampleEntry(9, "จ่ายทันที"));
            QMetaObject::invokeMethod(
                qApp, [fd] { [[maybe_unused]] const ssize_t written = ::write(fd, "r", 1); },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    WaitFor([] { return false; }); // until killed
}

// Killed outright the moment the change is done, with no time for anything
// else, the session leaves the entry to recover.
TEST_F(RecoveryTest, KilledRightAfterAChangeLosesNothing)
{
    const QString document = m_dir.filePath("at-once.vx");
    const pid_t pid = StartChildSession("RecoveryTest.ChildSessionChangingOnce", document);
    ASSERT_GT(pid, 0) << "the child session did not get ready";
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    ASSERT_EQ(RecoveryFiles(Folder()).size(), 1u);

    m_ui.QueueAnswer(MsgAnswer::Yes);
    StartRecovery();
    ASSERT_TRUE(WaitFor([] { return frmMain->Children().size() == 1; }));
    const TVrkObj& book = frmMain->ActiveChild()->Doc().Book();
    EXPECT_EQ(QString::fromStdString(book.FileName()), document);
    EXPECT_TRUE(book.Modified());
    ASSERT_EQ(book.CountPmt(), 1);
    EXPECT_EQ(book.GetDesc(ekPmt, 1), "จ่ายทันที");
}

// No at the next start discards what was left; Cancel asks again next time.
TEST_F(RecoveryTest, DeclinedRecoveryIsDiscardedAndCancelledAskedAgain)
{
    {
        RecoverySession killed(Folder().toStdString());
        TVrkObj doc;
        doc.AddRcp(SampleEntry(1, "a"));
        WriteRecoveryFile(killed.FileFor(1), doc);
    }
    m_ui.QueueAnswer(MsgAnswer::Cancel);
    StartRecovery();
    ASSERT_TRUE(WaitFor([&] { return m_ui.MessageBoxes().size() == 1; }));
    EXPECT_NE(m_ui.Last().Text.indexOf("เอกสารใหม่ที่ยังไม่ได้ตั้งชื่อ"), -1);
    StopRecovery();
    EXPECT_EQ(RecoveryFiles(Folder()).size(), 1u);

    m_ui.QueueAnswer(MsgAnswer::No);
    StartRecovery();
    ASSERT_TRUE(WaitFor([&] { return m_ui.MessageBoxes().size() == 2; }));
    EXPECT_TRUE(frmMain->Children().isEmpty());
    EXPECT_TRUE(RecoveryFiles(Folder()).empty());

    // A changed window closed with No leaves no file either.
    TfrmChild* child = NewDocument();
    child->Doc().Add(ekRcp, SampleEntry(1, "b"));
    ASSERT_TRUE(WaitFor([&] { return RecoveryFiles(Folder()).size() == 1; }));
    m_ui.QueueAnswer(MsgAnswer::No);
    child->parentWidget()->close();
    EXPECT_TRUE(WaitFor([&] { return frmMain->Children().isEmpty() && RecoveryFiles(Folder()).empty(); }));
}

// A folder others may enter turns recovery off for the run, saying why; a
// recovery file too large to be one is named in a message, not read, and left.
TEST_F(RecoveryTest, UnsafeFolderAndOversizedFileAreReported)
{
    {
        RecoverySession killed(Folder().toStdString());
        TVrkObj doc;
        doc.AddRcp(SampleEntry(1, "a"));
        WriteRecoveryFile(killed.FileFor(1), doc);
        fs::resize_file(killed.FileFor(1), static_cast<std::uintmax_t>(kMaxRecoveryFileBytes) + 1);
    }
    StartRecovery();
    ASSERT_TRUE(WaitFor([&] { return m_ui.ErrorReports().size() == 1; }));
    EXPECT_TRUE(m_ui.ErrorReports()[0].contains("ใหญ่เกิน")) << m_ui.ErrorReports()[0].toStdString();
    EXPECT_TRUE(m_ui.MessageBoxes().empty());
    EXPECT_EQ(RecoveryFiles(Folder()).size(), 1u);
    StopRecovery();

    m_ui.ClearCalls();
    ::chmod(Folder().toUtf8().constData(), 0755);
    StartRecovery();
    ASSERT_EQ(m_ui.ErrorReports().size(), 1u);
    EXPECT_TRUE(m_ui.ErrorReports()[0].contains(Folder())) << m_ui.ErrorReports()[0].toStdString();
    EXPECT_TRUE(m_ui.ErrorReports()[0].contains("ผู้ใช้อื่นเข้าถึง"));
    EXPECT_TRUE(m_ui.ErrorReports()[0].contains("กู้คืน"));
}

} // namespace
} // namespace vrk
