// vrk --check, run as a user runs it: the real program in a child process.
#include "support/ChildProgram.h"

#include "model/Book.h"
#include "model/Records.h"
#include "model/TaxFile.h"
#include "model/Vat.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vrk {
namespace {

using testing_support::Outcome;
using testing_support::Program;

Outcome Vrk(const QStringList& args)
{
    return Program(QStringLiteral(VRK_BINARY), args);
}

TEntryRec Sale(int day, int month, const char* bill, std::int64_t satang)
{
    const Currency amount = Currency::FromRaw(satang * 100);
    const Currency rate = Currency::FromUnits(7);
    const auto worked = WorkOutVat(amount, rate, false);
    return MakeEntry(day, month, 2567, bill, "ขายสินค้าหน้าร้าน", amount, worked->Vat, worked->Total, rate,
                     false);
}

class CheckCommandLineTest : public ::testing::Test {
  protected:
    QString Save(const TVrkObj& doc, const char* name)
    {
        const QString path = m_dir.filePath(QString::fromUtf8(name));
        TVrkObj copy = doc;
        copy.SaveToFile(path.toStdString());
        return path;
    }
    // A shop's May: its receipts numbered 0001 on, one purchase.
    static TVrkObj May()
    {
        TVrkObj doc;
        doc.SetHeaderRight("ประจำเดือน พฤษภาคม 2567");
        for (int i = 1; i <= 5; ++i)
            doc.AddRcp(Sale(i, 5, ("IV-000" + std::to_string(i)).c_str(), 1250'00 + i));
        doc.AddPmt(Sale(3, 5, "7731", 800'00));
        return doc;
    }
    QTemporaryDir m_dir;
};

TEST_F(CheckCommandLineTest, PrintsOneLineAFindingAndExitsOne)
{
    TVrkObj doc = May();
    doc.DeleteRcp(3);                       // IV-0003 missing
    doc.AddPmt(Sale(30, 4, "7731", 99'00)); // April, and the bill of payment 1
    TEntryRec wrong = Sale(6, 5, "IV-0006", 100'00);
    wrong.Vat = Currency::FromUnits(8);
    doc.AddRcp(wrong);
    const QString clean = Save(May(), "clean.vx");
    const QString faulty = Save(doc, "faulty.vx");

    const Outcome run = Vrk({"--check", clean, faulty});
    EXPECT_EQ(run.Exit, 1) << run.Err.toStdString();
    EXPECT_EQ(run.Err, QString());
    const QString f = faulty + QStringLiteral(": ");
    EXPECT_EQ(run.Out, f + QStringLiteral("รายรับ ลำดับที่ 3: เลขที่บิลขาดช่วงก่อน IV-0004: ไม่มี IV-0003\n") + f +
                           QStringLiteral("รายรับ ลำดับที่ 5: ภาษี 8.00 ไม่ตรงกับ 100.00 × 7.00% = 7.00\n") + f +
                           QStringLiteral("รายจ่าย ลำดับที่ 2: เลขที่บิล 7731 ซ้ำกับลำดับที่ 1\n") + f +
                           QStringLiteral("รายจ่าย ลำดับที่ 2: วันที่ 30-4-2567 อยู่นอกเดือนของสมุด\n"));
}

TEST_F(CheckCommandLineTest, CleanBookExitsZeroAndPrintsNothing)
{
    const Outcome run = Vrk({"--check", Save(May(), "may.vx")});
    EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Out, QString());
}

TEST_F(CheckCommandLineTest, UnreadableFileIsToldAndTheOthersStillChecked)
{
    const QString text = m_dir.filePath(QStringLiteral("notes.vx"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a book");
    file.close();
    TVrkObj doc = May();
    doc.AddRcp(Sale(7, 5, "IV-0005", 1'00));
    const Outcome run = Vrk({"--check", text, Save(doc, "may.vx")});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("notes.vx"))) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains(QStringLiteral("รายรับ ลำดับที่ 6: เลขที่บิล IV-0005 ซ้ำกับลำดับที่ 5")))
        << run.Out.toStdString();
}

TEST_F(CheckCommandLineTest, ChecksTheTaxDetailsBesideEachDocument)
{
    TVrkObj doc = May();
    const QString path = m_dir.filePath(QStringLiteral("may.vx"));
    TaxDetails tax;
    tax.Fit(doc);
    tax.Shop = ShopProfile{};
    tax.Shop->Tin = "0105550001232";
    TaxDetail seller;
    seller.Party.Name = "ร้านกระดาษไทย";
    tax.Lists[ekPmt][0] = seller; // claims input credit without its number
    ASSERT_TRUE(SaveWithTaxDetails(doc, path.toStdString(), tax, false));
    // The same document with sound details, and one without a side file, stay clean.
    tax.Lists[ekPmt][0]->Party.Tin = "0105550001232";
    TVrkObj clean = May();
    const QString cleanPath = m_dir.filePath(QStringLiteral("clean.vx"));
    ASSERT_TRUE(SaveWithTaxDetails(clean, cleanPath.toStdString(), tax, false));

    const Outcome run = Vrk({"--check", cleanPath, Save(May(), "plain.vx"), path});
    EXPECT_EQ(run.Exit, 1) << run.Err.toStdString();
    EXPECT_EQ(run.Err, QString());
    EXPECT_EQ(run.Out, path + QStringLiteral(": รายจ่าย ลำดับที่ 1: ขอเครดิตภาษีซื้อแต่ไม่มีเลขประจำตัวผู้เสียภาษีของผู้ขาย "
                                             "(ร้านกระดาษไทย)\n"));
}

TEST_F(CheckCommandLineTest, WrongCommandLinesExitTwoWithTheUsage)
{
    const QString may = Save(May(), "may.vx");
    const QList<QStringList> wrong = {
        {"--check"},
        {"--check", may, "--font", "Tahoma"},
        {"--check", "--check", may},
        {"--check", may, "--export-csv", may},
        {"--check", may, "--bogus"},
    };
    for (const QStringList& args : wrong) {
        const Outcome run = Vrk(args);
        EXPECT_EQ(run.Exit, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.Err.contains(QStringLiteral("--check"))) << args.join(' ').toStdString();
        EXPECT_EQ(run.Out, QString());
    }
}

} // namespace
} // namespace vrk
