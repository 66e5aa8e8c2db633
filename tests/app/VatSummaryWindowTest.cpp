#include "support/AppFixture.h"
#include "support/ModalDriver.h"

#include "print/RecordingCanvas.h"
#include "support/ChildProgram.h"

#include "platform/Printer.h"
#include "print/Preview.h"
#include "print/VatSummaryWindow.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace vrk {
namespace {

using testing_support::AppFixture;
using testing_support::SampleEntry;

// What the summary window showed, read while it was open.
struct Shown {
    QStringList Months;
    QStringList TotalRow;
    bool NegativeRed = false;
    bool ToPayVisible = false;
    QString ToPay;
    bool ExcessVisible = false;
    QString Excess;
};

class VatSummaryWindowTest : public AppFixture {
  protected:
    // Runs the command by trigger() and reads the window; printPdf names a PDF
    // to print into before it closes.
    Shown Open(const std::function<void()>& trigger, const QString& printPdf = {})
    {
        Shown shown;
        ModalDriver driver([&](QWidget* modal) {
            auto* window = qobject_cast<VatSummaryWindow*>(modal);
            ASSERT_NE(window, nullptr);
            QTableWidget* grid = window->grdSummary;
            const int last = grid->rowCount() - 1;
            for (int r = 0; r < last; ++r)
                shown.Months << grid->item(r, 0)->text();
            for (int c = 0; c < grid->columnCount(); ++c) {
                shown.TotalRow << grid->item(last, c)->text();
                EXPECT_EQ(grid->item(last, c)->textAlignment() & Qt::AlignRight, c == 0 ? 0 : Qt::AlignRight);
            }
            shown.NegativeRed = grid->item(0, 1)->foreground().color() == QColor(255, 0, 0);
            shown.ToPayVisible = !window->lblToPay->isHidden();
            shown.ToPay = window->lblToPay->text();
            shown.ExcessVisible = !window->lblExcess->isHidden();
            shown.Excess = window->lblExcess->text();
            if (!printPdf.isEmpty()) {
                m_ui.QueuePdfName(printPdf);
                window->btnPrint->click();
            }
            window->btnClose->click();
        });
        trigger();
        EXPECT_TRUE(driver.Ran());
        return shown;
    }
};

TEST_F(VatSummaryWindowTest, CommandMenuShowsTheMonthsTheTotalAndTheTaxInWords)
{
    // February: a credit note only (negative sales). March: 300 of sales, 100 of purchases at 7 %.
    TEntryRec credit = SampleEntry(5, "รับคืนสินค้า", -50);
    credit.Month = 2;
    TfrmChild* child = DocumentWith({SampleEntry(1, "ขาย", 100), SampleEntry(2, "ขาย", 200), credit},
                                    {SampleEntry(3, "ซื้อ", 100)});
    // Printing then asks for a PDF file, as on a machine without a printer.
    ASSERT_TRUE(NoPrinterInstalled(frmMain->Printer()));
    const QString pdf = TempPath("vat.pdf");
    const Shown shown = Open([child] { child->CommandAction("vatSummaryAction")->trigger(); }, pdf);

    EXPECT_EQ(shown.Months, (QStringList{"02/2543", "03/2543"}));
    EXPECT_EQ(shown.TotalRow, (QStringList{"รวม", "250.00", "0.00", "17.50", "0.00", "100.00", "0.00", "7.00",
                                           "0.00", "14.00", "3.50"}));
    EXPECT_TRUE(shown.NegativeRed);
    EXPECT_TRUE(shown.ToPayVisible);
    EXPECT_EQ(shown.ToPay, "ภาษีที่ต้องชำระ 14.00 บาท (สิบสี่บาทถ้วน)");
    EXPECT_TRUE(shown.ExcessVisible);
    EXPECT_EQ(shown.Excess, "ภาษีที่ชำระเกิน 3.50 บาท (สามบาทห้าสิบสตางค์)");

    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(5) == "%PDF-");
    EXPECT_EQ(child->Doc().Book().CountRcp(), 3);
    EXPECT_FALSE(child->Doc().Book().Modified());
}

TEST_F(VatSummaryWindowTest, ToolButtonOpensItAndBeepsWithoutADocument)
{
    QToolButton* button = frmMain->ToolButton("vatSummaryButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), "สรุปภาษีมูลค่าเพิ่ม");
    EXPECT_FALSE(button->icon().isNull());

    button->click();
    EXPECT_EQ(m_ui.BeepCount(), 1);

    DocumentWith({}, {});
    const Shown shown = Open([button] { button->click(); });
    EXPECT_TRUE(shown.Months.isEmpty());
    EXPECT_EQ(shown.ToPay, "ภาษีที่ต้องชำระ 0.00 บาท (ศูนย์บาทถ้วน)");
    EXPECT_FALSE(shown.ExcessVisible);
}

// The summary's preview is the one preview of every report (page keys, a
// print button, no font button); it shows the pages that print, and they
// print through our own PDF writer with the daily report's page header.
TEST_F(VatSummaryWindowTest, PreviewShowsAndPrintsThePrintedPages)
{
    TfrmChild* child = DocumentWith({SampleEntry(1, "ขาย", 300)}, {SampleEntry(3, "ซื้อ", 100)});
    Rewrite(child, [](TVrkObj& book) {
        book.SetHeaderLeft("LEFT");
        book.SetHeaderCenter("CENTRE");
        book.SetHeaderRight("RIGHT");
        book.SetPrintPageNo(true);
    });
    const QString pdf = TempPath("vat.pdf");
    m_ui.QueuePdfName(pdf);
    int total = -1;
    int afterKeys = -1;
    bool fontShown = true;
    QStringList sheetTexts;
    ModalDriver driver([&](QWidget* modal) {
        auto* window = qobject_cast<VatSummaryWindow*>(modal);
        ASSERT_NE(window, nullptr);
        ModalDriver preview([&](QWidget* w) {
            auto* shown = qobject_cast<TfrmPreview*>(w);
            ASSERT_NE(shown, nullptr);
            total = shown->PageTotal;
            fontShown = !shown->spbFont->isHidden();
            QTest::keyClick(shown, Qt::Key_PageDown);
            QTest::keyClick(shown, Qt::Key_End);
            afterKeys = shown->CurPage;
            RecordingCanvas sheet(Qt::black);
            shown->DrawSheet(sheet);
            for (const CanvasCall& c : sheet.Calls())
                if (c.kind == CanvasCall::Text)
                    sheetTexts << c.text;
            shown->spbPrint->click();
            shown->spbClose->click();
        });
        window->btnPreview->click();
        EXPECT_TRUE(preview.Ran());
        window->btnClose->click();
    });
    child->CommandAction("vatSummaryAction")->trigger();
    ASSERT_TRUE(driver.Ran());

    EXPECT_EQ(total, 1);
    EXPECT_EQ(afterKeys, 1);
    EXPECT_FALSE(fontShown);
    EXPECT_TRUE(sheetTexts.contains("RIGHT 1 / 1")) << sheetTexts.join('|').toStdString();
    EXPECT_TRUE(m_ui.ErrorReports().empty());
    const QString producer = testing_support::Program(QStringLiteral("pdfinfo"), {pdf})
                                 .Out.split('\n')
                                 .filter("Producer:")
                                 .join("");
    EXPECT_TRUE(producer.endsWith(" vrk")) << producer.toStdString();
    const QStringList lines = testing_support::Program(QStringLiteral("pdftotext"),
                                                       {QStringLiteral("-raw"), pdf, QStringLiteral("-")})
                                  .Out.split('\n');
    EXPECT_EQ(lines.value(0), "LEFT CENTRE RIGHT 1 / 1");
    EXPECT_EQ(lines.value(1), QStringLiteral("สรุปภาษีมูลค่าเพิ่ม"));
}

} // namespace
} // namespace vrk
