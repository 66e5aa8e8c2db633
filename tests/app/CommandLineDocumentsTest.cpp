#include "support/AppFixture.h"

#include "app/CommandLineDocuments.h"
#include "app/ProgramIcon.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QWidget>

#include <cerrno>
#include <cstring>

namespace vrk {
namespace {

using testing_support::AppFixture;
using testing_support::SampleEntry;

class CommandLineDocumentsTest : public AppFixture {
  protected:
    void TearDown() override
    {
        QDir::setCurrent(m_oldCurrent);
        AppFixture::TearDown();
    }

    QString WriteDocument(const QString& name, int receipts, int payments)
    {
        TVrkObj doc;
        for (int i = 1; i <= receipts; ++i)
            doc.AddRcp(SampleEntry(i, "ขายสินค้า"));
        for (int i = 1; i <= payments; ++i)
            doc.AddPmt(SampleEntry(i, "ค่าไฟฟ้า"));
        const QString path = TempPath(name);
        EXPECT_TRUE(doc.SaveToFile(path.toStdString()));
        return path;
    }

    QString WriteText(const QString& name)
    {
        QFile file(TempPath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a document\n");
        return file.fileName();
    }

    QStringList Titles() const
    {
        QStringList titles;
        for (const TfrmChild* child : frmMain->Children())
            titles << child->windowTitle();
        titles.sort();
        return titles;
    }

    QString m_oldCurrent = QDir::currentPath();
};

TEST_F(CommandLineDocumentsTest, EachDocumentOpensInItsOwnWindowAsOpenLeavesIt)
{
    const QString month = WriteDocument("month.vx", 3, 2);
    const QString year = WriteDocument("year.vx", 0, 4);
    OpenCommandLineDocuments({month, year});

    EXPECT_EQ(Titles(), QStringList({month, year}));
    EXPECT_TRUE(m_ui.Calls().empty());
    for (TfrmChild* child : frmMain->Children()) {
        EXPECT_EQ(child->dgdRcp->RowCount(), child->Doc().Book().CountRcp() + 2);
        EXPECT_EQ(child->dgdPmt->RowCount(), child->Doc().Book().CountPmt() + 2);
        EXPECT_EQ(child->dgdRcp->Tag, child->Doc().Book().CountRcp() > 0 ? 1 : 0);
        EXPECT_FALSE(child->Doc().Book().Modified());
    }
}

TEST_F(CommandLineDocumentsTest, RelativeNameOpensUnderItsAbsolutePath)
{
    const QString month = WriteDocument("month.vx", 1, 0);
    QDir::setCurrent(TempPath(""));
    OpenCommandLineDocuments({"month.vx"});
    EXPECT_EQ(Titles(), QStringList({month}));
}

// A refused file gets its own message and the documents after it still open.
TEST_F(CommandLineDocumentsTest, RefusedFileIsReportedAndTheOthersOpen)
{
    struct Case {
        const char* What;
        QString Name;
        bool Document;
        FakeUi::CallKind Kind;
        QString Says;
    };
    const std::vector<Case> cases = {
        {"no document", WriteText("notes.vx"), false, FakeUi::CallKind::PlainMessage,
         NotADocumentMessage(TempPath("notes.vx"))},
        {"missing", TempPath("gone.vx"), false, FakeUi::CallKind::ErrorReport,
         "ไม่สามารถเปิดแฟ้ม \"" + TempPath("gone.vx") + "\": " + QString::fromLocal8Bit(std::strerror(ENOENT))},
        {"named twice", WriteDocument("twice.vx", 1, 1), true, FakeUi::CallKind::PlainMessage,
         "คำเตือน\r\rแฟ้ม " + TempPath("twice.vx") + " เปิดอยู่แล้ว!"},
    };
    const QString month = WriteDocument("month.vx", 2, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        m_ui.ClearCalls();
        QStringList given = {c.Name, month};
        if (c.Document)
            given.prepend(c.Name);
        OpenCommandLineDocuments(given);

        QStringList expected = {month};
        if (c.Document)
            expected << c.Name;
        expected.sort();
        EXPECT_EQ(Titles(), expected);
        ASSERT_GE(m_ui.Calls().size(), 1u);
        const FakeUi::Call& said = m_ui.Calls().back();
        EXPECT_EQ(said.Kind, c.Kind);
        EXPECT_EQ(said.Text, c.Says);
        for (TfrmChild* child : frmMain->Children())
            child->CloseWithoutQuestion();
        QApplication::processEvents();
    }
}

TEST_F(CommandLineDocumentsTest, WindowsCarryTheProgramIconInEverySize)
{
    SetProgramIcon();
    OpenCommandLineDocuments({WriteDocument("month.vx", 1, 0)});
    for (const QWidget* window :
         {static_cast<QWidget*>(frmMain), static_cast<QWidget*>(frmMain->ActiveChild())}) {
        const QList<QSize> sizes = window->windowIcon().availableSizes();
        EXPECT_TRUE(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(256, 256))) << sizes.size();
    }
    QApplication::setWindowIcon(QIcon());
}

// A start sets the icon after the main window's first paint; a document
// named on the command line is open by then, and its title bar must show the
// program icon as one opened later does.
TEST_F(CommandLineDocumentsTest, TheIconFollowsTheFirstPaintOfTheWindow)
{
    QApplication::setWindowIcon(QIcon());
    OpenCommandLineDocuments({WriteDocument("early.vx", 1, 0)});
    auto* early = qobject_cast<QMdiSubWindow*>(frmMain->ActiveChild()->parentWidget());
    SetProgramIconAfterFirstPaint(frmMain);
    frmMain->show();
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::windowIcon().availableSizes().contains(QSize(256, 256)), 10000);
    EXPECT_TRUE(frmMain->windowIcon().availableSizes().contains(QSize(16, 16)));

    OpenCommandLineDocuments({WriteDocument("late.vx", 1, 0)});
    auto* late = qobject_cast<QMdiSubWindow*>(frmMain->ActiveChild()->parentWidget());
    ASSERT_TRUE(early && late && early != late);
    // Each seen as the active one, at one size: only their icons could differ.
    early->resize(late->size());
    const QRect titleIcon(0, 0, 32, 20); // the icon at the title bar's start
    const QImage lateIcon = late->grab(titleIcon).toImage();
    early->mdiArea()->setActiveSubWindow(early);
    QApplication::processEvents();
    EXPECT_EQ(early->grab(titleIcon).toImage(), lateIcon);
    for (TfrmChild* child : frmMain->Children())
        child->CloseWithoutQuestion();
    QApplication::setWindowIcon(QIcon());
}

} // namespace
} // namespace vrk
