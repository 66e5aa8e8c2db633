// Two copies of the program on one file: the first holds the lock, the second
// is told who and opens read-only or anyway; a lock whose program has gone is
// taken over without a word.
#include "support/AppFixture.h"

#include "docwin/DocumentWindow.h"
#include "model/DocumentLock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QToolButton>

#include <fstream>
#include <functional>
#include <unistd.h>

namespace vrk {
namespace {

using testing_support::AppFixture;
using testing_support::SampleEntry;

// Waits, without a fixed sleep, until the condition holds or a minute passes.
bool WaitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(60000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

class TwoCopies : public AppFixture {
  protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        TVrkObj doc;
        doc.AddRcp(SampleEntry(1, "ขายสินค้า"));
        m_path = TempPath("shared.vx");
        ASSERT_TRUE(doc.SaveToFile(m_path.toStdString()));
        m_lock = QString::fromStdString(LockFilePath(m_path.toStdString()));
    }
    void TearDown() override
    {
        for (TfrmChild* child : frmMain->Children())
            child->CloseWithoutQuestion();
        QApplication::processEvents();
        if (m_first.state() != QProcess::NotRunning) {
            m_first.kill();
            m_first.waitForFinished(60000);
        }
        AppFixture::TearDown();
    }

    // The program itself, in its own process, with the shared file open.
    void StartFirstCopy()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", TempPath("home"));
        m_first.setProcessEnvironment(env);
        m_first.start(QStringLiteral(VRK_BINARY), {m_path});
        ASSERT_TRUE(m_first.waitForStarted(60000));
        // The lock file is created before its line is written: wait for the line.
        ASSERT_TRUE(WaitFor([this] { return DocumentLock::Read(m_path.toStdString()).has_value(); }))
            << "the first copy wrote no lock";
        const auto holder = DocumentLock::Read(m_path.toStdString());
        ASSERT_TRUE(holder);
        ASSERT_EQ(holder->Pid, m_first.processId());
    }

    TfrmChild* Open()
    {
        m_ui.QueueOpenName(m_path);
        const int before = static_cast<int>(frmMain->Children().size());
        frmMain->ToolButton("spbOpen")->click();
        return static_cast<int>(frmMain->Children().size()) > before ? frmMain->ActiveChild() : nullptr;
    }

    std::optional<LockOwner> Holder() const { return DocumentLock::Read(m_path.toStdString()); }

    QString m_path;
    QString m_lock;
    QProcess m_first;
};

TEST_F(TwoCopies, SecondCopyIsToldWhoAndOpensReadOnly)
{
    StartFirstCopy();
    m_ui.QueueAnswer(MsgAnswer::Yes); // read-only
    TfrmChild* child = Open();
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(m_ui.MessageBoxes().size(), 1u);
    const QString question = m_ui.MessageBoxes()[0];
    EXPECT_NE(question.indexOf(m_path), -1) << question.toStdString();
    EXPECT_NE(question.indexOf(QString::fromStdString(ThisHostName())), -1) << question.toStdString();
    EXPECT_NE(question.indexOf("ตั้งแต่"), -1);
    EXPECT_NE(question.indexOf("อ่านอย่างเดียว"), -1);
    EXPECT_TRUE(child->windowTitle().endsWith("(อ่านอย่างเดียว)"));
    EXPECT_EQ(Holder()->Pid, m_first.processId()); // the first copy keeps its lock

    // A save into the shared file is refused with a message; the file stays.
    child->Doc().Add(ekRcp, SampleEntry(2, "ค่าบริการ"));
    m_ui.ClearCalls();
    const qint64 size = QFileInfo(m_path).size();
    frmMain->spbSaveClick();
    ASSERT_EQ(m_ui.PlainMessages().size(), 1u);
    EXPECT_NE(m_ui.PlainMessages()[0].indexOf("อ่านอย่างเดียว"), -1);
    EXPECT_EQ(QFileInfo(m_path).size(), size);
    EXPECT_TRUE(child->Doc().Book().Modified());

    // Save as another file is allowed, and the window then holds that file.
    const QString other = TempPath("mine.vx");
    m_ui.QueueSaveName(other);
    frmMain->Saveas1Click();
    ASSERT_TRUE(QFile::exists(other));
    EXPECT_FALSE(child->Doc().Book().Modified());
    const auto mine = DocumentLock::Read(other.toStdString());
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->Pid, ::getpid());
    child->CloseWithoutQuestion();
    QApplication::processEvents();
    EXPECT_TRUE(
        WaitFor([&] { return !QFile::exists(QString::fromStdString(LockFilePath(other.toStdString()))); }));
}

TEST_F(TwoCopies, LockOfAProgramThatHasGoneIsTakenOverSilently)
{
    StartFirstCopy();
    m_first.kill(); // no chance to remove its lock
    ASSERT_TRUE(m_first.waitForFinished(60000));
    ASSERT_TRUE(QFile::exists(m_lock));

    TfrmChild* child = Open();
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(m_ui.MessageBoxes().empty());
    EXPECT_EQ(child->windowTitle(), m_path);
    ASSERT_TRUE(Holder());
    EXPECT_EQ(Holder()->Pid, ::getpid());
    child->CloseWithoutQuestion();
    QApplication::processEvents();
    EXPECT_TRUE(WaitFor([this] { return !QFile::exists(m_lock); }));
}

TEST_F(TwoCopies, OpenAnywayTakesTheLockAndCancelOpensNothing)
{
    StartFirstCopy();
    m_ui.QueueAnswer(MsgAnswer::Cancel);
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(Holder()->Pid, m_first.processId());

    m_ui.QueueAnswer(MsgAnswer::No); // open anyway
    TfrmChild* child = Open();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->windowTitle(), m_path);
    EXPECT_EQ(Holder()->Pid, ::getpid());
    // Saving is this copy's to do now.
    child->Doc().Add(ekRcp, SampleEntry(2, "ค่าบริการ"));
    frmMain->spbSaveClick();
    EXPECT_FALSE(child->Doc().Book().Modified());
}

} // namespace
} // namespace vrk
