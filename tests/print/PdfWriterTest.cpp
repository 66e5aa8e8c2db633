// The report's PDF file from our own writer: the same sheets as Qt's writer
// draws from the same page routine, Qt's writer where ours cannot follow,
// and no file at all when the file cannot be written whole.
#include "support/AppFixture.h"
#include "support/ChildProgram.h"

#include "app/MainWindow.h"
#include "model/Records.h"
#include "print/ReportJob.h"
#include "print/ReportPage.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace vrk {
namespace {

using testing_support::AppFixture;
using testing_support::Program;

// Entries with Thai marks above and below, condensed amounts at larger
// sizes, negatives and dates of every width; count of each list.
TVrkObj Book(int count)
{
    const char* descs[] = {"ค่าน้ำประปาเดือนพฤศจิกาย", "ปู่ผู้ใหญ่ฝั่งฟ้า", "ที่ปรึกษาญี่ปุ่น", "ขายสินค้า (ปลีก) 3%"};
    TVrkObj doc;
    for (int i = 0; i < count; ++i) {
        const Currency amount = Currency::FromRaw((i % 2 ? -1 : 1) * (999999999900LL / (i + 1)));
        const Currency vat = Currency::FromRaw(amount.Raw() / 10);
        const TEntryRec e = MakeEntry(i % 28 + 1, i % 12 + 1, 2569, "888-8888", descs[i % 4], amount, vat,
                                      amount + vat, Currency::FromUnits(10), false);
        doc.AddRcp(e);
        doc.AddPmt(e);
    }
    doc.SetHeaderLeft("ร้านค้าตัวอย่าง จำกัด");
    doc.SetHeaderCenter("บัญชีรายรับ-รายจ่าย ประจำวัน");
    doc.SetHeaderRight("หน้า");
    doc.SetPrintPageNo(true);
    return doc;
}

class PdfWriterTest : public AppFixture {
  protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setPageSize(QPageSize(QPageSize::A4));
    }

    // The report through PrintReportPages, as Print and the command line print it.
    bool Print(const TVrkObj& doc, const ReportFont& font, const QString& path)
    {
        m_printer.setOutputFileName(path);
        const ReportJob job = PrepareReport(m_printer, doc, font, 96);
        return PrintReportPages(m_printer, doc, job);
    }

    // The same pages through Qt's own PDF writer.
    bool PrintThroughQt(const TVrkObj& doc, const ReportFont& font, const QString& path)
    {
        m_printer.setOutputFileName(path);
        const ReportJob job = PrepareReport(m_printer, doc, font, 96);
        const ReportMedium medium = PaperMedium(job.Layout);
        return PrintPagesWith(m_printer, job.PrinterFont, job.Layout.PageCount,
                              [&](ReportCanvas& canvas, QPainter&, TPrinter&, int page) {
                                  DrawPage(canvas, medium, doc, job.Layout.LinesPerPage, page,
                                           job.Layout.PageCount);
                              });
    }

    static QString Info(const QString& pdf, const char* field)
    {
        for (const QString& line : Program(QStringLiteral("pdfinfo"), {pdf}).Out.split('\n'))
            if (line.startsWith(QLatin1String(field)))
                return line.mid(qsizetype(std::strlen(field))).trimmed();
        return {};
    }

    // Page page of pdf as a grey picture at 50 dpi.
    QImage Sheet(const QString& pdf, int page)
    {
        const QString base = TempPath(QFileInfo(pdf).completeBaseName() + QString::number(page));
        const QString number = QString::number(page);
        Program(QStringLiteral("pdftoppm"),
                {"-r", "50", "-gray", "-singlefile", "-f", number, "-l", number, pdf, base});
        return QImage(base + ".pgm").convertToFormat(QImage::Format_Grayscale8);
    }

    QPrinter m_printer{QPrinter::HighResolution};
};

struct SameSheetsCase {
    const char* Name;
    int Entries;
    int PixelSize; // 0: the default report font
    QColor Colour;
};

class PdfSameSheetsTest : public PdfWriterTest, public testing::WithParamInterface<SameSheetsCase> {};

// Our file and Qt's show the same sheets and give back the same text: the
// glyphs, their places (condensed ones too), the rules and the colour.
TEST_P(PdfSameSheetsTest, AsQtsWriterDrawsThem)
{
    const SameSheetsCase& c = GetParam();
    ReportFont font = frmMain->CurrentReportFont();
    if (c.PixelSize > 0)
        font.Font.setPixelSize(c.PixelSize);
    font.Color = c.Colour;
    const TVrkObj doc = Book(c.Entries);
    const QString ours = TempPath(QStringLiteral("ours.pdf"));
    const QString qts = TempPath(QStringLiteral("qt.pdf"));
    ASSERT_TRUE(Print(doc, font, ours));
    ASSERT_TRUE(PrintThroughQt(doc, font, qts));
    EXPECT_EQ(Info(ours, "Producer:"), QStringLiteral("vrk"));

    const QString pages = Info(qts, "Pages:");
    ASSERT_EQ(Info(ours, "Pages:"), pages);
    EXPECT_EQ(Info(ours, "Page size:"), Info(qts, "Page size:"));
    const QStringList raw = {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    const QString ourText =
        Program(QStringLiteral("pdftotext"), raw + QStringList{ours, QStringLiteral("-")}).Out;
    const QString qtsText =
        Program(QStringLiteral("pdftotext"), raw + QStringList{qts, QStringLiteral("-")}).Out;
    // Qt's writer gives Thai back from its glyphs, losing marks the font's
    // shaping replaced; ours gives the texts as typed. Apart from Thai, the
    // same text; the Thai texts exactly as the document holds them.
    static const QRegularExpression thai(QStringLiteral("[\\x{0E00}-\\x{0E7F}]"));
    EXPECT_EQ(QString(ourText).remove(thai).toStdString(), QString(qtsText).remove(thai).toStdString());
    QStringList typed = {QStringLiteral("ร้านค้าตัวอย่าง จำกัด"), QStringLiteral("บัญชีรายรับ-รายจ่าย ประจำวัน")};
    if (c.Entries > 0)
        for (const char* d : {"ค่าน้ำประปาเดือนพฤศจิกาย", "ปู่ผู้ใหญ่ฝั่งฟ้า", "ที่ปรึกษาญี่ปุ่น"})
            typed << QString::fromUtf8(d);
    for (const QString& t : typed)
        EXPECT_TRUE(ourText.contains(t)) << t.toStdString();

    for (int page : {1, pages.toInt()}) {
        SCOPED_TRACE(page);
        const QImage a = Sheet(ours, page);
        const QImage b = Sheet(qts, page);
        ASSERT_FALSE(a.isNull());
        ASSERT_EQ(a.size(), b.size());
        long differing = 0, inked = 0;
        for (int y = 0; y < a.height(); ++y) {
            const uchar* p = a.constScanLine(y);
            const uchar* q = b.constScanLine(y);
            for (int x = 0; x < a.width(); ++x) {
                differing += std::abs(int(p[x]) - int(q[x])) > 96;
                inked += q[x] < 128;
            }
        }
        EXPECT_GT(inked, 2000);
        // Edges of glyphs may fall a shade apart; no glyph or rule may move.
        EXPECT_LE(differing, inked / 100) << differing << " of " << inked << " inked pixels differ";
    }
}

INSTANTIATE_TEST_SUITE_P(Reports, PdfSameSheetsTest,
                         testing::Values(SameSheetsCase{"OnePageDefaultFont", 4, 0, Qt::black},
                                         SameSheetsCase{"ThreePagesRedText", 90, 0, Qt::red},
                                         SameSheetsCase{"LargeFontCondensesAmounts", 6, 26, Qt::blue},
                                         SameSheetsCase{"EmptyReport", 0, 0, Qt::black}),
                         [](const auto& info) { return std::string(info.param.Name); });

// What only Qt's writer does, Qt's writer does: a whole file all the same.
TEST_F(PdfWriterTest, QtsWriterTakesWhatOursDoesNotDo)
{
    struct Case {
        const char* Name;
        bool Underline;
        QPrinter::ColorMode Mode;
    };
    for (const Case& c : {Case{"underlined font", true, QPrinter::Color},
                          Case{"grey-scale printer", false, QPrinter::GrayScale}}) {
        SCOPED_TRACE(c.Name);
        ReportFont font = frmMain->CurrentReportFont();
        font.Font.setUnderline(c.Underline);
        m_printer.setColorMode(c.Mode);
        const QString pdf = TempPath(QStringLiteral("fallback.pdf"));
        ASSERT_TRUE(Print(Book(5), font, pdf));
        EXPECT_TRUE(Info(pdf, "Producer:").startsWith(QLatin1String("Qt")))
            << Info(pdf, "Producer:").toStdString();
        EXPECT_EQ(Info(pdf, "Pages:"), QStringLiteral("1"));
        m_printer.setColorMode(QPrinter::Color);
    }
}

// A file that cannot be written whole is not left behind, whether the
// folder is missing or the disk fills up halfway.
TEST_F(PdfWriterTest, FileThatCannotBeWrittenWholeIsRemoved)
{
    const TVrkObj doc = Book(2000);
    EXPECT_FALSE(Print(doc, frmMain->CurrentReportFont(), TempPath(QStringLiteral("missing/report.pdf"))));

    // A full disk as the file-size limit shows it: writes fail with EFBIG.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString pdf = TempPath(QStringLiteral("full.pdf"));
    const bool printed = Print(doc, frmMain->CurrentReportFont(), pdf);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(printed);
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
} // namespace vrk
