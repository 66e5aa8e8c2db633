// Undo and redo in a document window, driven with the keys a user presses:
// after each step the entries, the current entry and the Modified state are
// what they were at that point, byte for byte.
#include "support/AppFixture.h"

#include "docwin/DocumentChanges.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QUndoStack>

#include <cstring>
#include <vector>

namespace vrk {
namespace {

using testing_support::AppFixture;
using testing_support::SampleEntry;

enum class Op { Add, Insert, Edit, Delete, Header, Save, Undo, Redo };

struct Step {
    Op What;
    TEntryKind List = ekRcp;
    int Current = 0; // the entry made current first (0: leave it)
    const char* Desc = "";
};

struct UndoCase {
    const char* Name;
    std::vector<Step> Steps;
    const char* Receipts; // descriptions in order, joined by ","
    const char* Payments;
    bool Modified;
    const char* UndoText; // the undo command's caption afterwards
};

void PrintTo(const UndoCase& c, std::ostream* os)
{
    *os << c.Name;
}

class UndoTest : public AppFixture, public testing::WithParamInterface<UndoCase> {
  protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_TRUE(ActivateMainWindow());
    }

    static std::string Descs(const TVrkObj& doc, TEntryKind kind)
    {
        std::string out;
        for (int n = 1; n <= doc.Count(kind); ++n) {
            if (n > 1)
                out += ',';
            out += doc.GetDesc(kind, n);
        }
        return out;
    }

    static std::vector<TEntryRec> Records(const TVrkObj& doc, TEntryKind kind)
    {
        std::vector<TEntryRec> records;
        for (int n = 1; n <= doc.Count(kind); ++n)
            records.push_back(*doc.Entry(kind, n));
        return records;
    }

    static bool SameBytes(const std::vector<TEntryRec>& a, const std::vector<TEntryRec>& b)
    {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(TEntryRec)) == 0;
    }

    void Run(TfrmChild* child, const Step& step)
    {
        if (step.Current > 0)
            child->Grid(step.List)->Tag = step.Current;
        Document& doc = child->Doc();
        const EntryPosition current = child->Current(step.List);
        switch (step.What) {
        case Op::Add:
            doc.Add(step.List, SampleEntry(7, step.Desc));
            break;
        case Op::Insert:
            doc.Insert(step.List, current, SampleEntry(8, step.Desc));
            break;
        case Op::Edit:
            doc.Replace(step.List, current, SampleEntry(9, step.Desc));
            break;
        case Op::Delete:
            doc.Delete(step.List, current);
            break;
        case Op::Header: {
            TVrkObj edited;
            edited.SetHeaderLeft(step.Desc);
            doc.ChangePageHeader(edited.Header());
            break;
        }
        case Op::Save:
            ASSERT_TRUE(child->SaveTo(TempPath("saved.vx")));
            break;
        case Op::Undo:
            QTest::keyClick(child->Grid(child->ActiveKind()), Qt::Key_Z, Qt::ControlModifier);
            break;
        case Op::Redo:
            QTest::keyClick(child->Grid(child->ActiveKind()), Qt::Key_Y, Qt::ControlModifier);
            break;
        }
    }
};

TEST_P(UndoTest, StepsGiveBackTheDocumentAsItWas)
{
    const UndoCase& c = GetParam();
    TfrmChild* child =
        DocumentWith({SampleEntry(1, "a"), SampleEntry(2, "b"), SampleEntry(3, "c")}, {SampleEntry(4, "p")});
    const TVrkObj& book = child->Doc().Book();
    const std::vector<TEntryRec> rcpAtStart = Records(book, ekRcp);
    const std::string leftAtStart = book.GetHeaderLeft();
    for (const Step& step : c.Steps)
        Run(child, step);

    EXPECT_EQ(Descs(book, ekRcp), c.Receipts);
    EXPECT_EQ(Descs(book, ekPmt), c.Payments);
    EXPECT_EQ(book.Modified(), c.Modified);
    EXPECT_EQ(frmMain->findChild<QAction*>("Undo1")->text().toStdString(), c.UndoText);
    // The caption shows "*" exactly while the document is changed.
    auto* frame = qobject_cast<QMdiSubWindow*>(child->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->isWindowModified(), c.Modified);
    if (std::string(c.Receipts) == "a,b,c") {
        EXPECT_TRUE(SameBytes(Records(book, ekRcp), rcpAtStart));
    }
    if (std::string(c.UndoText) == "เลิกทำ") {
        EXPECT_EQ(book.GetHeaderLeft(), leftAtStart);
    }
    // The grid and its status panel agree with the list.
    const int count = book.Count(child->ActiveKind());
    EXPECT_EQ(child->Grid(child->ActiveKind())->RowCount(), count + 2);
    EXPECT_EQ(frmMain->PanelText(child->ActiveKind() == ekRcp ? 1 : 3),
              child->PositionText(child->ActiveKind()));
}

const UndoCase kUndoCases[] = {
    {"AddUndone", {{Op::Add, ekRcp, 0, "x"}, {Op::Undo}}, "a,b,c", "p", false, "เลิกทำ"},
    {"AddUndoneAndRedone",
     {{Op::Add, ekRcp, 0, "x"}, {Op::Undo}, {Op::Redo}},
     "a,b,c,x",
     "p",
     true,
     "เลิกทำ เพิ่มรายการรายรับที่ 4"},
    {"DeleteInTheMiddleUndone", {{Op::Delete, ekRcp, 2}, {Op::Undo}}, "a,b,c", "p", false, "เลิกทำ"},
    {"DeleteNamesItsEntry", {{Op::Delete, ekPmt, 1}}, "a,b,c", "", true, "เลิกทำ ลบรายการรายจ่ายที่ 1"},
    {"EditUndoneKeepsTheOldRecord", {{Op::Edit, ekRcp, 3, "z"}, {Op::Undo}}, "a,b,c", "p", false, "เลิกทำ"},
    {"InsertThenDeleteBothUndone",
     {{Op::Insert, ekRcp, 1, "i"}, {Op::Delete, ekRcp, 3}, {Op::Undo}, {Op::Undo}},
     "a,b,c",
     "p",
     false,
     "เลิกทำ"},
    {"UndoOfOneOfTwo",
     {{Op::Insert, ekRcp, 1, "i"}, {Op::Delete, ekRcp, 3}, {Op::Undo}},
     "i,a,b,c",
     "p",
     true,
     "เลิกทำ แทรกรายการรายรับที่ 1"},
    {"BackToTheSavedState",
     {{Op::Add, ekRcp, 0, "x"}, {Op::Save}, {Op::Add, ekPmt, 0, "y"}, {Op::Undo}},
     "a,b,c,x",
     "p",
     false,
     "เลิกทำ เพิ่มรายการรายรับที่ 4"},
    {"BeforeTheSavedStateIsChanged",
     {{Op::Add, ekRcp, 0, "x"}, {Op::Save}, {Op::Undo}},
     "a,b,c",
     "p",
     true,
     "เลิกทำ"},
    {"RedoBackToTheSavedState",
     {{Op::Add, ekRcp, 0, "x"}, {Op::Save}, {Op::Undo}, {Op::Redo}},
     "a,b,c,x",
     "p",
     false,
     "เลิกทำ เพิ่มรายการรายรับที่ 4"},
    {"PageHeaderUndone", {{Op::Header, ekRcp, 0, "ร้านใหม่"}, {Op::Undo}}, "a,b,c", "p", false, "เลิกทำ"},
    {"NewChangeDropsTheRedo",
     {{Op::Add, ekRcp, 0, "x"}, {Op::Undo}, {Op::Add, ekRcp, 0, "y"}, {Op::Redo}},
     "a,b,c,y",
     "p",
     true,
     "เลิกทำ เพิ่มรายการรายรับที่ 4"},
};

INSTANTIATE_TEST_SUITE_P(Cases, UndoTest, testing::ValuesIn(kUndoCases),
                         [](const testing::TestParamInfo<UndoCase>& info) {
                             return std::string(info.param.Name);
                         });

// An undo or a redo shows the list it changes, whichever is shown, with the
// entry it concerns current: the entry put back, or the one that took the
// place of an entry taken away.
TEST_F(UndoTest, UndoAndRedoShowTheListAndEntryTheyChange)
{
    struct CurrentCase {
        const char* Name;
        Step Change;
        int AfterChange, AfterUndo, AfterRedo; // the list's current entry
    };
    const CurrentCase cases[] = {
        {"DeleteInTheMiddle", {Op::Delete, ekRcp, 2}, 2, 2, 2},
        {"DeleteTheLast", {Op::Delete, ekRcp, 3}, 2, 3, 2},
        {"InsertFirst", {Op::Insert, ekRcp, 1, "i"}, 1, 1, 1},
        {"EditTheLast", {Op::Edit, ekRcp, 3, "e"}, 3, 3, 3},
        {"AddKeepsTheCurrentEntry", {Op::Add, ekRcp, 2, "x"}, 2, 2, 2},
        {"DeleteTheOnlyPayment", {Op::Delete, ekPmt, 1}, 0, 1, 0},
    };
    for (const CurrentCase& c : cases) {
        TfrmChild* child = DocumentWith({SampleEntry(1, "a"), SampleEntry(2, "b"), SampleEntry(3, "c")},
                                        {SampleEntry(4, "p")});
        const TEntryKind other = c.Change.List == ekRcp ? ekPmt : ekRcp;
        QWidget* const listTab = c.Change.List == ekRcp ? child->tabRcp : child->tabPmt;
        QWidget* const otherTab = c.Change.List == ekRcp ? child->tabPmt : child->tabRcp;
        child->PageCtrl->setCurrentWidget(listTab);
        Run(child, c.Change);
        EXPECT_EQ(child->Current(c.Change.List).N(), c.AfterChange) << c.Name;
        child->PageCtrl->setCurrentWidget(otherTab);
        Run(child, {Op::Undo, other});
        EXPECT_EQ(child->PageCtrl->currentWidget(), listTab) << c.Name;
        EXPECT_EQ(child->Current(c.Change.List).N(), c.AfterUndo) << c.Name;
        child->PageCtrl->setCurrentWidget(otherTab);
        Run(child, {Op::Redo, other});
        EXPECT_EQ(child->PageCtrl->currentWidget(), listTab) << c.Name;
        EXPECT_EQ(child->Current(c.Change.List).N(), c.AfterRedo) << c.Name;
        EXPECT_EQ(frmMain->PanelText(c.Change.List == ekRcp ? 1 : 3), child->PositionText(c.Change.List))
            << c.Name;
        child->CloseWithoutQuestion();
        QApplication::processEvents();
    }
}

// A change the document refuses (a full list) leaves nothing to undo.
TEST_F(UndoTest, RefusedChangeIsNotRecorded)
{
    TfrmChild* child = NewDocument();
    Rewrite(child, [](TVrkObj& book) {
        for (int i = 0; i < 65535; ++i)
            book.AddRcp(SampleEntry(1, "x"));
        book.SetModified(false);
    });
    EXPECT_THROW(child->Doc().Add(ekRcp, SampleEntry(1, "y")), ListFullError);
    EXPECT_EQ(child->Doc().UndoStack()->count(), 0);
    EXPECT_FALSE(child->Doc().Modified());
    EXPECT_FALSE(frmMain->findChild<QAction*>("Undo1")->isEnabled());
}

// Each window keeps its own history; the commands act on the active one.
TEST_F(UndoTest, EachWindowUndoesItsOwnChanges)
{
    TfrmChild* first = DocumentWith({SampleEntry(1, "a")}, {});
    first->Doc().Add(ekRcp, SampleEntry(2, "b"));
    TfrmChild* second = DocumentWith({SampleEntry(1, "q")}, {});
    ASSERT_EQ(frmMain->ActiveChild(), second);
    frmMain->findChild<QAction*>("Undo1")->trigger();
    EXPECT_EQ(first->Doc().Book().CountRcp(), 2);
    EXPECT_FALSE(frmMain->findChild<QAction*>("Undo1")->isEnabled());
    frmMain->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
    frmMain->findChild<QAction*>("Undo1")->trigger();
    EXPECT_EQ(first->Doc().Book().CountRcp(), 1);
    EXPECT_FALSE(first->Doc().Modified());
}

} // namespace
} // namespace vrk
