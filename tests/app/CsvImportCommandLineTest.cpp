// vrk --import-csv, run as a user runs it: the real program in a child
// process, the document it writes read back record by record.
#include "support/ChildProgram.h"
#include "support/VariedBook.h"

#include "model/Book.h"
#include "model/TaxFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace vrk {
namespace {

using testing_support::MakeVariedBook;
using testing_support::Outcome;
using testing_support::Program;
using testing_support::VariedEntry;

Outcome Vrk(const QStringList& args)
{
    return Program(QStringLiteral(VRK_BINARY), args);
}

class CsvImportCommandLineTest : public ::testing::Test {
  protected:
    QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    QString WriteCsv(const char* name, const std::string& bytes) const
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return file.fileName();
    }
    static TVrkObj Load(const QString& path)
    {
        TVrkObj book;
        book.LoadFromFile(path.toStdString());
        return book;
    }
    QTemporaryDir m_dir;
};

// Exported and imported again, a document keeps its records (all but their
// fill bytes) and its tax details.
TEST_F(CsvImportCommandLineTest, ExportThenImportGivesTheSameDocument)
{
    auto original = MakeVariedBook();
    const QString source = Path("ร้าน.vx");
    ASSERT_TRUE(SaveWithTaxDetails(original.Book, source.toStdString(), original.Tax, false));
    const QString csv = Path("ร้าน.csv");
    ASSERT_EQ(Vrk({"--export-csv", source, csv}).Exit, 0);

    const QString copy = Path("สำเนา.vx");
    const Outcome run = Vrk({"--import-csv", csv, copy});
    EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Err, QString());
    const TVrkObj book = Load(copy);
    for (TEntryKind list : {ekRcp, ekPmt}) {
        ASSERT_EQ(book.Count(list), original.Book.Count(list));
        for (int n = 1; n <= book.Count(list); ++n) {
            const TEntryRec a = CopyEntry(*original.Book.Entry(list, n));
            const TEntryRec b = CopyEntry(*book.Entry(list, n));
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << list << " " << n;
        }
    }
    const std::optional<TaxFileRead> tax = ReadTaxSideFile(copy.toStdString(), book);
    ASSERT_TRUE(tax);
    EXPECT_TRUE(tax->Problems.empty());
    EXPECT_EQ(tax->Tax.Lists, original.Tax.Lists);
}

// Into a copy of a document: the rows taken follow its entries, the ones not
// taken are told one a line, and the document itself stays as it was.
TEST_F(CsvImportCommandLineTest, IntoACopyTellsEachRowNotTaken)
{
    TVrkObj existing;
    existing.AddPmt(VariedEntry(1, 3, 2569, "B1", "ค่าไฟ", 100'0000, 7'0000, false));
    TaxDetails details;
    details.Fit(existing);
    details.Lists[ekPmt][0].emplace().Party.Name = "การไฟฟ้า";
    const QString into = Path("เดิม.vx");
    ASSERT_TRUE(SaveWithTaxDetails(existing, into.toStdString(), details, false));
    QFile before(into);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytesBefore = before.readAll();

    const QString csv = WriteCsv("bank.csv", "Date;Bill;Description;Amount\n"
                                             "01/03/2026;B1;dup;100.00\n"
                                             "02/03/2026;B2;ค่าน้ำ;(250.00)\n"
                                             "31/02/2026;B3;bad;1\n");
    const QString out = Path("ใหม่.vx");
    const Outcome run = Vrk({"--import-csv", csv, out, "--into", into, "--list", "payments"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_EQ(run.Err, QStringLiteral("บรรทัด 2: ซ้ำกับรายจ่ายลำดับที่ 1 ที่มีอยู่แล้ว (วันที่ เลขที่ และจำนวนเงินเดียวกัน)\n"
                                      "บรรทัด 4: วันที่ 31/02/2026 ไม่มีในปฏิทิน\n"));
    const TVrkObj book = Load(out);
    EXPECT_EQ(book.CountRcp(), 0);
    ASSERT_EQ(book.CountPmt(), 2);
    EXPECT_EQ(book.GetDesc(ekPmt, 2), "ค่าน้ำ");
    // No rate column: the entry dialog's first rate, 10%, VAT separate.
    EXPECT_EQ(book.GetTotal(ekPmt, 2), Currency::FromUnits(-275));

    const std::optional<TaxFileRead> tax = ReadTaxSideFile(out.toStdString(), book);
    ASSERT_TRUE(tax);
    ASSERT_NE(tax->Tax.At(ekPmt, 1), nullptr);
    EXPECT_EQ(tax->Tax.At(ekPmt, 1)->Party.Name, "การไฟฟ้า");
    EXPECT_EQ(tax->Tax.At(ekPmt, 2), nullptr);
    QFile after(into);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytesBefore);
}

TEST_F(CsvImportCommandLineTest, NothingIsWrittenWhenNoRowIsTaken)
{
    struct Case {
        const char* Name;
        std::string Csv;
        QString Err;
    };
    const Case cases[] = {
        {"every row refused", "วันที่,จำนวนเงิน\n1/1/2569,abc\n",
         QStringLiteral("บรรทัด 2: จำนวนเงิน \"abc\" ไม่ใช่ตัวเลข\nไม่มีรายการที่นำเข้าได้: ไม่ได้เขียนแฟ้ม ")},
        {"no amount column", "วันที่,ราคา\n1/1/2569,5\n",
         QStringLiteral("ไม่ได้กำหนดคอลัมน์ จำนวนเงิน (ไม่พบชื่อคอลัมน์ในบรรทัดแรก): ไม่ได้เขียนแฟ้ม ")},
        {"a header only", "วันที่,จำนวนเงิน\n", QStringLiteral("ไม่มีรายการให้นำเข้า: ไม่ได้เขียนแฟ้ม ")},
    };
    for (const Case& c : cases) {
        const QString out = Path("out.vx");
        const Outcome run = Vrk({"--import-csv", WriteCsv("in.csv", c.Csv), out});
        EXPECT_EQ(run.Exit, 1) << c.Name;
        EXPECT_TRUE(run.Err.contains(c.Err)) << c.Name << ": " << run.Err.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << c.Name;
    }
    const Outcome missing = Vrk({"--import-csv", Path("none.csv"), Path("out.vx")});
    EXPECT_EQ(missing.Exit, 1);
    EXPECT_TRUE(missing.Err.contains(QStringLiteral("none.csv"))) << missing.Err.toStdString();
    EXPECT_FALSE(QFile::exists(Path("out.vx")));
}

TEST_F(CsvImportCommandLineTest, AWrongCommandLineShowsTheUsage)
{
    const QString in = WriteCsv("in.csv", "วันที่,จำนวนเงิน\n1/1/2569,5\n");
    const QString out = Path("out.vx");
    const QStringList wrong[] = {
        {"--import-csv", in},
        {"--import-csv", in, out, "--list", "both"},
        {"--import-csv", in, out, "--into"},
        {"--import-csv", in, out, "--into", in, "--into", in},
        {"--import-csv", in, out, "--font", "Tahoma"},
        {"--export-csv", in, out, "--list", "receipts"},
        {"--import-csv", in, out, "--export-csv"},
    };
    for (const QStringList& args : wrong) {
        const Outcome run = Vrk(args);
        EXPECT_EQ(run.Exit, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.Err.contains(QStringLiteral("--import-csv"))) << args.join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(out)) << args.join(' ').toStdString();
    }
}

} // namespace
} // namespace vrk
