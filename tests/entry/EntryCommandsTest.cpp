#include "EntryTestSupport.h"

namespace vrk {
namespace {

using testing_support::EntryFixture;
using testing_support::SampleEntry;

enum class Via { ToolBar, Menu };

struct CommandCase {
    const char* name;
    int receipts; // entries in each list; the first is current when there are any
    int payments;
    TEntryKind tab; // the active tab
    Via via;
    const char* command; // tool button or Command menu item
    int mode;            // the dialog's mode, or 0 when the command does nothing
};

void PrintTo(const CommandCase& c, std::ostream* os)
{
    *os << c.name;
}

class EntryCommands : public EntryFixture, public testing::WithParamInterface<CommandCase> {};

TEST_P(EntryCommands, ShowDialogInTheModeOfTheActiveListOrDoNothing)
{
    const CommandCase& c = GetParam();
    std::vector<TEntryRec> receipts, payments;
    for (int i = 1; i <= c.receipts; ++i)
        receipts.push_back(SampleEntry(i, "r"));
    for (int i = 1; i <= c.payments; ++i)
        payments.push_back(SampleEntry(i, "p"));
    TfrmChild* child = DocumentWith(receipts, payments);
    ShowTab(child, c.tab);
    frmVrkWork->Tag = EntryMode();

    int shownMode = 0;
    const bool shown = InDialog(
        [&] {
            if (c.via == Via::ToolBar)
                ClickTool(c.command);
            else
                ChooseMenu(child, c.command);
        },
        [&](TfrmVrkWork& dialog) {
            shownMode = dialog.Tag.Code();
            Close(dialog);
        });

    EXPECT_EQ(shown, c.mode != 0);
    EXPECT_EQ(shownMode, c.mode);
    EXPECT_FALSE(frmVrkWork->isVisible());
    EXPECT_FALSE(child->Doc().Book().Modified());
    EXPECT_EQ(m_ui.Calls().size(), 0u); // not even a beep
}

const CommandCase kCommandCases[] = {
    {"AddToEmptyReceiptsFromToolBar", 0, 0, ekRcp, Via::ToolBar, "spbAdd", emAddRcp},
    {"AddToEmptyPaymentsFromMenu", 0, 0, ekPmt, Via::Menu, "Add1", emAddPmt},
    {"InsertWithoutCurrentEntry", 0, 0, ekRcp, Via::ToolBar, "spbInsert", 0},
    {"EditWithoutCurrentEntry", 0, 0, ekRcp, Via::Menu, "Edit1", 0},
    {"DeleteWithoutCurrentEntry", 0, 0, ekPmt, Via::ToolBar, "spbDelete", 0},
    {"InsertPaymentFromToolBar", 0, 2, ekPmt, Via::ToolBar, "spbInsert", emInsertPmt},
    {"InsertPaymentFromMenu", 0, 2, ekPmt, Via::Menu, "Insert1", emInsertPmt},
    {"EditPaymentFromToolBar", 0, 2, ekPmt, Via::ToolBar, "spbEdit", emEditPmt},
    {"EditPaymentFromMenu", 0, 2, ekPmt, Via::Menu, "Edit1", emEditPmt},
    {"DeletePaymentFromMenu", 0, 2, ekPmt, Via::Menu, "Delete1", emDeletePmt},
    {"InsertReceiptFromMenu", 3, 0, ekRcp, Via::Menu, "Insert1", emInsertRcp},
    {"EditReceiptFromToolBar", 3, 0, ekRcp, Via::ToolBar, "spbEdit", emEditRcp},
    {"DeleteReceiptFromToolBar", 3, 0, ekRcp, Via::ToolBar, "spbDelete", emDeleteRcp},
    {"DeleteOnPaymentsTabWithOnlyReceipts", 3, 0, ekPmt, Via::ToolBar, "spbDelete", 0},
    {"AddPaymentBesideReceipts", 3, 0, ekPmt, Via::ToolBar, "spbAdd", emAddPmt},
};

INSTANTIATE_TEST_SUITE_P(Cases, EntryCommands, testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntryFixture, CommandsDoNothingWithoutADocumentWindow)
{
    for (const char* command : {"spbAdd", "spbInsert", "spbEdit", "spbDelete"}) {
        SCOPED_TRACE(command);
        EXPECT_FALSE(InDialog([&] { ClickTool(command); }, [](TfrmVrkWork& dialog) { dialog.reject(); }));
    }
    EXPECT_EQ(m_ui.Calls().size(), 0u);
}

// Keys in a grid: Enter edits the current entry, Ctrl+Enter adds, Insert
// inserts before it, Delete deletes it through the dialog, which shows it.
class GridKeys : public EntryFixture {};

TEST_F(GridKeys, ShowTheDialogInTheirMode)
{
    struct Case {
        const char* Name;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        TEntryKind Tab;
        int Mode;
    };
    const Case cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier, ekRcp, emEditRcp},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, ekPmt, emEditPmt},
        {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, ekPmt, emAddPmt},
        {"Insert", Qt::Key_Insert, Qt::NoModifier, ekRcp, emInsertRcp},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, ekPmt, emDeletePmt},
    };
    TfrmChild* child = DocumentWith({SampleEntry(1, "r")}, {SampleEntry(2, "p")});
    for (const Case& c : cases) {
        ShowTab(child, c.Tab);
        child->Grid(c.Tab)->setFocus();
        int shownMode = 0;
        const bool shown = InDialog([&] { QTest::keyClick(child->Grid(c.Tab), c.Key, c.Modifiers); },
                                    [&](TfrmVrkWork& dialog) {
                                        shownMode = dialog.Tag.Code();
                                        Close(dialog);
                                    });
        EXPECT_TRUE(shown) << c.Name;
        EXPECT_EQ(shownMode, c.Mode) << c.Name;
    }
    EXPECT_EQ(child->Doc().Book().CountRcp(), 1);
    EXPECT_EQ(child->Doc().Book().CountPmt(), 1);
}

} // namespace
} // namespace vrk
