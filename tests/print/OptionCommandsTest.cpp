// The page-header options dialog and command, and the font command.
#include "support/AppFixture.h"
#include "support/ModalDriver.h"

#include "print/PageHeaderOptions.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

namespace vrk {
namespace {

using testing_support::AppFixture;

// Types the text as key presses carrying each character.
void Type(QWidget* widget, const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

class OptionTest : public AppFixture {
  protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_child = NewDocument();
        Rewrite(m_child, [](TVrkObj& doc) {
            doc.SetHeaderLeft("ร้านสมใจ");
            doc.SetHeaderCenter("บัญชีรายวัน");
            doc.SetHeaderRight("หน้า");
            doc.SetPrintPageNo(true);
            doc.SetModified(false);
        });
    }

    // Runs the options command with `act` on its dialog; true when it showed.
    static bool OptionsAnswering(const std::function<void(TfrmVrkOption&)>& act)
    {
        ModalDriver driver([&act](QWidget*) { act(*frmVrkOption); });
        frmMain->spbOptionClick();
        return driver.Ran();
    }

    TfrmChild* m_child = nullptr;
};

TEST_F(OptionTest, ShowsTheDocumentsHeaderAndStoresItOnOK)
{
    QStringList shown;
    bool pageNumberShown = false;
    EXPECT_TRUE(OptionsAnswering([&](TfrmVrkOption& d) {
        shown = {d.edtLeft->text(), d.edtCenter->text(), d.edtRight->text()};
        pageNumberShown = d.chkPrintPage->isChecked();
        d.edtLeft->clear(); // an empty text is stored as empty
        d.edtCenter->setText("รายรับรายจ่าย");
        d.chkPrintPage->setChecked(false);
        d.btnOK->click();
    }));
    EXPECT_EQ(shown, QStringList({"ร้านสมใจ", "บัญชีรายวัน", "หน้า"}));
    EXPECT_TRUE(pageNumberShown);
    const TVrkObj& doc = m_child->Doc().Book();
    EXPECT_EQ(doc.GetHeaderLeft(), "");
    EXPECT_EQ(doc.GetHeaderCenter(), "รายรับรายจ่าย");
    EXPECT_EQ(doc.GetHeaderRight(), "หน้า");
    EXPECT_FALSE(doc.GetPrintPageNo());
    EXPECT_TRUE(doc.Modified());
}

TEST_F(OptionTest, OKWithoutEditingStillMarksTheDocumentChanged)
{
    EXPECT_TRUE(OptionsAnswering([](TfrmVrkOption& d) { d.btnOK->click(); }));
    EXPECT_TRUE(m_child->Doc().Book().Modified());
    EXPECT_EQ(m_child->Doc().Book().GetHeaderLeft(), "ร้านสมใจ");
}

// Bytes the code page leaves undefined in a header text survive an OK that
// did not touch that text; an edited text is stored as shown.
TEST_F(OptionTest, UnchangedHeaderTextsKeepTheirStoredBytes)
{
    const QString path = TempPath("odd.vx");
    TVrkObj written;
    written.SetHeaderRight("หน้า");
    ASSERT_TRUE(written.SaveToFile(path.toStdString()));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(22); // the left header: a length byte, then its characters
        file.write(QByteArray("\x04\xA1\xDB\xFC"
                              "x",
                              5));
        file.seek(73); // the centre header
        file.write(QByteArray("\x02\xFD\xFE", 3));
    }
    m_ui.QueueOpenName(path);
    frmMain->spbOpenClick();
    TfrmChild* opened = frmMain->ActiveChild();
    ASSERT_NE(opened, m_child);

    QString leftShown;
    EXPECT_TRUE(OptionsAnswering([&](TfrmVrkOption& d) {
        leftShown = d.edtLeft->text();
        d.edtCenter->setText("กลาง");
        d.btnOK->click();
    }));
    EXPECT_EQ(leftShown, QString::fromUtf8("ก\uFFFD\uFFFDx"));
    EXPECT_EQ(opened->Doc().Book().Header().HeaderLeft.Bytes(), std::string_view("\xA1\xDB\xFC"
                                                                                 "x"));
    EXPECT_EQ(opened->Doc().Book().GetHeaderCenter(), "กลาง");
    EXPECT_EQ(opened->Doc().Book().GetHeaderRight(), "หน้า");
    EXPECT_TRUE(opened->Doc().Book().Modified());
}

TEST_F(OptionTest, FillsFromEachDocumentAfresh)
{
    EXPECT_TRUE(OptionsAnswering([](TfrmVrkOption& d) {
        d.edtLeft->setText("ไม่บันทึก");
        d.btnCancel->click();
    }));
    TfrmChild* second = NewDocument();
    Rewrite(second, [](TVrkObj& doc) { doc.SetPrintPageNo(false); });
    QString left = "not shown";
    bool pageNumber = true;
    EXPECT_TRUE(OptionsAnswering([&](TfrmVrkOption& d) {
        left = d.edtLeft->text();
        pageNumber = d.chkPrintPage->isChecked();
        d.btnCancel->click();
    }));
    EXPECT_EQ(left.toStdString(), second->Doc().Book().GetHeaderLeft());
    EXPECT_FALSE(pageNumber);
}

// Keys on the dialog: Enter presses only a focused button, Esc does nothing.
struct KeyCase {
    const char* Name;
    const char* FocusOn; // object name of the focused control
    Qt::Key Key;
    enum { StaysOpen, Accepted, Cancelled } Outcome;
};

class OptionKeyTest : public OptionTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(OptionKeyTest, EnterActsOnlyOnAFocusedButtonAndEscDoesNotClose)
{
    const KeyCase& c = GetParam();
    bool stayedOpen = false;
    EXPECT_TRUE(OptionsAnswering([&](TfrmVrkOption& d) {
        d.edtLeft->setText("แก้แล้ว");
        auto* target = d.findChild<QWidget*>(c.FocusOn);
        ASSERT_NE(target, nullptr);
        target->setFocus();
        QTest::keyClick(target, c.Key);
        stayedOpen = d.isVisible();
        if (stayedOpen)
            d.btnCancel->click();
    }));
    EXPECT_EQ(stayedOpen, c.Outcome == KeyCase::StaysOpen);
    const bool stored = c.Outcome == KeyCase::Accepted;
    EXPECT_EQ(m_child->Doc().Book().GetHeaderLeft(), stored ? "แก้แล้ว" : "ร้านสมใจ");
    EXPECT_EQ(m_child->Doc().Book().Modified(), stored);
}

INSTANTIATE_TEST_SUITE_P(
    , OptionKeyTest,
    ::testing::Values(KeyCase{"EnterOnOK", "btnOK", Qt::Key_Return, KeyCase::Accepted},
                      KeyCase{"EnterOnCancel", "btnCancel", Qt::Key_Return, KeyCase::Cancelled},
                      KeyCase{"EnterInEdit", "edtCenter", Qt::Key_Return, KeyCase::StaysOpen},
                      KeyCase{"EnterOnCheckBox", "chkPrintPage", Qt::Key_Enter, KeyCase::StaysOpen},
                      KeyCase{"EscInEdit", "edtLeft", Qt::Key_Escape, KeyCase::StaysOpen},
                      KeyCase{"EscOnCancel", "btnCancel", Qt::Key_Escape, KeyCase::StaysOpen}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(OptionTest, TabOrderRunsFromTheButtonsThroughTheGroup)
{
    QStringList order;
    QWidget* w = frmVrkOption->btnOK;
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            order << w->objectName();
        w = w->nextInFocusChain();
    } while (w != frmVrkOption->btnOK);
    EXPECT_EQ(order, QStringList({"btnOK", "btnCancel", "edtLeft", "edtCenter", "edtRight", "chkPrintPage"}));
    EXPECT_FALSE(frmVrkOption->btnOK->autoDefault() || frmVrkOption->btnOK->isDefault());
    EXPECT_FALSE(frmVrkOption->btnCancel->autoDefault() || frmVrkOption->btnCancel->isDefault());
}

// Typing into a header box: fifty characters at most, and only characters
// the document's code page holds; a refused character beeps.
TEST_F(OptionTest, EditsTakeFiftyCodePage874CharactersAndBeepAtOthers)
{
    QString typed;
    QString overlong;
    EXPECT_TRUE(OptionsAnswering([&](TfrmVrkOption& d) {
        d.edtLeft->clear();
        Type(d.edtLeft, QStringLiteral("ก中ข"));
        typed = d.edtLeft->text();
        d.edtRight->clear();
        Type(d.edtRight, QString(55, QChar(u'ม')));
        overlong = d.edtRight->text();
        d.btnCancel->click();
    }));
    EXPECT_EQ(typed, QStringLiteral("กข"));
    EXPECT_EQ(overlong, QString(50, QChar(u'ม')));
    // One beep for the refused character, one for each of the five too many.
    EXPECT_EQ(m_ui.BeepCount(), 6);
    EXPECT_EQ(m_ui.Calls().size(), 6u);
}

TEST_F(OptionTest, FontCommandOffersTheReportFontAndKeepsTheChoice)
{
    const ReportFont before = frmMain->CurrentReportFont();
    frmMain->spbFontClick(); // cancelled
    ASSERT_EQ(m_ui.Count(FakeUi::CallKind::FontDialog), 1);
    EXPECT_EQ(m_ui.Last().Font.Font, before.Font);
    EXPECT_EQ(frmMain->CurrentReportFont().Font, before.Font);

    ReportFont chosen = before;
    chosen.Font.setPointSize(20);
    chosen.Font.setBold(true);
    chosen.Color = QColor(0, 0, 160);
    m_ui.QueueFont(chosen);
    frmMain->spbFontClick();
    EXPECT_EQ(frmMain->CurrentReportFont().Font, chosen.Font);
    EXPECT_EQ(frmMain->CurrentReportFont().Color, chosen.Color);
    EXPECT_FALSE(m_child->Doc().Book().Modified()) << "the font belongs to the run, not the document";
}

// A larger font gives a taller line and fewer entry lines per page.
TEST_F(OptionTest, LargerFontGivesFewerLinesPerPage)
{
    frmMain->Printer().setOutputFormat(QPrinter::PdfFormat);
    frmMain->Printer().setOutputFileName(TempPath("unused.pdf"));
    frmMain->CalcLayout();
    const TReportLayout small = frmMain->Layout;
    ReportFont larger = frmMain->CurrentReportFont();
    larger.Font.setPixelSize(32);
    m_ui.QueueFont(larger);
    frmMain->spbFontClick();
    frmMain->CalcLayout();
    EXPECT_GT(frmMain->Layout.LineHeightScr, small.LineHeightScr);
    EXPECT_GT(frmMain->Layout.LineHeightPrn, small.LineHeightPrn);
    EXPECT_LT(frmMain->Layout.LinesPerPage, small.LinesPerPage);
}

} // namespace
} // namespace vrk
