// vrk --tax-report, run as a user runs it: the real program in a child
// process, its CSV read back and its PDF's text through poppler.
#include "TaxPaperFixture.h"
#include "support/ChildProgram.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vrk {
namespace {

using testing_support::Outcome;
using testing_support::Program;

class TaxReportCommandLineTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        testing_support::SaveMarch(Path("march.vx").toStdString());
        testing_support::SaveApril(Path("april.vx").toStdString());
    }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    static Outcome Run(const QStringList& args)
    {
        return Program(QStringLiteral(VRK_BINARY), QStringList{"--tax-report"} + args);
    }
    static QString Read(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromUtf8(file.readAll());
    }
    static QString PdfText(const QString& path)
    {
        return Program(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")}).Out;
    }
    QTemporaryDir m_dir;
};

// The cells of a CSV line (quoted cells may hold commas).
QStringList CsvCells(const QString& line)
{
    QStringList cells{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            if (quoted && i + 1 < line.size() && line[i + 1] == u'"')
                cells.last() += line[++i];
            else
                quoted = !quoted;
        } else if (c == u',' && !quoted) {
            cells << QString();
        } else {
            cells.last() += c;
        }
    }
    return cells;
}

// "12845.67" as printed: "12,845.67".
QString Printed(const QString& plain)
{
    QString whole = plain.section(u'.', 0, 0);
    const bool negative = whole.startsWith(u'-');
    if (negative)
        whole.remove(0, 1);
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, u',');
    return (negative ? QStringLiteral("-") : QString()) + whole + u'.' + plain.section(u'.', 1);
}

// Each row of the month's CSV is a line of its PDF, cell for cell in the
// order printed (empty cells print nothing), amounts with their commas.
TEST_F(TaxReportCommandLineTest, OneMonthsPdfSaysWhatItsCsvSays)
{
    for (const char* kind : {"sales", "purchases"}) {
        const QString csv = Path("month.csv");
        const QString pdf = Path("month.pdf");
        for (const QString& out : {csv, pdf}) {
            const Outcome run = Run({kind, Path("march.vx"), out, "--month", "03/2569"});
            ASSERT_EQ(run.Exit, 0) << kind << run.Err.toStdString();
        }
        QFile raw(csv);
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        ASSERT_TRUE(raw.read(3) == "\xEF\xBB\xBF") << "byte-order mark";
        QStringList rows = QString::fromUtf8(raw.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const QStringList headings = CsvCells(rows.takeFirst());
        const QStringList lines = PdfText(pdf).split(u'\n');
        EXPECT_TRUE(lines.contains(headings.join(u' '))) << kind;
        ASSERT_GE(rows.size(), 2) << kind;
        for (const QString& row : rows) {
            QStringList cells = CsvCells(row);
            ASSERT_EQ(cells.size(), 8) << row.toStdString();
            cells[6] = Printed(cells[6]);
            cells[7] = Printed(cells[7]);
            cells.removeAll(QString());
            QString line = cells.join(u' ');
            EXPECT_TRUE(lines.contains(line)) << kind << ": " << line.toStdString();
            if (cells[0] == QStringLiteral("รวมทั้งสิ้น")) // one page: its total is the report's
                EXPECT_TRUE(
                    lines.contains(line.replace(QStringLiteral("รวมทั้งสิ้น"), QStringLiteral("รวมหน้านี้"))));
        }
        EXPECT_TRUE(lines.contains(QString::fromUtf8(
            kind == std::string("sales") ? "รายงานภาษีขาย หน้า 1 / 1" : "รายงานภาษีซื้อ หน้า 1 / 1")));
        EXPECT_TRUE(lines.contains(QStringLiteral("เดือนภาษี มีนาคม  ปี 2569"))) << kind;
    }
}

// Without a month, every tax month of the documents in order: the reports a
// total each and pages each, the worksheet a row and a page each.
TEST_F(TaxReportCommandLineTest, EveryMonthOfSeveralDocumentsInOrder)
{
    const QStringList both{Path("april.vx"), Path("march.vx")};
    ASSERT_EQ(Run(QStringList{"sales"} + both + QStringList{Path("s.csv")}).Exit, 0);
    const QStringList sales = Read(Path("s.csv")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    const QStringList firstCells = [&] {
        QStringList firsts;
        for (const QString& row : sales.mid(1))
            firsts << CsvCells(row).value(1, CsvCells(row).value(0));
        return firsts;
    }();
    EXPECT_EQ(firstCells, (QStringList{"02/03/2569", "15/03/2569", "20/03/2569", "", "03/04/2569", ""}));
    EXPECT_EQ(sales.filter(QStringLiteral("รวมทั้งสิ้น")).size(), 2);

    ASSERT_EQ(Run(QStringList{"pp30"} + both + QStringList{Path("w.csv")}).Exit, 0);
    const QStringList forms = Read(Path("w.csv")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(forms.size(), 3);
    EXPECT_TRUE(forms[1].startsWith(QStringLiteral("03/2569,"))) << forms[1].toStdString();
    EXPECT_TRUE(forms[2].startsWith(QStringLiteral("04/2569,"))) << forms[2].toStdString();

    struct Case {
        const char* Kind;
        const char* Pages;
        const char* Size;
    };
    for (const Case& c : {Case{"sales", "Pages:           2", "842 x 595 pts (A4)"},
                          Case{"purchases", "Pages:           2", "842 x 595 pts (A4)"},
                          Case{"pp30", "Pages:           2", "595 x 842 pts (A4)"}}) {
        const QString pdf = Path("all.pdf");
        ASSERT_EQ(Run(QStringList{c.Kind} + both + QStringList{pdf}).Exit, 0) << c.Kind;
        const Outcome info = Program(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_TRUE(info.Out.contains(QString::fromUtf8(c.Pages))) << c.Kind << info.Out.toStdString();
        EXPECT_TRUE(info.Out.contains(QString::fromUtf8(c.Size))) << c.Kind << info.Out.toStdString();
        // April's page comes after March's.
        const QString text = PdfText(pdf);
        EXPECT_LT(text.indexOf(QStringLiteral("มีนาคม  ปี 2569")),
                  text.indexOf(QStringLiteral("เมษายน  ปี 2569")))
            << c.Kind;
    }
}

TEST_F(TaxReportCommandLineTest, TheWorksheetFiledLateShowsItsDueDateAndSurcharge)
{
    const QStringList args{"pp30",    Path("march.vx"), Path("w.csv"), "--month",   "03/2569",
                           "--filed", "20/05/2569",     "--online",    "--penalty", "100"};
    ASSERT_EQ(Run(args).Exit, 0);
    const QStringList cells = CsvCells(Read(Path("w.csv")).split(QStringLiteral("\r\n")).value(1));
    ASSERT_EQ(cells.size(), 18);
    EXPECT_NE(cells[13], "0.00") << "surcharge, filed after the 23rd of April";
    EXPECT_EQ(cells[14], "100.00");

    QStringList pdfArgs = args;
    pdfArgs[2] = Path("w.pdf");
    ASSERT_EQ(Run(pdfArgs).Exit, 0);
    const QStringList lines = PdfText(Path("w.pdf")).split(u'\n');
    EXPECT_TRUE(
        lines.contains(QStringLiteral("ยื่นแบบวันที่  20/05/2569  (ยื่นทางอินเทอร์เน็ต) กำหนดยื่นภายในวันที่  23/04/2569")))
        << lines.join(u'\n').toStdString();
    for (int field : {13, 14, 15})
        EXPECT_TRUE(lines.filter(QStringLiteral("%1. ").arg(field)).value(0).endsWith(Printed(cells[field])))
            << field;
    EXPECT_TRUE(lines.contains(QStringLiteral("จำนวนเงินที่ต้องชำระ (ตัวอักษร)  (") + cells[17] + u')'));
}

TEST_F(TaxReportCommandLineTest, WrongRequestsAreRefusedWithTheirReason)
{
    testing_support::SaveApril(Path("other.vx").toStdString(), "ร้านอื่น");
    const QString march = Path("march.vx");
    const QString out = Path("a.csv");
    struct Case {
        const char* Name;
        QStringList Args;
        int Exit;
        const char* Says;
    };
    const Case cases[] = {
        {"another shop", {"sales", march, Path("other.vx"), out}, 1, "ร้านอื่น"},
        {"a month in none", {"pp30", march, out, "--month", "07/2569"}, 1, "ไม่มีรายการของเดือนภาษี 07/2569"},
        {"missing document", {"sales", Path("missing.vx"), out}, 1, "ไม่สามารถเปิดแฟ้ม"},
        {"folder missing", {"sales", march, Path("no/such/a.pdf")}, 1, "ไม่สามารถเขียนแฟ้ม"},
        {"unknown paper", {"vat", march, out}, 2, "วิธีใช้"},
        {"no paper", {}, 2, "วิธีใช้"},
        {"no output", {"sales", march}, 2, "วิธีใช้"},
        {"neither csv nor pdf", {"sales", march, Path("a.txt")}, 2, "วิธีใช้"},
        {"month unreadable", {"sales", march, out, "--month", "13/2569"}, 2, "วิธีใช้"},
        {"filing of a report", {"sales", march, out, "--filed", "01/04/2569"}, 2, "วิธีใช้"},
        {"online without filing", {"pp30", march, out, "--online"}, 2, "วิธีใช้"},
        {"no such day", {"pp30", march, out, "--filed", "31/04/2569"}, 2, "วิธีใช้"},
        {"negative penalty", {"pp30", march, out, "--filed", "01/05/2569", "--penalty", "-5"}, 2, "วิธีใช้"},
        {"with another command", {"sales", march, out, "--export-csv"}, 2, "วิธีใช้"},
    };
    for (const Case& c : cases) {
        const Outcome run = Run(c.Args);
        EXPECT_EQ(run.Exit, c.Exit) << c.Name;
        EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.Says))) << c.Name << ": " << run.Err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(out)) << "nothing written";
}

} // namespace
} // namespace vrk
