// The tax invoice details and shop dialogs, driven through their real widgets
// from the Command menu, the tool bar and Ctrl+T in a grid.
#include "EntryTestSupport.h"

#include "entry/ShopDialog.h"
#include "entry/TaxDetailsDialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCompleter>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUndoStack>

namespace vrk {
namespace {

using testing_support::EntryFixture;
using testing_support::SampleEntry;

class TaxDialogs : public EntryFixture {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", m_config.path().toLocal8Bit());
        EntryFixture::SetUp();
    }
    void TearDown() override
    {
        EntryFixture::TearDown();
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
        qputenv("XDG_DATA_HOME", m_oldData);
    }

    // Runs act on the next modal dialog of type D, opened by open().
    template <class D>
    static bool InTaxDialog(const std::function<void()>& open, const std::function<void(D&)>& act)
    {
        return InModal<D>(open, act);
    }
    template <class T> static T* Field(QWidget& dialog, const char* name)
    {
        auto* field = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(field, nullptr) << name;
        return field;
    }
    static void Set(QWidget& dialog, const char* name, const QString& text)
    {
        QLineEdit* field = Field<QLineEdit>(dialog, name);
        field->selectAll();
        TypeInto(field, text);
    }

    QTemporaryDir m_config;
    QByteArray m_oldConfig;
    QByteArray m_oldData;
};

TEST_F(TaxDialogs, PaymentDetailsAreCheckedThenKeptAndUndone)
{
    TfrmChild* child = DocumentWith({SampleEntry(1, "r")}, {SampleEntry(2, "p")});
    ShowTab(child, ekPmt);
    child->Grid(ekPmt)->setFocus();
    std::vector<QString> refusals;
    bool stayedOpen = true;
    const bool shown = InTaxDialog<TaxDetailsDialog>(
        [&] { QTest::keyClick(child->Grid(ekPmt), Qt::Key_T, Qt::ControlModifier); },
        [&](TaxDetailsDialog& dialog) {
            Set(dialog, "partyName", "บริษัท ผู้ขาย จำกัด");
            Set(dialog, "partyTin", "0105551234562"); // the check digit should be 7
            ClickButton(&dialog, "ตกลง");
            stayedOpen = stayedOpen && dialog.isVisible();
            Set(dialog, "partyTin", "0-1055-51234-56-7");
            Field<QCheckBox>(dialog, "partyHeadOffice")->setChecked(false);
            Set(dialog, "partyBranch", "00012");
            Set(dialog, "claimMonth", "10/2543"); // seven months after March
            ClickButton(&dialog, "ตกลง");
            stayedOpen = stayedOpen && dialog.isVisible();
            Set(dialog, "claimMonth", "09/2543");
            Field<QCheckBox>(dialog, "noInputCredit")->setChecked(true);
            ClickButton(&dialog, "ตกลง");
        });
    ASSERT_TRUE(shown);
    EXPECT_TRUE(stayedOpen);
    const std::vector<QString> boxes = m_ui.MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].contains("หลักที่ 13")) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[1].contains("หกเดือน")) << boxes[1].toStdString();

    const TaxDetail* kept = child->Doc().Tax().At(ekPmt, 1);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Party.Name, "บริษัท ผู้ขาย จำกัด");
    EXPECT_EQ(kept->Party.Tin, "0105551234567");
    EXPECT_EQ(kept->Party.Branch, "00012");
    EXPECT_EQ(kept->ClaimMonth, "09/2543");
    EXPECT_FALSE(kept->InputCredit);
    EXPECT_EQ(kept->Invoice, ""); // the bill number, as it was left
    child->Doc().UndoStack()->undo();
    EXPECT_EQ(child->Doc().Tax().At(ekPmt, 1), nullptr);

    // The party is offered on the next invoice: one choice fills it all in.
    ShowTab(child, ekRcp);
    QString tin, branch;
    bool headOffice = true;
    ASSERT_TRUE(InTaxDialog<TaxDetailsDialog>(
        [] { ClickTool("taxDetailsButton"); },
        [&](TaxDetailsDialog& dialog) {
            QLineEdit* name = Field<QLineEdit>(dialog, "partyName");
            TypeInto(name, "ผู้ขาย");
            QAbstractItemView* offered = name->completer()->popup();
            QTRY_VERIFY(offered->isVisible());
            offered->setCurrentIndex(offered->model()->index(0, 0));
            QTest::keyClick(offered, Qt::Key_Return);
            QTRY_COMPARE(name->text(), QString("บริษัท ผู้ขาย จำกัด"));
            tin = Field<QLineEdit>(dialog, "partyTin")->text();
            branch = Field<QLineEdit>(dialog, "partyBranch")->text();
            headOffice = Field<QCheckBox>(dialog, "partyHeadOffice")->isChecked();
            ClickButton(&dialog, "ยกเลิก");
        }));
    EXPECT_EQ(tin, "0105551234567");
    EXPECT_EQ(branch, "00012");
    EXPECT_FALSE(headOffice);
}

TEST_F(TaxDialogs, ReceiptFromTheToolBarAndShopFromTheMenuRemembered)
{
    TfrmChild* child = DocumentWith({SampleEntry(1, "r")}, {});
    ShowTab(child, ekRcp);
    ASSERT_TRUE(InTaxDialog<TaxDetailsDialog>([] { ClickTool("taxDetailsButton"); },
                                              [&](TaxDetailsDialog& dialog) {
                                                  Set(dialog, "invoiceNumber", "IV-1");
                                                  Field<QComboBox>(dialog, "saleKind")->setCurrentIndex(2);
                                                  ClickButton(&dialog, "ตกลง");
                                              }));
    const TaxDetail* kept = child->Doc().Tax().At(ekRcp, 1);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Invoice, "IV-1");
    EXPECT_EQ(kept->Sale, SaleKind::Exempt);
    EXPECT_EQ(kept->Party.Branch, "00000");

    ASSERT_TRUE(InTaxDialog<ShopDialog>([&] { ChooseMenu(child, "shopAction"); },
                                        [&](ShopDialog& dialog) {
                                            Set(dialog, "shopName", "ร้านตัวอย่าง");
                                            Set(dialog, "shopTin", "0105551234567");
                                            ClickButton(&dialog, "ตกลง");
                                        }));
    ASSERT_TRUE(child->Doc().Tax().Shop);
    EXPECT_EQ(child->Doc().Tax().Shop->Name, "ร้านตัวอย่าง");

    // A new document is offered the remembered shop.
    TfrmChild* fresh = NewDocument();
    QString offered;
    ASSERT_TRUE(InTaxDialog<ShopDialog>([&] { ChooseMenu(fresh, "shopAction"); },
                                        [&](ShopDialog& dialog) {
                                            offered = Field<QLineEdit>(dialog, "shopName")->text();
                                            ClickButton(&dialog, "ยกเลิก");
                                        }));
    EXPECT_EQ(offered, "ร้านตัวอย่าง");
    EXPECT_FALSE(fresh->Doc().Tax().Shop);
}

// An unmatched detail is attached to the current entry of its list, as one
// step of undo; another is discarded after the question.
TEST_F(TaxDialogs, UnmatchedDetailsAreAttachedOrDiscarded)
{
    TfrmChild* child = DocumentWith({SampleEntry(1, "r"), SampleEntry(2, "r")}, {});
    TVrkObj book = child->Doc().Book();
    const std::string lost = "{\"list\":\"receipts\",\"position\":9,\"date\":\"09/09/2543\",\"bill\":\"X\","
                             "\"amount\":\"1.0000\",\"total\":\"1.0000\",\"party\":{\"name\":\"";
    child->Doc().Adopt(std::move(book), "{\"format\":\"vrk-tax\",\"version\":1,\"entries\":[" + lost +
                                            "kept\"}}," + lost + "dropped\"}}]}");
    ASSERT_EQ(child->Doc().Tax().Orphans.size(), 2u);
    ShowTab(child, ekRcp);
    child->SetCurrent(ekRcp, EntryPosition(2));
    m_ui.QueueAnswer(MsgAnswer::Yes);
    ModalDriver driver(
        [](QWidget* modal) {
            EXPECT_EQ(modal->objectName(), "OrphanDetailsDialog");
            ClickButton(modal, "ผูกกับรายการปัจจุบัน");
            ClickButton(modal, "ทิ้ง");
            ClickButton(modal, "ปิด");
        },
        10000);
    ChooseMenu(child, "orphanDetailsAction");
    ASSERT_TRUE(driver.Ran());
    EXPECT_TRUE(m_ui.AllAnswersUsed());
    ASSERT_NE(child->Doc().Tax().At(ekRcp, 2), nullptr);
    EXPECT_EQ(child->Doc().Tax().At(ekRcp, 2)->Party.Name, "kept");
    EXPECT_TRUE(child->Doc().Tax().Orphans.empty());
    child->Doc().UndoStack()->undo();
    child->Doc().UndoStack()->undo();
    EXPECT_EQ(child->Doc().Tax().Orphans.size(), 2u);
    EXPECT_EQ(child->Doc().Tax().At(ekRcp, 2), nullptr);
}

} // namespace
} // namespace vrk
