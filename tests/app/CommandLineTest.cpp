// vrk --print-pdf, --export-csv, --help and --version, run as a user runs
// them: the real program in a child process, its PDF read back with poppler's
// tools and its CSV with Python's csv module.
#include "support/ChildProgram.h"

#include "model/Book.h"
#include "model/CsvExport.h"
#include "model/Records.h"
#include "platform/FontFaces.h"
#include "print/Layout.h"
#include "print/ReportJob.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

namespace vrk {
namespace {

using testing_support::Normalised;
using testing_support::Outcome;
using testing_support::Program;

Outcome Vrk(const QStringList& args)
{
    return Program(QStringLiteral(VRK_BINARY), args);
}

Currency Baht(double value)
{
    return Currency::FromRaw(static_cast<std::int64_t>(value * 10000 + (value < 0 ? -0.5 : 0.5)));
}

const char* const kDescriptions[] = {
    "ขายสินค้าหน้าร้าน", "ค่าไฟฟ้าประจำเดือน",      "ค่าน้ำประปา", "ปู่ผู้ใหญ่ฝั่งฟ้า", "ที่ปรึกษาญี่ปุ่น",
    "น้ำมันเชื้อเพลิง",   "ค่าเช่าสำนักงานเดือนธันวา",
};

// A month of receipts and payments with amounts in the millions.
TVrkObj MonthInMillions()
{
    TVrkObj doc;
    doc.SetHeaderLeft("ร้านค้าตัวอย่าง จำกัด");
    doc.SetHeaderCenter("บัญชีรายรับ-รายจ่าย ประจำวัน");
    doc.SetHeaderRight("เดือน ธันวาคม 2569");
    const double amounts[] = {1500, 1234567.89, 99999999.99, -99999999.99, 28.5, 2507305.84, -750};
    for (int i = 0; i < 45; ++i) {
        const Currency a = Baht(amounts[i % 7]);
        const bool included = i % 5 == 0;
        const Currency v = included ? Currency{} : Currency::FromRaw(a.Raw() * 7 / 100);
        const std::string bill = "888-" + std::to_string(8000 + i);
        doc.AddRcp(MakeEntry(10 + i % 19, 12, 2569, bill, kDescriptions[i % 7], a, v, a + v,
                             Currency::FromUnits(7), included));
        if (i < 33)
            doc.AddPmt(MakeEntry(28, 12, 2569, "001-" + std::to_string(1000 + i), kDescriptions[(i + 3) % 7],
                                 a, v, a + v, Currency::FromUnits(7), included));
    }
    return doc;
}

struct Word {
    double XMin, YMin, XMax, YMax;
    QString Text;
    int Page;
};

std::vector<Word> Words(const QString& pdf)
{
    const Outcome run =
        Program(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")});
    std::vector<Word> words;
    QXmlStreamReader xml(run.Out);
    int page = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("page"))
            ++page;
        if (xml.name() != QLatin1String("word"))
            continue;
        const auto a = xml.attributes();
        Word w{a.value("xMin").toDouble(),
               a.value("yMin").toDouble(),
               a.value("xMax").toDouble(),
               a.value("yMax").toDouble(),
               {},
               page};
        w.Text = xml.readElementText();
        words.push_back(w);
    }
    return words;
}

class CommandLineTest : public ::testing::Test {
  protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QString SavedMonth()
    {
        const QString path = Path(QStringLiteral("month.vx"));
        MonthInMillions().SaveToFile(path.toStdString());
        return path;
    }
    QTemporaryDir m_dir;
};

// Every word of the column headings, the entries and the totals lies inside
// one column of the page's rules: nothing is drawn across a rule or cut by
// it. A page holds at least 30 entry lines at the default font.
TEST_F(CommandLineTest, PrintPdfDrawsEveryTextInsideItsColumn)
{
    const QString pdf = Path(QStringLiteral("month.pdf"));
    const Outcome run = Vrk({QStringLiteral("--print-pdf"), SavedMonth(), pdf});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();

    // The rules where the report puts them on this paper.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Path(QStringLiteral("layout.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    QFont font(QStringLiteral("BrowalliaUPC"));
    font.setPixelSize(16);
    const TVrkObj doc = MonthInMillions();
    const ReportJob job = PrepareReport(printer, doc, ReportFont{font, Qt::black}, 96);
    const double toPt = 72.0 / printer.resolution();
    const QRect paper = printer.pageLayout().fullRectPixels(printer.resolution());
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    const double ox = (area.left() - paper.left()) * toPt;
    const double oy = (area.top() - paper.top()) * toPt;
    auto x = [&](int i) { return ox + job.Layout.ColPrn[static_cast<std::size_t>(i)] * toPt; };
    auto y = [&](int line) { return oy + line * job.Layout.LineHeightPrn * toPt; };
    ASSERT_GE(job.Layout.LinesPerPage, 30);

    const std::vector<Word> words = Words(pdf);
    const QRegularExpression date(QStringLiteral("^\\d{1,2}-\\d{1,2}-\\d{4}$"));
    int datesOnPageOne = 0;
    int checked = 0;
    for (const Word& w : words) {
        const double middle = (w.YMin + w.YMax) / 2;
        if (middle < y(3) || middle > y(job.Layout.LinesPerPage + 5))
            continue; // the page header spans the page
        ++checked;
        bool inside = false;
        for (int i = 0; i < 12 && !inside; ++i)
            inside = w.XMin >= x(i) - 0.5 && w.XMax <= x(i + 1) + 0.5;
        EXPECT_TRUE(inside) << "page " << w.Page << ": \"" << w.Text.toStdString() << "\" at " << w.XMin
                            << ".." << w.XMax;
        if (w.Page == 1 && w.XMax < x(1) + 0.5 && date.match(w.Text).hasMatch())
            ++datesOnPageOne;
    }
    EXPECT_GT(checked, 200);
    EXPECT_GE(datesOnPageOne, 30);
    EXPECT_EQ(datesOnPageOne, std::min(45, job.Layout.LinesPerPage));
}

// A user searching the PDF finds every description, header text and title
// as it was typed.
TEST_F(CommandLineTest, PrintPdfTextLayerGivesBackTheThaiTexts)
{
    const QString pdf = Path(QStringLiteral("month.pdf"));
    ASSERT_EQ(Vrk({QStringLiteral("--print-pdf"), SavedMonth(), pdf}).Exit, 0);
    const QString text = Normalised(
        Program(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")}).Out);
    QStringList expected = {"ร้านค้าตัวอย่าง จำกัด",
                            "บัญชีรายรับ-รายจ่าย ประจำวัน",
                            "เดือน ธันวาคม 2569",
                            "รายรับ",
                            "รายจ่าย",
                            "วว-ดด-ปป",
                            "เลขที่",
                            "รายการ",
                            "จำนวนเงิน",
                            "ภาษี",
                            "รวมเงิน",
                            "รวมทั้งหมด",
                            "-99,999,999.99",
                            "2,507,305.84"};
    for (const char* d : kDescriptions)
        expected << QString::fromUtf8(d);
    for (const QString& e : expected)
        EXPECT_TRUE(text.contains(Normalised(e))) << e.toStdString();
}

// What a user gets wrong on the command line: a message saying what is wrong,
// exit 1 for files and 2 for the command line, and no PDF left behind.
TEST_F(CommandLineTest, ErrorsSayWhatIsWrongAndLeaveNoPdf)
{
    const QString notDocument = Path(QStringLiteral("notes.vx"));
    QFile file(notDocument);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a document");
    file.close();
    const QString month = SavedMonth();
    const QString out = Path(QStringLiteral("out.pdf"));

    struct Case {
        const char* Name;
        QStringList Args;
        int Exit;
        const char* Says; // in the message
    };
    const Case cases[] = {
        {"not a document", {"--print-pdf", notDocument, out}, 1, "ไม่ใช่แฟ้มข้อมูลของ โปรแกรม VRK"},
        {"missing document", {"--print-pdf", Path("missing.vx"), out}, 1, "ไม่สามารถเปิดแฟ้ม"},
        {"output folder missing",
         {"--print-pdf", month, Path("no/such/folder/out.pdf")},
         1,
         "ไม่สามารถเขียนแฟ้ม"},
        {"font too large", {"--print-pdf", month, out, "--size", "400"}, 1, "ตัวอักษรใหญ่เกินไป"},
        {"no files", {"--print-pdf"}, 2, "วิธีใช้"},
        {"one file", {"--print-pdf", month}, 2, "วิธีใช้"},
        {"unknown option", {"--frobnicate", month, out}, 2, "วิธีใช้"},
        {"size not a number", {"--print-pdf", month, out, "--size", "big"}, 2, "วิธีใช้"},
        {"size zero", {"--print-pdf", month, out, "--size", "0"}, 2, "วิธีใช้"},
    };
    for (const Case& c : cases) {
        const Outcome run = Vrk(c.Args);
        EXPECT_EQ(run.Exit, c.Exit) << c.Name;
        EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.Says))) << c.Name << ": " << run.Err.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << c.Name;
    }
    EXPECT_EQ(m_dir.isValid() ? QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size() : 0, 2)
        << "only the two documents are left";
}

TEST_F(CommandLineTest, HelpVersionAndAnOlderPdfKeptOnFailure)
{
    const Outcome help = Vrk({QStringLiteral("--help")});
    EXPECT_EQ(help.Exit, 0);
    EXPECT_TRUE(help.Out.contains(QStringLiteral("--print-pdf")));
    const Outcome version = Vrk({QStringLiteral("--version")});
    EXPECT_EQ(version.Exit, 0);
    EXPECT_EQ(version.Out.trimmed(), QStringLiteral("VRK 1.00.10"));

    // A failed print leaves an existing OUT as it was.
    const QString out = Path(QStringLiteral("old.pdf"));
    QFile old(out);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older report");
    old.close();
    EXPECT_EQ(Vrk({QStringLiteral("--print-pdf"), Path(QStringLiteral("missing.vx")), out}).Exit, 1);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("older report"));
}

// A PDF the command line writes is a file like any other the user makes: a
// new one gets 0666 less the umask, a replaced one keeps its own mode.
TEST_F(CommandLineTest, PdfFilesTakeTheUsualModes)
{
    const QString month = SavedMonth();
    const mode_t previous = ::umask(022);
    struct Case {
        const char* Name;
        const char* Command;
        mode_t Existing; // 0: no file before
        mode_t Expected;
    };
    const Case cases[] = {
        {"new report", "--print-pdf", 0, 0644},
        {"new VAT summary", "--vat-summary", 0, 0644},
        {"replaced report", "--print-pdf", 0640, 0640},
        {"replaced VAT summary", "--vat-summary", 0600, 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString out = Path(QString::fromUtf8(c.Name) + ".pdf");
        if (c.Existing != 0) {
            QFile older(out);
            ASSERT_TRUE(older.open(QIODevice::WriteOnly));
            older.write("older");
            older.close();
            ASSERT_EQ(::chmod(QFile::encodeName(out).constData(), c.Existing), 0);
        }
        const Outcome run = Vrk({QString::fromUtf8(c.Command), month, out});
        EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(out).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.Expected);
        QFile written(out);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.read(5), QByteArray("%PDF-"));
    }
    ::umask(previous);
}

// The CSV as a spreadsheet reads it: Python's csv module gives back every
// field, Thai marks, commas, quotes, undefined code-page bytes and negative
// amounts included, and the amounts read as numbers.
TEST_F(CommandLineTest, ExportCsvRoundTripsThroughACsvReader)
{
    TVrkObj doc;
    const Currency a = Currency::FromRaw(12345678950); // 1,234,567.895
    const Currency v = Currency::FromRaw(864197527);
    const Currency t = a + v;
    const Currency r = Currency::FromUnits(7);
    doc.AddRcp(MakeEntry(1, 12, 2569, "888-0001", "ค่าน้ำ, ค่าไฟ", a, v, t, r, false));
    doc.AddRcp(MakeEntry(2, 12, 2569, "888-0002", "ป้าย \"ลดราคา\"", -a, -v, -t, r, false));
    doc.AddRcp(MakeEntry(3, 12, 2569, "888-0003", "ปู่ผู้ใหญ่ฝั่งฟ้า", a, Currency(), a, r, true));
    TEntryRec undefinedBytes = MakeEntry(4, 12, 2569, "", "", a, v, t, r, false);
    undefinedBytes.Desc.AssignBytes("\xA1\xDB\xFC"); // ก, then two bytes the code page leaves undefined
    doc.AddPmt(undefinedBytes);
    doc.AddPmt(MakeEntry(31, 1, 2570, "001-9999", "=HYPERLINK(\"x\")", Currency(), Currency(), Currency(),
                         Currency(), false));
    const QString in = Path(QStringLiteral("tricky.vx"));
    ASSERT_TRUE(doc.SaveToFile(in.toStdString()));

    const QString out = Path(QStringLiteral("tricky.csv"));
    const Outcome run = Vrk({QStringLiteral("--export-csv"), in, out});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    QFile csv(out);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readAll().startsWith("\xEF\xBB\xBF"));

    // One line per field, rows apart by an empty line; numbers as Python's float reads them.
    const char* const reader = R"(
import csv, sys
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    rows = list(csv.reader(f))
for i, row in enumerate(rows):
    for j, field in enumerate(row):
        if i > 0 and 5 <= j <= 8:
            field = '%.2f' % float(field)
        print(field.encode('unicode_escape').decode('ascii'))
    print()
)";
    const Outcome read =
        Program(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(reader), out});
    ASSERT_EQ(read.Exit, 0) << read.Err.toStdString();

    QStringList expected;
    auto row = [&expected](const QStringList& fields) {
        for (const QString& f : fields)
            expected << f;
        expected << QString();
    };
    row({"บัญชี", "ลำดับ", "วันที่", "เลขที่", "รายการ", "จำนวนเงิน", "ภาษี (%)", "ภาษี", "รวมเงิน", "ประเภท"});
    for (TEntryKind kind : {ekRcp, ekPmt}) {
        for (int n = 1; n <= doc.Count(kind); ++n) {
            QString desc = QString::fromStdString(doc.GetDesc(kind, n));
            if (desc.startsWith('='))
                desc.prepend('\'');
            row({kind == ekRcp ? "รายรับ" : "รายจ่าย", QString::number(n),
                 QString::asprintf("%02d/%02d/%04d", doc.GetDay(kind, n), doc.GetMonth(kind, n),
                                   doc.GetYear(kind, n)),
                 QString::fromStdString(doc.GetBill(kind, n)), desc,
                 QString::fromStdString(PlainAmount(doc.GetAmount(kind, n))),
                 QString::fromStdString(PlainAmount(doc.GetRate(kind, n))),
                 QString::fromStdString(PlainAmount(doc.GetVat(kind, n))),
                 QString::fromStdString(PlainAmount(doc.GetTotal(kind, n))),
                 doc.GetVatIncluded(kind, n) ? "รวม" : "แยก"});
        }
    }
    // Python escapes every non-ASCII character; decode its escapes back.
    QStringList got;
    for (const QString& line : read.Out.split('\n')) {
        QString text;
        for (int i = 0; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == 'u' || line[i + 1] == 'x')) {
                const int width = line[i + 1] == 'u' ? 4 : 2;
                text += QChar(line.mid(i + 2, width).toUShort(nullptr, 16));
                i += 1 + width;
            } else if (line[i] == '\\' && i + 1 < line.size()) {
                text += line[++i] == 'n' ? QChar('\n') : line[i];
            } else {
                text += line[i];
            }
        }
        got << text;
    }
    got.removeLast(); // after the last newline
    EXPECT_EQ(got.join(QStringLiteral(" | ")).toStdString(),
              expected.join(QStringLiteral(" | ")).toStdString());
    EXPECT_EQ(QString::fromStdString(doc.GetDesc(ekPmt, 1)), QStringLiteral("ก\uFFFD\uFFFD"));
    EXPECT_EQ(got.value(2 * 11 + 5).toStdString(), "-1234567.90")
        << "the second receipt's negative amount, rounded half to even";
}

TEST_F(CommandLineTest, ExportCsvErrorsLeaveNoFile)
{
    const QString month = SavedMonth();
    const QString notDocument = Path(QStringLiteral("notes.vx"));
    QFile file(notDocument);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a document");
    file.close();
    const QString out = Path(QStringLiteral("out.csv"));
    struct Case {
        const char* Name;
        QStringList Args;
        int Exit;
        const char* Says;
    };
    const Case cases[] = {
        {"not a document", {"--export-csv", notDocument, out}, 1, "ไม่ใช่แฟ้มข้อมูลของ โปรแกรม VRK"},
        {"missing document", {"--export-csv", Path("missing.vx"), out}, 1, "ไม่สามารถเปิดแฟ้ม"},
        {"output folder missing", {"--export-csv", month, Path("no/such/out.csv")}, 1, "no/such/out.csv"},
        {"a font is for the report", {"--export-csv", month, out, "--size", "20"}, 2, "วิธีใช้"},
        {"two commands", {"--export-csv", "--print-pdf", month, out}, 2, "วิธีใช้"},
    };
    for (const Case& c : cases) {
        const Outcome run = Vrk(c.Args);
        EXPECT_EQ(run.Exit, c.Exit) << c.Name;
        EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.Says))) << c.Name << ": " << run.Err.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << c.Name;
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "only the two documents";
}

} // namespace
} // namespace vrk
