// Print and printer setup, checked on real PDF output read back with poppler.
#include "support/AppFixture.h"

#include "platform/StatusMessage.h"
#include "support/ModalDriver.h"

#include "platform/FontFaces.h"
#include "platform/Printer.h"
#include "print/PrintConfirmation.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace vrk {
namespace {

using testing_support::AppFixture;
using testing_support::SampleEntry;

const QString kOK = QStringLiteral("ตกลง");
const QString kCancel = QStringLiteral("ยกเลิก");
const QString kTotalsLabel = QStringLiteral("รวมทั้งหมด");
const QString kFontTooLarge = QStringLiteral("ตัวอักษรใหญ่เกินไป ไม่สามารถจัดหน้ารายงานได้\rกรุณาเลือกตัวอักษรให้เล็กลง");

// Standard output of a command-line tool; the test fails when it does not run.
QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of each page; -raw keeps Thai marks with their letters.
QStringList PdfPageTexts(const QString& pdf)
{
    const QString all = RunTool("pdftotext", {"-raw", "-enc", "UTF-8", pdf, "-"});
    QStringList pages = all.split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Width and height in points of every page.
std::vector<QSizeF> PdfPageSizes(const QString& pdf)
{
    const QString info = RunTool("pdfinfo", {"-f", "1", "-l", "9999", pdf});
    static const QRegularExpression size(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+))");
    std::vector<QSizeF> sizes;
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        sizes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return sizes;
}

class PrintTest : public AppFixture {
  protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_pdf = TempPath("report.pdf");
        PrintToFile(m_pdf);
    }

    static void PrintToFile(const QString& path)
    {
        frmMain->Printer().setOutputFormat(QPrinter::PdfFormat);
        frmMain->Printer().setOutputFileName(path);
    }

    // The Print command with its confirmation answered by `act`; true when
    // the confirmation showed.
    static bool PrintAnswering(const std::function<void(QWidget*)>& act)
    {
        ModalDriver driver(act);
        frmMain->spbPrintClick();
        return driver.Ran();
    }

    QString m_pdf;
};

TEST_F(PrintTest, ThreePagesEachWithItsNumberAndTotalsOnlyOnTheLast)
{
    TfrmChild* child = NewDocument();
    frmMain->CalcLayout();
    const int lines = frmMain->Layout.LinesPerPage;
    ASSERT_GT(lines, 0);
    // Receipts fill two pages and one line of a third; payments end on page 1.
    std::vector<TEntryRec> receipts;
    for (int i = 1; i <= 2 * lines + 1; ++i)
        receipts.push_back(
            SampleEntry(i % 28 + 1, QString("รับ%1").arg(i, 4, 10, QChar('0')).toUtf8().constData()));
    child->CloseWithoutQuestion();
    child = DocumentWith(receipts, {SampleEntry(1, "จ่ายค่าไฟ", 250), SampleEntry(2, "จ่ายค่าน้ำ", 50)});
    Rewrite(child, [](TVrkObj& book) {
        book.SetHeaderLeft("ร้านค้าทดสอบ");
        book.SetHeaderCenter("รายงานประจำเดือน");
        book.SetHeaderRight("หน้า");
        book.SetPrintPageNo(true);
    });
    const QString saved = TempPath("book.vx");
    ASSERT_TRUE(child->Doc().SaveTo(saved));

    QString label;
    EXPECT_TRUE(PrintAnswering([&label](QWidget* dialog) {
        label = frmPrint->lblFile->text();
        ClickButton(dialog, kOK);
    }));
    EXPECT_EQ(label, saved);
    EXPECT_EQ(frmMain->Layout.PageCount, 3);

    const std::vector<QSizeF> sizes = PdfPageSizes(m_pdf);
    ASSERT_EQ(sizes.size(), 3u);
    for (const QSizeF& size : sizes)
        EXPECT_GT(size.width(), size.height()) << "a portrait sheet";

    const QStringList pages = PdfPageTexts(m_pdf);
    ASSERT_EQ(pages.size(), 3);
    const std::array<std::string, 6> totals = child->Doc().Book().TotalsText();
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        const QString& text = pages[p - 1];
        EXPECT_TRUE(text.contains("ร้านค้าทดสอบ")) << text.toStdString();
        EXPECT_TRUE(text.contains("รายงานประจำเดือน"));
        EXPECT_TRUE(text.contains(QString("หน้า %1 / 3").arg(p)));
        EXPECT_TRUE(text.contains("รายรับ") && text.contains("รายจ่าย"));
        EXPECT_TRUE(text.contains("วว-ดด-ปป") && text.contains("จำนวนเงิน"));
        // Each page starts with its own first receipt.
        const int first = (p - 1) * lines + 1;
        EXPECT_TRUE(text.contains(QString("รับ%1").arg(first, 4, 10, QChar('0'))));
        EXPECT_EQ(text.contains("จ่ายค่าไฟ"), p == 1);
        const bool last = p == 3;
        EXPECT_EQ(text.count(kTotalsLabel), last ? 2 : 0);
        EXPECT_EQ(text.contains(QString::fromStdString(totals[2])), last) << totals[2];
        EXPECT_EQ(text.contains(QString::fromStdString(totals[5])), last) << totals[5];
    }
}

TEST_F(PrintTest, EmptyUnsavedDocumentPrintsOneSheetNumberedZeroOfZero)
{
    TfrmChild* child = NewDocument();
    Rewrite(child, [](TVrkObj& book) {
        book.SetHeaderRight("หน้า");
        book.SetPrintPageNo(true);
    });
    QString label = "not set";
    EXPECT_TRUE(PrintAnswering([&label](QWidget* dialog) {
        label = frmPrint->lblFile->text();
        ClickButton(dialog, kOK);
    }));
    EXPECT_EQ(label, QString());

    ASSERT_EQ(PdfPageSizes(m_pdf).size(), 1u);
    const QStringList pages = PdfPageTexts(m_pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains("หน้า 0 / 0")) << pages[0].toStdString();
    EXPECT_EQ(pages[0].count(kTotalsLabel), 2);
    EXPECT_FALSE(pages[0].contains("0.00")) << "amounts on the page of an empty report";
}

struct DeclineCase {
    const char* Name;
    std::function<void(QWidget*)> Act;
};

class PrintDeclinedTest : public PrintTest, public ::testing::WithParamInterface<DeclineCase> {};

TEST_P(PrintDeclinedTest, PrintsNothing)
{
    DocumentWith({SampleEntry(1, "ขาย")}, {});
    EXPECT_TRUE(PrintAnswering(GetParam().Act));
    EXPECT_FALSE(QFile::exists(m_pdf));
    EXPECT_EQ(frmMain->Layout.PageCount, 1) << "the layout stays computed";
}

INSTANTIATE_TEST_SUITE_P(
    , PrintDeclinedTest,
    ::testing::Values(DeclineCase{"CancelButton", [](QWidget* dialog) { ClickButton(dialog, kCancel); }},
                      DeclineCase{"EscapeKey",
                                  [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }}),
    [](const auto& info) { return std::string(info.param.Name); });

struct NoDocumentCase {
    const char* Name;
    void (TfrmMain::*Command)();
};

class CommandWithoutDocumentTest : public PrintTest, public ::testing::WithParamInterface<NoDocumentCase> {};

TEST_P(CommandWithoutDocumentTest, BeepsAndShowsNoDialog)
{
    ModalDriver driver([](QWidget* dialog) { dialog->close(); }, 300);
    (frmMain->*GetParam().Command)();
    EXPECT_FALSE(driver.Ran());
    EXPECT_EQ(m_ui.BeepCount(), 1);
    EXPECT_EQ(m_ui.Calls().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(, CommandWithoutDocumentTest,
                         ::testing::Values(NoDocumentCase{"Print", &TfrmMain::spbPrintClick},
                                           NoDocumentCase{"Options", &TfrmMain::spbOptionClick}),
                         [](const auto& info) { return std::string(info.param.Name); });

// With no printer installed (Qt's fallback: PDF output without a file) Print
// asks for a PDF file, named after the document, prints into it, and asks
// again next time.
TEST_F(PrintTest, WithoutAPrinterPrintsIntoAPdfFileTheUserNames)
{
    TfrmChild* child = DocumentWith({SampleEntry(1, "ขาย")}, {});
    ASSERT_TRUE(child->Doc().SaveTo(TempPath("march.vx")));
    frmMain->Printer().setOutputFileName(QString());
    ASSERT_TRUE(NoPrinterInstalled(frmMain->Printer()));
    const QString chosen = TempPath("chosen.pdf");
    m_ui.QueuePdfName(chosen);

    EXPECT_TRUE(PrintAnswering([](QWidget* dialog) { ClickButton(dialog, kOK); }));
    ASSERT_EQ(m_ui.Count(FakeUi::CallKind::PdfDialog), 1);
    EXPECT_EQ(m_ui.Last().Text, TempPath("march.pdf"));
    EXPECT_TRUE(m_ui.ErrorReports().empty());
    const std::vector<QSizeF> sizes = PdfPageSizes(chosen);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_NEAR(sizes[0].width(), 842, 1); // A4 landscape
    EXPECT_NEAR(sizes[0].height(), 595, 1);
    EXPECT_TRUE(PdfPageTexts(chosen)[0].contains("ขาย"));
    EXPECT_TRUE(NoPrinterInstalled(frmMain->Printer()));
    EXPECT_EQ(StatusMessageText(frmMain), "เขียนแฟ้ม chosen.pdf เรียบร้อยแล้ว");

    // Cancelled: nothing printed, nothing said.
    m_ui.ClearCalls();
    QFile::remove(chosen);
    EXPECT_TRUE(PrintAnswering([](QWidget* dialog) { ClickButton(dialog, kOK); }));
    EXPECT_EQ(m_ui.Count(FakeUi::CallKind::PdfDialog), 1);
    EXPECT_EQ(m_ui.Calls().size(), 1u);
    EXPECT_FALSE(QFile::exists(chosen));
}

TEST_F(PrintTest, WithoutAPrinterAnUnsavedDocumentOffersItsCaptionAsName)
{
    NewDocument();
    frmMain->Printer().setOutputFileName(QString());
    EXPECT_TRUE(PrintAnswering([](QWidget* dialog) { ClickButton(dialog, kCancel); }));
    EXPECT_EQ(m_ui.Count(FakeUi::CallKind::PdfDialog), 0); // declined before the file is asked for
    EXPECT_TRUE(PrintAnswering([](QWidget* dialog) { ClickButton(dialog, kOK); }));
    ASSERT_EQ(m_ui.Count(FakeUi::CallKind::PdfDialog), 1);
    EXPECT_EQ(m_ui.Last().Text, "Untitled - 1.pdf");
}

// A path too long for the confirmation keeps the file's own name whole and
// readable; the folders give way in the middle, the start stays.
TEST_F(PrintTest, ConfirmationShowsALongPathWithItsFileNameWhole)
{
    const QString folder = TempPath("รายงานประจำปีของร้าน/สาขาที่หนึ่งในตัวเมือง/บัญชีรายรับรายจ่าย");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/มีนาคม-2568.vx";
    TfrmChild* child = DocumentWith({SampleEntry(1, "ขาย")}, {});
    ASSERT_TRUE(child->Doc().SaveTo(path));

    QString full;
    QString shown;
    int room = 0;
    int used = 0;
    EXPECT_TRUE(PrintAnswering([&](QWidget* dialog) {
        TFileNameLabel* label = frmPrint->lblFile;
        full = label->text();
        shown = label->Shown();
        room = label->contentsRect().width();
        used = label->fontMetrics().horizontalAdvance(shown);
        ClickButton(dialog, kCancel);
    }));
    EXPECT_EQ(full, path);
    EXPECT_NE(shown, path);
    EXPECT_TRUE(shown.endsWith("/มีนาคม-2568.vx")) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(path.left(4))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(used, room);

    // A short path shows whole.
    const QString shortPath = QStringLiteral("/tmp/%1.vx").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(child->Doc().SaveTo(shortPath));
    EXPECT_TRUE(PrintAnswering([&](QWidget* dialog) {
        shown = frmPrint->lblFile->Shown();
        ClickButton(dialog, kCancel);
    }));
    EXPECT_EQ(shown, shortPath);
    QFile::remove(shortPath);
}

// A job that cannot start (here, a file that cannot be written) is dropped
// without a message of the program's own.
TEST_F(PrintTest, FailedJobIsDroppedQuietly)
{
    TfrmChild* child = DocumentWith({SampleEntry(1, "ขาย")}, {});
    const QString unwritable = TempPath("no-such-folder/report.pdf");
    PrintToFile(unwritable);
    EXPECT_TRUE(PrintAnswering([](QWidget* dialog) { ClickButton(dialog, kOK); }));
    EXPECT_FALSE(QFile::exists(unwritable));
    EXPECT_EQ(m_ui.Calls().size(), 0u);
    EXPECT_FALSE(child->Doc().Book().Modified());
}

TEST_F(PrintTest, FontTooLargeForAnyEntryLineIsRefused)
{
    TfrmChild* child = DocumentWith({SampleEntry(1, "ขาย")}, {SampleEntry(2, "ซื้อ")});
    ReportFont huge = frmMain->CurrentReportFont();
    huge.Font.setPixelSize(300);
    frmMain->SetReportFont(huge);
    ModalDriver driver([](QWidget* dialog) { dialog->close(); }, 300);
    frmMain->spbPrintClick();
    EXPECT_FALSE(driver.Ran());
    EXPECT_EQ(m_ui.PlainMessages(), std::vector<QString>{kFontTooLarge});
    EXPECT_LT(frmMain->Layout.LinesPerPage, 1);
    EXPECT_FALSE(QFile::exists(m_pdf));
    EXPECT_EQ(child->Doc().Book().CountRcp(), 1);
    EXPECT_FALSE(child->Doc().Book().Modified());
}

TEST_F(PrintTest, FontColourReachesThePaper)
{
    NewDocument();
    ReportFont green = frmMain->CurrentReportFont();
    green.Color = QColor(0, 160, 0);
    frmMain->SetReportFont(green);
    ASSERT_TRUE(PrintAnswering([](QWidget* dialog) { ClickButton(dialog, kOK); }));

    const QString prefix = TempPath("sheet");
    RunTool("pdftoppm", {"-r", "72", "-png", "-singlefile", m_pdf, prefix});
    const QImage sheet(prefix + ".png");
    ASSERT_FALSE(sheet.isNull());
    int greenPixels = 0;
    int greyPixels = 0;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) {
            const QColor c = sheet.pixelColor(x, y);
            if (c.green() - c.red() > 60 && c.green() - c.blue() > 60)
                ++greenPixels;
            else if (c.red() < 128 && qAbs(c.red() - c.green()) < 20 && qAbs(c.red() - c.blue()) < 20)
                ++greyPixels;
        }
    EXPECT_GT(greenPixels, 200) << "text in the font's colour";
    EXPECT_GT(greyPixels, 200) << "rules in black";
}

// Letter paper, landscape, with unequal margins: 11 x 8.5 inches with 0.5
// left, 0.25 top, 1 right and 0.75 bottom, at 1200 printer and 96 screen ppi.
TEST_F(PrintTest, LayoutReadsSheetPrintableAreaAndOffsetsFromThePrinter)
{
    NewDocument();
    QPrinter& printer = frmMain->Printer();
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(0.5, 0.25, 1.0, 0.75), QPageLayout::Inch);
    ASSERT_EQ(printer.resolution(), 1200);
    ASSERT_EQ(frmMain->logicalDpiY(), 96);

    frmMain->CalcLayout();
    const TReportLayout& l = frmMain->Layout;
    EXPECT_EQ(l.PaperWidthScr, 1056);
    EXPECT_EQ(l.PaperHeightScr, 816);
    EXPECT_EQ(l.PageWidthScr, 912);
    EXPECT_EQ(l.PageHeightScr, 720);
    EXPECT_EQ(l.OffsetXScr, 48);
    EXPECT_EQ(l.OffsetYScr, 24);
    EXPECT_EQ(l.PageWidthPrn, 11400);
    EXPECT_EQ(l.ColPrn[12], 11399);
    // The report font is drawn in its stand-in face.
    const int lineHeight = QFontMetrics(StandInFont(frmMain->font()), frmMain).height();
    EXPECT_EQ(l.LineHeightScr, lineHeight);
    EXPECT_EQ(l.LineHeightPrn, 1200 * lineHeight / 96);
    EXPECT_EQ(l.LinesPerPage, 719 / lineHeight - 5);
    EXPECT_EQ(l.PageCount, 0);
}

struct SetupCase {
    const char* Name;
    bool WithDocument;
    bool Accepted;
};

class PrintSetupTest : public PrintTest, public ::testing::WithParamInterface<SetupCase> {};

// An accepted setup lays the active document out again, and always in
// landscape, whatever orientation was chosen.
TEST_P(PrintSetupTest, LaysOutOnlyAfterAcceptWithADocument)
{
    if (GetParam().WithDocument)
        DocumentWith({SampleEntry(1, "ขาย")}, {});
    frmMain->Printer().setPageOrientation(QPageLayout::Portrait);
    m_ui.QueuePrintSetup(GetParam().Accepted);
    frmMain->spbPrintSetupClick();

    EXPECT_EQ(m_ui.Count(FakeUi::CallKind::PrintSetup), 1);
    const bool laidOut = GetParam().WithDocument && GetParam().Accepted;
    EXPECT_EQ(frmMain->Layout.PageCount, laidOut ? 1 : 0);
    EXPECT_EQ(frmMain->Printer().pageLayout().orientation(),
              laidOut ? QPageLayout::Landscape : QPageLayout::Portrait);
    EXPECT_TRUE(m_ui.ErrorReports().empty());
}

INSTANTIATE_TEST_SUITE_P(, PrintSetupTest,
                         ::testing::Values(SetupCase{"AcceptedWithDocument", true, true},
                                           SetupCase{"CancelledWithDocument", true, false},
                                           SetupCase{"AcceptedWithoutDocument", false, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace vrk
