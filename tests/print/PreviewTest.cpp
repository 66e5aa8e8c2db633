// The print preview window and the preview command.
#include "print/Preview.h"

#include "RecordingCanvas.h"
#include "platform/Printer.h"
#include "support/AppFixture.h"
#include "support/ModalDriver.h"

#include "print/PrintConfirmation.h"
#include "print/ReportCommands.h"
#include "print/ReportPage.h"

#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace vrk {
namespace {

using testing_support::AppFixture;
using testing_support::SampleEntry;

const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);
const QColor kBlue(0, 0, 255);
const QString kTotalLabel = QStringLiteral("รวมทั้งหมด ");

// Every call on a canvas as one line of text, so that two sheets compare
// with a readable difference.
std::vector<QString> Describe(const RecordingCanvas& canvas)
{
    std::vector<QString> out;
    for (const CanvasCall& c : canvas.Calls()) {
        switch (c.kind) {
        case CanvasCall::Text:
            out.push_back(QString("text %1,%2 %3x%4 a%5 %6 \"%7\"")
                              .arg(c.rect.x())
                              .arg(c.rect.y())
                              .arg(c.rect.width())
                              .arg(c.rect.height())
                              .arg(c.alignment)
                              .arg(c.colour.name(), c.text));
            break;
        case CanvasCall::Line:
            out.push_back(QString("line %1,%2-%3,%4 w%5")
                              .arg(c.a.x())
                              .arg(c.a.y())
                              .arg(c.b.x())
                              .arg(c.b.y())
                              .arg(c.penWidth));
            break;
        case CanvasCall::PenWidth:
            out.push_back(QString("pen %1").arg(c.penWidth));
            break;
        case CanvasCall::TextColour:
            out.push_back(QString("colour %1").arg(c.colour.name()));
            break;
        }
    }
    return out;
}

std::vector<const CanvasCall*> TextCalls(const RecordingCanvas& canvas)
{
    std::vector<const CanvasCall*> out;
    for (const CanvasCall& c : canvas.Calls())
        if (c.kind == CanvasCall::Text)
            out.push_back(&c);
    return out;
}

int CountText(const RecordingCanvas& canvas, const QString& text)
{
    int n = 0;
    for (const CanvasCall* c : TextCalls(canvas))
        n += c->text == text ? 1 : 0;
    return n;
}

// The descriptions shown ("R12", "P3"), which name the entries on a sheet.
std::set<QString> EntryNames(const QString& text)
{
    static const QRegularExpression name(QStringLiteral("\\b[RP]\\d+\\b"));
    std::set<QString> out;
    for (const QRegularExpressionMatch& m : name.globalMatch(text))
        out.insert(m.captured());
    return out;
}

// Pixels of an image inside r that pass a colour test.
template <class Test> int CountPixels(const QImage& image, const QRect& r, Test test)
{
    int n = 0;
    const QRect inside = r.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += test(QColor(image.pixel(x, y))) ? 1 : 0;
    return n;
}

bool IsRed(const QColor& c)
{
    return c.red() >= 200 && c.green() <= 80 && c.blue() <= 80;
}
bool IsBlue(const QColor& c)
{
    return c.blue() >= 200 && c.red() <= 80 && c.green() <= 80;
}
bool IsBlack(const QColor& c)
{
    return c.red() <= 60 && c.green() <= 60 && c.blue() <= 60;
}
bool IsWhite(const QColor& c)
{
    return c == QColor(Qt::white);
}

class PreviewTest : public AppFixture {
  protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The report goes to a PDF file: the tests need no installed printer.
        m_pdf = TempPath("report.pdf");
        frmMain->Printer().setOutputFormat(QPrinter::PdfFormat);
        frmMain->Printer().setOutputFileName(m_pdf);
    }

    // A document whose report has the given number of pages at the current
    // font: receipts "R1".. fill them, a few payments "P1".. stop early.
    TfrmChild* DocumentOfPages(int pages)
    {
        TfrmChild* child = DocumentWith({}, {});
        frmMain->CalcLayout();
        const int lines = frmMain->Layout.LinesPerPage;
        const int receipts = (pages - 1) * lines + 1;
        Rewrite(child, [&](TVrkObj& book) {
            for (int n = 1; n <= receipts; ++n)
                book.AddRcp(SampleEntry(n % 28 + 1, QString("R%1").arg(n).toUtf8().constData()));
            for (int n = 1; n <= 3; ++n)
                book.AddPmt(SampleEntry(n, QString("P%1").arg(n).toUtf8().constData()));
            book.SetPrintPageNo(true);
            book.SetModified(false);
        });
        frmMain->CalcLayout();
        return child;
    }

    // Receipts R1, a negative R2, R3 and a payment P1, on one page, in a
    // blue report font.
    TfrmChild* DocumentWithNegativeReceipt()
    {
        TfrmChild* child = DocumentWith(
            {SampleEntry(1, "R1"), SampleEntry(2, "R2", -250), SampleEntry(3, "R3")}, {SampleEntry(4, "P1")});
        Rewrite(child, [](TVrkObj& book) { book.SetHeaderLeft("HEADER"); });
        frmMain->SetReportFont(ReportFont{frmMain->CurrentReportFont().Font, kBlue});
        frmMain->CalcLayout();
        return child;
    }

    static RecordingCanvas Sheet(TfrmPreview& preview)
    {
        RecordingCanvas canvas(frmMain->CurrentReportFont().Color);
        preview.DrawSheet(canvas);
        return canvas;
    }

    // The page as the shared page routine draws it in the preview medium.
    static RecordingCanvas SharedPage(const TVrkObj& doc, int page, int pageCount)
    {
        RecordingCanvas canvas(frmMain->CurrentReportFont().Color);
        const TReportLayout& layout = frmMain->Layout;
        DrawPage(canvas, PreviewMedium(layout), doc, layout.LinesPerPage, page, pageCount);
        return canvas;
    }

    // The text rectangle of a page line between two column boundaries.
    static QRect Cell(int line, int a, int b)
    {
        const ReportMedium m = PreviewMedium(frmMain->Layout);
        return QRect(m.Ox + m.Cols[a], m.Oy + line * m.LineHeight + m.Nudge, m.Cols[b] - m.Cols[a],
                     m.LineHeight);
    }

    // The text of each page of the PDF, by pdftotext in raw order.
    std::vector<QString> PdfPages() const
    {
        QProcess process;
        process.start("pdftotext", {"-raw", m_pdf, "-"});
        EXPECT_TRUE(process.waitForFinished(30000));
        QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QChar('\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return {pages.begin(), pages.end()};
    }

    QString m_pdf;
};

TEST_F(PreviewTest, NoDocumentBeepsAndOpensNothing)
{
    ModalDriver driver([](QWidget* w) { w->close(); }, 500);
    frmMain->spbPreviewClick();
    EXPECT_EQ(m_ui.BeepCount(), 1);
    EXPECT_FALSE(driver.Ran());
    EXPECT_EQ(frmPreview, nullptr);
}

// A report font too large for one entry line: the user is told and no window
// opens.
struct Refusal {
    const char* name;
    void (*spoil)();
    FakeUi::CallKind told;
};

const Refusal kRefusals[] = {
    {"FontTooLarge",
     [] {
         ReportFont huge = frmMain->CurrentReportFont();
         huge.Font.setPixelSize(400);
         frmMain->SetReportFont(huge);
     },
     FakeUi::CallKind::PlainMessage},
};

void PrintTo(const Refusal& r, std::ostream* os)
{
    *os << r.name;
}

class PreviewRefusalTest : public PreviewTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PreviewRefusalTest, OpensNothing)
{
    DocumentWith({SampleEntry(1, "R1")}, {});
    m_ui.ClearCalls();
    GetParam().spoil();
    ModalDriver driver([](QWidget* w) { w->close(); }, 500);
    frmMain->spbPreviewClick();
    EXPECT_FALSE(driver.Ran());
    EXPECT_EQ(m_ui.Count(GetParam().told), 1);
    EXPECT_EQ(frmPreview, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                             return std::string(info.param.name);
                         });

// With no printer installed the preview still opens, on the sheet the PDF
// printer lays out: A4 landscape, the same layout as printing into a PDF file.
TEST_F(PreviewTest, WorksWithoutAPrinterOnAnA4LandscapeSheet)
{
    DocumentWith({SampleEntry(1, "R1")}, {});
    frmMain->Printer().setPageSize(QPageSize(QPageSize::A4));
    frmMain->CalcLayout();
    const TReportLayout intoPdf = frmMain->Layout;

    frmMain->Printer().setOutputFileName(QString());
    ASSERT_TRUE(NoPrinterInstalled(frmMain->Printer()));
    frmMain->Layout = TReportLayout{};
    bool shown = false;
    ModalDriver driver([&](QWidget* w) {
        shown = qobject_cast<TfrmPreview*>(w) != nullptr;
        w->close();
    });
    frmMain->spbPreviewClick();
    EXPECT_TRUE(driver.Ran());
    EXPECT_TRUE(shown);
    EXPECT_TRUE(m_ui.Calls().empty());
    const TReportLayout& layout = frmMain->Layout;
    EXPECT_EQ(layout.PaperWidthScr, intoPdf.PaperWidthScr);
    EXPECT_EQ(layout.PaperHeightScr, intoPdf.PaperHeightScr);
    EXPECT_EQ(layout.PageWidthScr, intoPdf.PageWidthScr);
    EXPECT_EQ(layout.LinesPerPage, intoPdf.LinesPerPage);
    EXPECT_GT(layout.PaperWidthScr, layout.PaperHeightScr);
    // 297 by 210 mm at the screen's pixels per inch.
    const double ppi = frmMain->logicalDpiY();
    EXPECT_NEAR(layout.PaperWidthScr, 297 / 25.4 * ppi, 2);
    EXPECT_NEAR(layout.PaperHeightScr, 210 / 25.4 * ppi, 2);
}

// The run's printer starts on A4 when none is installed, whatever the locale.
TEST(RunPrinter, IsA4WithoutAPrinter)
{
    const std::unique_ptr<QPrinter> printer = MakeRunPrinter();
    if (!NoPrinterInstalled(*printer))
        GTEST_SKIP() << "a printer is installed here";
    EXPECT_EQ(printer->pageLayout().pageSize().id(), QPageSize::A4);
}

TEST_F(PreviewTest, OpensMaximisedModalWindowAndFreesItOnClose)
{
    TfrmChild* child = DocumentOfPages(2);
    const QString path = TempPath("april.vx");
    ASSERT_TRUE(child->Doc().SaveTo(path));

    QPointer<TfrmPreview> seen;
    ModalDriver driver([&](QWidget* w) {
        auto* preview = qobject_cast<TfrmPreview*>(w);
        ASSERT_NE(preview, nullptr);
        seen = preview;
        EXPECT_EQ(frmPreview, preview);
        EXPECT_EQ(preview->windowTitle(), QStringLiteral("ตัวอย่างก่อนพิมพ์แฟ้ม ") + path);
        EXPECT_TRUE(preview->isMaximized());
        EXPECT_TRUE(preview->isModal());
        EXPECT_EQ(preview->parent(), nullptr);

        const TReportLayout& layout = frmMain->Layout;
        EXPECT_EQ(preview->pbx->geometry(), QRect(16, 16, layout.PaperWidthScr, layout.PaperHeightScr));
        EXPECT_EQ(preview->bvlTop->geometry(), QRect(0, 0, layout.PaperWidthScr + 32, 1));
        EXPECT_EQ(preview->bvlLeft->geometry(), QRect(0, 0, 1, layout.PaperHeightScr + 32));
        EXPECT_EQ(preview->ScrollBox1->widget()->size(),
                  QSize(layout.PaperWidthScr + 32, layout.PaperHeightScr + 32));
        EXPECT_EQ(preview->CurPage, 1);
        EXPECT_EQ(preview->PageTotal, 2);

        struct Button {
            QToolButton* button;
            int left;
            const char* hint;
        };
        const Button buttons[] = {
            {preview->spbBack, 4, "หน้าก่อนนี้"}, {preview->spbNext, 28, "หน้าถัดไป"},
            {preview->spbFont, 60, "ตัวอักษร"}, {preview->spbPrint, 84, "พิมพ์"},
            {preview->spbClose, 116, "ปิด"},
        };
        EXPECT_EQ(preview->Panel1->height(), 32);
        for (const Button& b : buttons) {
            EXPECT_EQ(b.button->geometry(), QRect(b.left, 4, 24, 24)) << b.hint;
            EXPECT_EQ(b.button->toolTip(), QString::fromUtf8(b.hint));
            EXPECT_TRUE(b.button->autoRaise()) << b.hint;
            EXPECT_FALSE(b.button->icon().isNull()) << b.hint;
        }
        preview->spbClose->click();
    });
    frmMain->spbPreviewClick();

    EXPECT_TRUE(driver.Ran());
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_TRUE(seen.isNull()); // freed when it closed
    EXPECT_EQ(frmPreview, nullptr);
}

// Back and Next turn one page, never beyond the first or last; the totals
// labels and amounts are on the last page only; each sheet is the report page
// of its number.
TEST_F(PreviewTest, PageButtonsStayWithinTheReport)
{
    TfrmChild* child = DocumentOfPages(3);
    TfrmPreview preview(DailyReportPreview(child->Doc().Book(), *frmMain));
    preview.FormActivate();
    ASSERT_EQ(preview.PageTotal, 3);
    const std::array<std::string, 6> totals = child->Doc().Book().TotalsText();

    struct Step {
        const char* name;
        void (TfrmPreview::*press)();
        int page;
    };
    const Step steps[] = {
        {"back on the first page", &TfrmPreview::spbBackClick, 1},
        {"next", &TfrmPreview::spbNextClick, 2},
        {"next to the last", &TfrmPreview::spbNextClick, 3},
        {"next on the last page", &TfrmPreview::spbNextClick, 3},
        {"back", &TfrmPreview::spbBackClick, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        (preview.*step.press)();
        EXPECT_EQ(preview.CurPage, step.page);
        EXPECT_EQ(preview.PageTotal, 3);

        const RecordingCanvas sheet = Sheet(preview);
        EXPECT_EQ(Describe(sheet), Describe(SharedPage(child->Doc().Book(), step.page, 3)));
        const int onLast = step.page == 3 ? 1 : 0;
        EXPECT_EQ(CountText(sheet, kTotalLabel), 2 * onLast);
        EXPECT_EQ(CountText(sheet, QString::fromStdString(totals[2]) + ' '), onLast);
    }
}

TEST_F(PreviewTest, EmptyDocumentShowsOneSheetZeroOfZero)
{
    TfrmChild* child = DocumentWith({}, {});
    Rewrite(child, [](TVrkObj& book) {
        book.SetHeaderRight("RIGHT");
        book.SetPrintPageNo(true);
    });
    frmMain->CalcLayout();
    TfrmPreview preview(DailyReportPreview(child->Doc().Book(), *frmMain));
    preview.FormActivate();
    preview.spbNextClick();
    preview.spbBackClick();
    EXPECT_EQ(preview.CurPage, 0);
    EXPECT_EQ(preview.PageTotal, 0);

    const RecordingCanvas sheet = Sheet(preview);
    EXPECT_EQ(CountText(sheet, "RIGHT 0 / 0"), 1);
    EXPECT_EQ(CountText(sheet, QStringLiteral("รายรับ")), 1);
    EXPECT_EQ(CountText(sheet, QStringLiteral("จำนวนเงิน")), 2);
    EXPECT_EQ(CountText(sheet, kTotalLabel), 2);
    EXPECT_EQ(CountText(sheet, "0.00 "), 0); // no amounts
    EXPECT_EQ(Describe(sheet), Describe(SharedPage(child->Doc().Book(), 0, 0)));
}

// The amount, VAT and total of a negative receipt are red; every text drawn
// after them on the sheet is black, even in a blue report font.
TEST_F(PreviewTest, NegativeAmountIsRedAndLaterTextBlack)
{
    TfrmChild* child = DocumentWithNegativeReceipt();
    TfrmPreview preview(DailyReportPreview(child->Doc().Book(), *frmMain));
    preview.FormActivate();
    ASSERT_EQ(preview.PageTotal, 1);

    const RecordingCanvas sheet = Sheet(preview);
    const std::vector<const CanvasCall*> texts = TextCalls(sheet);
    std::vector<QString> red;
    bool afterRed = false;
    for (const CanvasCall* c : texts) {
        if (c->colour == kRed) {
            red.push_back(c->text);
            afterRed = true;
        } else {
            EXPECT_EQ(c->colour, afterRed ? kBlack : kBlue) << c->text.toStdString();
        }
    }
    const std::vector<QString> negativeCells = {
        QString::fromStdString(child->Doc().Book().GetRcpCellText(2, 4)) + ' ',
        QString::fromStdString(child->Doc().Book().GetRcpCellText(2, 5)) + ' ',
        QString::fromStdString(child->Doc().Book().GetRcpCellText(2, 6)) + ' ',
    };
    EXPECT_EQ(red, negativeCells);
    // The totals come last: black as well.
    EXPECT_EQ(texts.back()->colour, kBlack);
}

// What pbxPaint puts on the screen: a white sheet, the text in the report
// font's colour, red negative cells, black text after them, black rules.
TEST_F(PreviewTest, SheetPixels)
{
    TfrmChild* child = DocumentWithNegativeReceipt();
    TfrmPreview preview(DailyReportPreview(child->Doc().Book(), *frmMain));
    preview.FormActivate();
    QImage image(preview.pbx->size(), QImage::Format_RGB32);
    image.fill(Qt::green);
    preview.pbx->render(&image);

    const TReportLayout& layout = frmMain->Layout;
    const QRect margin(0, 0, layout.PaperWidthScr, layout.OffsetYScr);
    EXPECT_EQ(CountPixels(image, margin, IsWhite), margin.width() * margin.height());

    const QRect header = Cell(1, 0, 6);
    const QRect negativeAmount = Cell(5, 3, 4); // receipt 2 on line 5
    const QRect laterDescription = Cell(6, 2, 3);
    const QRect payment = Cell(4, 8, 9);
    EXPECT_GT(CountPixels(image, header, IsBlue), 0);
    EXPECT_GT(CountPixels(image, Cell(4, 3, 4), IsBlue), 0); // receipt 1, before
    EXPECT_GT(CountPixels(image, negativeAmount, IsRed), 0);
    EXPECT_EQ(CountPixels(image, negativeAmount, IsBlue), 0);
    for (const QRect& after : {laterDescription, payment}) {
        EXPECT_GT(CountPixels(image, after, IsBlack), 0);
        EXPECT_EQ(CountPixels(image, after, IsBlue), 0);
        EXPECT_EQ(CountPixels(image, after, IsRed), 0);
    }
    // The left border, halfway down the entry lines.
    const QPoint border(layout.OffsetXScr + layout.ColScr[0],
                        layout.OffsetYScr + (layout.LinesPerPage / 2 + 4) * layout.LineHeightScr);
    EXPECT_TRUE(IsBlack(QColor(image.pixel(border)))) << QColor(image.pixel(border)).name().toStdString();
}

TEST_F(PreviewTest, FontChangeOnPageThreeShowsPageOneOfTheNewCount)
{
    TfrmChild* child = DocumentOfPages(3);
    TfrmPreview preview(DailyReportPreview(child->Doc().Book(), *frmMain));
    preview.FormActivate();
    preview.spbNextClick();
    preview.spbNextClick();
    ASSERT_EQ(preview.CurPage, 3);
    const ReportFont before = frmMain->CurrentReportFont();
    const int linesBefore = frmMain->Layout.LinesPerPage;

    // Cancelled: nothing changes.
    preview.spbFontClick();
    EXPECT_EQ(m_ui.Last().Kind, FakeUi::CallKind::FontDialog);
    EXPECT_EQ(m_ui.Last().Font.Font, before.Font);
    EXPECT_EQ(preview.CurPage, 3);
    EXPECT_EQ(preview.PageTotal, 3);

    ReportFont larger = before;
    larger.Font.setPixelSize(before.Font.pixelSize() * 2);
    m_ui.QueueFont(larger);
    preview.spbFontClick();
    EXPECT_EQ(frmMain->CurrentReportFont().Font, larger.Font);
    EXPECT_LT(frmMain->Layout.LinesPerPage, linesBefore);
    EXPECT_GT(frmMain->Layout.PageCount, 3);
    EXPECT_EQ(preview.CurPage, 1);
    EXPECT_EQ(preview.PageTotal, frmMain->Layout.PageCount);
    EXPECT_EQ(Describe(Sheet(preview)), Describe(SharedPage(child->Doc().Book(), 1, preview.PageTotal)));
}

// A font too large for one entry line is refused: the user is told and the
// sheet stays as it was.
TEST_F(PreviewTest, FontTooLargeLeavesTheSheet)
{
    TfrmChild* child = DocumentOfPages(3);
    TfrmPreview preview(DailyReportPreview(child->Doc().Book(), *frmMain));
    preview.FormActivate();
    preview.spbNextClick();
    const ReportFont before = frmMain->CurrentReportFont();
    const TReportLayout layoutBefore = frmMain->Layout;

    ReportFont huge = before;
    huge.Font.setPixelSize(400);
    m_ui.QueueFont(huge);
    preview.spbFontClick();

    EXPECT_EQ(m_ui.PlainMessages().size(), 1u);
    EXPECT_EQ(frmMain->CurrentReportFont().Font, before.Font);
    EXPECT_EQ(frmMain->Layout.LinesPerPage, layoutBefore.LinesPerPage);
    EXPECT_EQ(frmMain->Layout.PageCount, layoutBefore.PageCount);
    EXPECT_EQ(preview.CurPage, 2);
    EXPECT_EQ(preview.PageTotal, 3);
}

// Printing from the preview of a never-saved document: the confirmation names
// no file; Cancel prints nothing; OK prints the very pages the preview shows,
// and the preview stays on its page.
TEST_F(PreviewTest, PrintsThePagesShown)
{
    DocumentOfPages(3);
    m_ui.ClearCalls();
    std::vector<std::set<QString>> shown;
    std::vector<QString> headers;
    bool printConfirmed = false;

    ModalDriver driver([&](QWidget* w) {
        auto* preview = qobject_cast<TfrmPreview*>(w);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->windowTitle(), QStringLiteral("ตัวอย่างก่อนพิมพ์แฟ้ม "));
        for (int page = 1; page <= preview->PageTotal; ++page) {
            QString all;
            const RecordingCanvas sheet = Sheet(*preview);
            for (const CanvasCall* c : TextCalls(sheet))
                all += c->text + '\n';
            shown.push_back(EntryNames(all));
            headers.push_back(QString("%1 / %2").arg(page).arg(preview->PageTotal));
            EXPECT_TRUE(all.contains(headers.back())) << page;
            preview->spbNextClick();
        }
        preview->spbBackClick();

        ModalDriver cancel([](QWidget* dialog) { ClickButton(dialog, "ยกเลิก"); });
        preview->spbPrint->click();
        EXPECT_TRUE(cancel.Ran());
        EXPECT_FALSE(QFile::exists(m_pdf));

        ModalDriver confirm([&](QWidget* dialog) {
            EXPECT_EQ(dialog, frmPrint);
            EXPECT_EQ(frmPrint->lblFile->text(), QString());
            printConfirmed = ClickButton(dialog, "ตกลง");
        });
        preview->spbPrint->click();
        EXPECT_TRUE(confirm.Ran());
        EXPECT_EQ(preview->CurPage, 2);
        EXPECT_TRUE(preview->isVisible());
        preview->spbClose->click();
    });
    frmMain->spbPreviewClick();
    ASSERT_TRUE(driver.Ran());
    ASSERT_TRUE(printConfirmed);
    ASSERT_EQ(shown.size(), 3u);

    const std::vector<QString> printed = PdfPages();
    ASSERT_EQ(printed.size(), shown.size());
    for (std::size_t i = 0; i < printed.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(EntryNames(printed[i]), shown[i]);
        EXPECT_TRUE(printed[i].contains(headers[i])) << printed[i].toStdString();
    }
    for (const QString& e : m_ui.ErrorReports())
        ADD_FAILURE() << e.toStdString();
}

// The page keys turn pages wherever the focus is; Esc closes the preview.
TEST_F(PreviewTest, KeysTurnPagesAndEscCloses)
{
    DocumentOfPages(3);
    bool closed = false;
    ModalDriver driver([&closed](QWidget* w) {
        auto* preview = qobject_cast<TfrmPreview*>(w);
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
        struct Step {
            Qt::Key Key;
            int Page;
        };
        const Step steps[] = {
            {Qt::Key_PageDown, 2}, {Qt::Key_Right, 3}, {Qt::Key_Down, 3}, {Qt::Key_PageUp, 2},
            {Qt::Key_Left, 1},     {Qt::Key_Up, 1},    {Qt::Key_End, 3},  {Qt::Key_Home, 1},
        };
        for (const Step& s : steps) {
            QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : preview;
            QTest::keyClick(focused, s.Key);
            EXPECT_EQ(preview->CurPage, s.Page) << s.Key;
        }
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : preview, Qt::Key_Escape);
        closed = !preview->isVisible();
    });
    frmMain->spbPreviewClick();
    EXPECT_TRUE(driver.Ran());
    EXPECT_TRUE(closed);
    EXPECT_EQ(frmPreview, nullptr);
}

} // namespace
} // namespace vrk
