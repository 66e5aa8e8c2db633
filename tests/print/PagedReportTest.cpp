// Any paged report goes through the one preview, the one print command and
// our own PDF writer with nothing of its own but its page routine: a fake of
// three pages shows it.
#include "RecordingCanvas.h"
#include "support/AppFixture.h"
#include "support/ChildProgram.h"
#include "support/ModalDriver.h"

#include "model/FileAccess.h"
#include "pdf/ByteSink.h"
#include "platform/Printer.h"
#include "print/PagedReport.h"
#include "print/Preview.h"
#include "print/ReportCommands.h"
#include "print/ReportJob.h"
#include "print/ReportPdf.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <sys/resource.h>

namespace vrk {
namespace {

using testing_support::AppFixture;
using testing_support::Program;

QString PageText(int page)
{
    return QStringLiteral("รายงานทดสอบ %1 / 3").arg(page);
}

// Three pages, each one line of text and a rule, on A4 landscape.
class ThreePages final : public PagedReport {
  public:
    explicit ThreePages(const ReportFont& font) : m_font(font) {}

    int PageCount() const override { return 3; }
    QPageLayout Sheet() const override
    {
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                           QPageLayout::Millimeter);
    }
    QSize ScreenSheet() const override { return QSize(1123, 794); }
    ReportFont Font(PageSurface surface) const override
    {
        return surface == PageSurface::Paper ? ReportFont{PrinterFontOf(m_font.Font, 96), m_font.Color}
                                             : m_font;
    }
    void DrawPage(ReportCanvas& canvas, PageSurface, int page) const override
    {
        if (page == FailOnPage)
            throw std::runtime_error("the page routine failed");
        canvas.DrawText(QRect(100, 100, 3000, 300), Qt::AlignLeft | Qt::AlignVCenter, PageText(page));
        canvas.SetPenWidth(1);
        canvas.DrawLine(QPoint(100, 450), QPoint(3000, 450));
    }

    int FailOnPage = -1;

  private:
    ReportFont m_font;
};

// A sink that takes nothing: as a full disk would.
class RefusingSink final : public ByteSink {
  public:
    void Write(const char*, std::size_t) override { throw std::length_error("the sink is full"); }
};

class PagedReportTest : public AppFixture {
  protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_report.emplace(frmMain->CurrentReportFont());
    }

    static QString Info(const QString& pdf, const char* field)
    {
        for (const QString& line : Program(QStringLiteral("pdfinfo"), {pdf}).Out.split('\n'))
            if (line.startsWith(QLatin1String(field)))
                return line.mid(qsizetype(std::strlen(field))).trimmed();
        return {};
    }

    // Each page's text as pdftotext gives it, untouched.
    static QStringList PdfPages(const QString& pdf)
    {
        QStringList pages =
            Program(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")})
                .Out.split(QChar('\f'));
        if (!pages.isEmpty() && pages.last().isEmpty())
            pages.removeLast();
        return pages;
    }

    static QStringList ExpectedPages()
    {
        return {PageText(1) + '\n', PageText(2) + '\n', PageText(3) + '\n'};
    }

    std::optional<ThreePages> m_report;
};

// The preview turns its pages by the page keys, has no font button, and its
// print button prints the pages into the PDF file the user names (no printer
// is installed here), through our own writer.
TEST_F(PagedReportTest, PreviewTurnsPagesAndPrintsThroughTheOnePrintCommand)
{
    ASSERT_TRUE(NoPrinterInstalled(frmMain->Printer()));
    const QString pdf = TempPath(QStringLiteral("fake.pdf"));
    m_ui.QueuePdfName(pdf);
    std::vector<int> pages;
    QStringList sheetTexts;
    bool fontShown = true;
    ModalDriver driver([&](QWidget* w) {
        auto* preview = qobject_cast<TfrmPreview*>(w);
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
        fontShown = !preview->spbFont->isHidden();
        EXPECT_EQ(preview->pbx->size(), QSize(1123, 794));
        for (const Qt::Key key :
             {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End, Qt::Key_Up}) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : preview, key);
            pages.push_back(preview->CurPage);
            RecordingCanvas sheet(Qt::black);
            preview->DrawSheet(sheet);
            sheetTexts << sheet.Calls().front().text;
        }
        preview->spbPrint->click();
        EXPECT_EQ(preview->CurPage, 2);
        preview->spbClose->click();
    });
    ShowPreview(std::make_unique<PrintingPreview>(*m_report, frmMain->Printer(), TempPath("offered.pdf")),
                QStringLiteral("ตัวอย่าง"));
    ASSERT_TRUE(driver.Ran());

    EXPECT_FALSE(fontShown);
    EXPECT_EQ(pages, (std::vector<int>{2, 3, 3, 1, 3, 2}));
    EXPECT_EQ(sheetTexts,
              (QStringList{PageText(2), PageText(3), PageText(3), PageText(1), PageText(3), PageText(2)}));
    ASSERT_EQ(m_ui.Count(FakeUi::CallKind::PdfDialog), 1);
    EXPECT_EQ(m_ui.Last().Text, TempPath("offered.pdf"));
    EXPECT_TRUE(m_ui.ErrorReports().empty());
    EXPECT_EQ(Info(pdf, "Producer:"), QStringLiteral("vrk"));
    EXPECT_EQ(Info(pdf, "Page size:"), QStringLiteral("842 x 595 pts (A4)"));
    EXPECT_EQ(PdfPages(pdf), ExpectedPages());
    EXPECT_TRUE(NoPrinterInstalled(frmMain->Printer()));
}

// A file the user named that cannot be written is told by its name and its
// cause; a printer set to print into such a file drops the job, as a printer
// that fails does.
TEST_F(PagedReportTest, UnwritableFileIsToldOnlyWhenTheUserNamedIt)
{
    const QString unwritable = TempPath(QStringLiteral("no-such-folder/report.pdf"));
    m_ui.QueuePdfName(unwritable);
    try {
        PrintPaged(frmMain->Printer(), *m_report, TempPath("offered.pdf"), frmMain);
        ADD_FAILURE() << "printed into a missing folder";
    } catch (const IoError& e) {
        EXPECT_EQ(e.Path(), unwritable.toStdString());
        EXPECT_NE(std::string(e.what()).find(std::strerror(ENOENT)), std::string::npos) << e.what();
    }
    EXPECT_TRUE(NoPrinterInstalled(frmMain->Printer()));

    QPrinter toFile(QPrinter::HighResolution);
    toFile.setOutputFormat(QPrinter::PdfFormat);
    toFile.setOutputFileName(unwritable);
    ASSERT_FALSE(NoPrinterInstalled(toFile));
    EXPECT_FALSE(PrintPaged(toFile, *m_report, TempPath("offered.pdf"), frmMain));
    EXPECT_FALSE(QFile::exists(unwritable));
}

// A printer that prints into a file: ours in colour, Qt's writer in grey,
// the same pages either way; our file's title is the printer's document name.
TEST_F(PagedReportTest, PrinterIntoAFileTakesOursOrQtsWriter)
{
    struct Case {
        const char* Name;
        QPrinter::ColorMode Mode;
        const char* Producer;
    };
    for (const Case& c : {Case{"colour", QPrinter::Color, "vrk"}, Case{"grey", QPrinter::GrayScale, "Qt"}}) {
        SCOPED_TRACE(c.Name);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setColorMode(c.Mode);
        printer.setDocName(QStringLiteral("สามหน้า"));
        const QString pdf = TempPath(QString::fromUtf8(c.Name) + ".pdf");
        printer.setOutputFileName(pdf);
        ASSERT_TRUE(PrintPagedReport(printer, *m_report));
        EXPECT_TRUE(Info(pdf, "Producer:").startsWith(QLatin1String(c.Producer)))
            << Info(pdf, "Producer:").toStdString();
        EXPECT_EQ(Info(pdf, "Title:"), QStringLiteral("สามหน้า"));
        EXPECT_EQ(Info(pdf, "Pages:"), QStringLiteral("3"));
        EXPECT_EQ(PdfPages(pdf), ExpectedPages());
    }
}

// Our writer writes the whole file into any sink, and a sink's failure comes
// back as the sink's own, not as another cause.
TEST_F(PagedReportTest, OurWriterWritesIntoAnySink)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(m_report->Sheet());
    StringSink memory;
    ASSERT_TRUE(WritePagedPdf(printer, *m_report, memory));
    const std::string& bytes = memory.Bytes();
    EXPECT_EQ(bytes.substr(0, 9), "%PDF-1.4\n");
    EXPECT_EQ(bytes.substr(bytes.size() - 6), "%%EOF\n");
    for (const char* object : {"/Type/Catalog", "/Type/Pages", "/Count 3", "/ProcSet[/PDF/Text]/Font<</F0 ",
                               "/Producer<FEFF00760072006B>"})
        EXPECT_NE(bytes.find(object), std::string::npos) << object;

    RefusingSink full;
    EXPECT_THROW(WritePagedPdf(printer, *m_report, full), std::length_error);
}

// A PDF file that cannot be written whole leaves an older file of that name
// as it was and nothing else in its folder, whichever writer wrote it.
TEST_F(PagedReportTest, FailureLeavesTheOlderFileWhole)
{
    struct Case {
        const char* Name;
        QPrinter::ColorMode Mode;
        int FailOnPage;
        rlim_t FileSizeLimit; // 0: none
    };
    const Case cases[] = {
        {"our writer, page routine fails", QPrinter::Color, 2, 0},
        {"our writer, disk full", QPrinter::Color, -1, 2048},
        {"Qt's writer, page routine fails", QPrinter::GrayScale, 3, 0},
    };
    const QDir folder(TempPath(QStringLiteral("out")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
    const QByteArray older = "an older report, to be kept";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(older);
        file.close();

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setColorMode(c.Mode);
        printer.setOutputFileName(pdf);
        m_report->FailOnPage = c.FailOnPage;
        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        if (c.FileSizeLimit > 0) {
            rlimit small = old;
            small.rlim_cur = c.FileSizeLimit;
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        bool printed = false;
        try {
            printed = PrintPagedReport(printer, *m_report);
        } catch (const std::exception&) {
        }
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);

        EXPECT_FALSE(printed);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), older);
        file.close();
        EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("report.pdf")});
    }
}

} // namespace
} // namespace vrk
