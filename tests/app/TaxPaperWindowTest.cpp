// The tax papers from the Command menu and the tool bar of the real window:
// the month dialog, then the one preview, which prints through our writer.
#include "TaxPaperFixture.h"
#include "support/AppFixture.h"
#include "support/ChildProgram.h"
#include "support/ModalDriver.h"

#include "app/DocumentCommands.h"
#include "print/Preview.h"
#include "print/RecordingCanvas.h"
#include "print/TaxMonthDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace vrk {
namespace {

using testing_support::AppFixture;

// What the preview showed of its first page.
struct Shown {
    QStringList Months; // offered by the dialog
    int Pages = 0;
    QStringList Texts;
};

class TaxPaperWindowTest : public AppFixture {
  protected:
    TfrmChild* OpenMarch()
    {
        const QString path = TempPath("march.vx");
        testing_support::SaveMarch(path.toStdString());
        EXPECT_TRUE(OpenDocumentFile(*frmMain, path));
        return frmMain->ActiveChild();
    }

    // Runs the command by trigger(), chooses the month at index month in the
    // dialog, lets fill() set the rest, and reads the preview; printPdf
    // names a PDF to print into from the preview.
    Shown Run(const std::function<void()>& trigger, int month,
              const std::function<void(TaxMonthDialog&)>& fill = {}, const QString& printPdf = {})
    {
        Shown shown;
        ModalDriver preview;
        ModalDriver dialog([&](QWidget* modal) {
            auto* window = qobject_cast<TaxMonthDialog*>(modal);
            ASSERT_NE(window, nullptr);
            for (int i = 0; i < window->cmbMonth->count(); ++i)
                shown.Months << window->cmbMonth->itemText(i);
            window->cmbMonth->setCurrentIndex(month);
            if (fill)
                fill(*window);
            preview.RunWhenModal([&](QWidget* w) {
                auto* sheet = qobject_cast<TfrmPreview*>(w);
                ASSERT_NE(sheet, nullptr);
                shown.Pages = sheet->PageTotal;
                RecordingCanvas canvas(Qt::black);
                sheet->DrawSheet(canvas);
                for (const CanvasCall& c : canvas.Calls())
                    if (c.kind == CanvasCall::Text)
                        shown.Texts << c.text.trimmed();
                if (!printPdf.isEmpty()) {
                    m_ui.QueuePdfName(printPdf);
                    sheet->spbPrint->click();
                }
                sheet->spbClose->click();
            });
            window->findChild<QPushButton*>("btnOk")->click();
        });
        trigger();
        EXPECT_TRUE(dialog.Ran());
        EXPECT_TRUE(preview.Ran());
        return shown;
    }
};

TEST_F(TaxPaperWindowTest, SalesReportFromTheCommandMenuPreviewsAndPrints)
{
    TfrmChild* child = OpenMarch();
    ASSERT_NE(child, nullptr);
    const QString pdf = TempPath("sales.pdf");
    const Shown shown = Run([child] { child->CommandAction("salesTaxReportAction")->trigger(); }, 0, {}, pdf);
    // April is a tax month too: a purchase is claimed in it.
    EXPECT_EQ(shown.Months, (QStringList{"มีนาคม 2569", "เมษายน 2569"}));
    EXPECT_EQ(shown.Pages, 1);
    for (const char* text :
         {"รายงานภาษีขาย", "เดือนภาษี มีนาคม  ปี 2569", "บริษัท กรุงไทยค้าส่ง จำกัด", "รวมทั้งสิ้น", "12,845.67", "864.20"})
        EXPECT_TRUE(shown.Texts.contains(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(m_ui.ErrorReports().empty());
    const QString printed = testing_support::Program(QStringLiteral("pdftotext"),
                                                     {QStringLiteral("-raw"), pdf, QStringLiteral("-")})
                                .Out;
    EXPECT_TRUE(printed.contains(QStringLiteral("รวมทั้งสิ้น 12,845.67 864.20"))) << printed.toStdString();
    EXPECT_FALSE(child->Doc().Modified());
}

TEST_F(TaxPaperWindowTest, WorksheetTakesAFilingDateAndRefusesAWrongOne)
{
    OpenMarch();
    int refusals = 0;
    const Shown shown = Run([] { frmMain->ToolButton("pp30Button")->click(); }, 0,
                            [&](TaxMonthDialog& d) {
                                d.chkFiled->setChecked(true);
                                d.edtFiled->setText("31/04/2569"); // April has 30 days
                                d.findChild<QPushButton*>("btnOk")->click();
                                refusals = static_cast<int>(m_ui.PlainMessages().size());
                                EXPECT_TRUE(d.isVisible());
                                d.edtFiled->setText("10/04/2569");
                                d.chkOnline->setChecked(true);
                            });
    EXPECT_EQ(refusals, 1);
    EXPECT_TRUE(m_ui.PlainMessages().front().startsWith(QStringLiteral("วันที่ยื่นแบบไม่ถูกต้อง")));
    EXPECT_EQ(shown.Pages, 1);
    EXPECT_TRUE(shown.Texts.contains(QStringLiteral("กำหนดยื่นภายในวันที่  23/04/2569")))
        << shown.Texts.join(u'|').toStdString();
    EXPECT_TRUE(shown.Texts.contains(QStringLiteral("794.20")));
}

TEST_F(TaxPaperWindowTest, WithoutATaxMonthItSaysSoAndWithoutADocumentItBeeps)
{
    frmMain->ToolButton("salesTaxReportButton")->click();
    EXPECT_EQ(m_ui.BeepCount(), 1);
    TfrmChild* child = NewDocument();
    child->CommandAction("purchaseTaxReportAction")->trigger();
    ASSERT_EQ(m_ui.PlainMessages().size(), 1u);
    EXPECT_TRUE(m_ui.PlainMessages().front().startsWith(QStringLiteral("ไม่มีเดือนภาษีในแฟ้มนี้")));
}

} // namespace
} // namespace vrk
