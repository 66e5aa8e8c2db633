// vrk --vat-summary, run as a user runs it: the real program in a child
// process, its CSV read back byte for byte and its PDF through poppler.
#include "support/ChildProgram.h"

#include "model/Book.h"
#include "model/Records.h"
#include "model/TaxFile.h"
#include "model/Vat.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace vrk {
namespace {

using testing_support::Outcome;
using testing_support::Program;

TEntryRec Entry(int day, int month, std::int64_t satang, bool included)
{
    const Currency amount = Currency::FromRaw(satang * 100);
    const Currency rate = Currency::FromUnits(7);
    const auto worked = WorkOutVat(amount, rate, included);
    return MakeEntry(day, month, 2567, "001-0001", "ขายสินค้า", amount, worked->Vat, worked->Total, rate,
                     included);
}

class VatSummaryCommandLineTest : public ::testing::Test {
  protected:
    QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    // May's output VAT 30,357.69 and input VAT 11,482.99; April only a purchase.
    QString SavedDocument()
    {
        TVrkObj doc;
        doc.SetHeaderLeft("ร้านสมใจพาณิชย์");
        doc.AddRcp(Entry(2, 5, 433681'29, false));
        doc.AddPmt(Entry(3, 5, 164042'71, false));
        doc.AddPmt(Entry(30, 4, 1070'00, true));
        const QString path = Path("shop.vx");
        doc.SaveToFile(path.toStdString());
        return path;
    }
    QTemporaryDir m_dir;
};

TEST_F(VatSummaryCommandLineTest, CsvHasOneRowPerMonthThenTheTotal)
{
    const QString out = Path("vat.csv");
    const Outcome run = Program(QStringLiteral(VRK_BINARY), {"--vat-summary", SavedDocument(), out});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(),
              "\xEF\xBB\xBF"
              "เดือน,ยอดขาย,ยอดขายไม่มีภาษี,ภาษีขาย,ภาษีที่รวมอยู่ในยอดขาย,ยอดซื้อ,ยอดซื้อไม่มีภาษี,ภาษีซื้อ,"
              "ภาษีที่รวมอยู่ในยอดซื้อ,ภาษีที่ต้องชำระ,ภาษีที่ชำระเกิน,จำนวนเงินตัวอักษร\r\n"
              "04/2567,0.00,0.00,0.00,0.00,1000.00,0.00,70.00,70.00,0.00,70.00,เจ็ดสิบบาทถ้วน\r\n"
              "05/2567,433681.29,0.00,30357.69,0.00,164042.71,0.00,11482.99,0.00,18874.70,0.00,"
              "หนึ่งหมื่นแปดพันแปดร้อยเจ็ดสิบสี่บาทเจ็ดสิบสตางค์\r\n"
              "รวม,433681.29,0.00,30357.69,0.00,165042.71,0.00,11552.99,70.00,18874.70,70.00,"
              "หนึ่งหมื่นแปดพันแปดร้อยเจ็ดสิบสี่บาทเจ็ดสิบสตางค์\r\n");
}

// The details beside the document count: May's purchase claimed in June moves
// its input VAT there.
TEST_F(VatSummaryCommandLineTest, DetailsBesideTheDocumentCount)
{
    TVrkObj doc;
    doc.AddRcp(Entry(2, 5, 433681'29, false));
    doc.AddPmt(Entry(3, 5, 164042'71, false));
    TaxDetails tax;
    tax.Fit(doc);
    tax.Lists[ekPmt][0] = TaxDetail{};
    tax.Lists[ekPmt][0]->ClaimMonth = "06/2567";
    const QString in = Path("claimed.vx");
    ASSERT_TRUE(SaveWithTaxDetails(doc, in.toStdString(), tax, false));

    const QString out = Path("claimed.csv");
    const Outcome run = Program(QStringLiteral(VRK_BINARY), {"--vat-summary", in, out});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string csv = file.readAll().toStdString();
    EXPECT_NE(csv.find("05/2567,433681.29,0.00,30357.69,0.00,0.00,0.00,0.00,0.00,30357.69,0.00,"),
              std::string::npos)
        << csv;
    EXPECT_NE(csv.find("06/2567,0.00,0.00,0.00,0.00,164042.71,0.00,11482.99,0.00,0.00,11482.99,"),
              std::string::npos)
        << csv;
}

TEST_F(VatSummaryCommandLineTest, PdfIsALandscapePageWithTheTaxToPayInWords)
{
    const QString out = Path("vat.pdf");
    const Outcome run = Program(QStringLiteral(VRK_BINARY), {"--vat-summary", SavedDocument(), out});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    const Outcome info = Program(QStringLiteral("pdfinfo"), {out});
    EXPECT_TRUE(info.Out.contains(QStringLiteral("Pages:           1"))) << info.Out.toStdString();
    EXPECT_TRUE(info.Out.contains(QStringLiteral("842 x 595 pts (A4)"))) << info.Out.toStdString();
    const QString text =
        Program(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), out, QStringLiteral("-")}).Out;
    for (const char* shown : {"ร้านสมใจพาณิชย์", "สรุปภาษีมูลค่าเพิ่ม", "05/2567", "30,357.69", "11,552.99",
                              "18,874.70", "หนึ่งหมื่นแปดพันแปดร้อยเจ็ดสิบสี่บาทเจ็ดสิบสตางค์"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;
}

TEST_F(VatSummaryCommandLineTest, ErrorsAsForThePrintedReport)
{
    const QString notDocument = Path("notes.vx");
    QFile file(notDocument);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a document");
    file.close();
    const QString shop = SavedDocument();
    struct Case {
        const char* Name;
        QStringList Args;
        int Exit;
        const char* Says;
    };
    const Case cases[] = {
        {"not a document", {"--vat-summary", notDocument, Path("a.csv")}, 1, "ไม่ใช่แฟ้มข้อมูลของ โปรแกรม VRK"},
        {"missing document", {"--vat-summary", Path("missing.vx"), Path("a.pdf")}, 1, "ไม่สามารถเปิดแฟ้ม"},
        {"csv folder missing", {"--vat-summary", shop, Path("no/such/a.csv")}, 1, "ไม่สามารถสร้างแฟ้ม"},
        {"pdf folder missing", {"--vat-summary", shop, Path("no/such/a.pdf")}, 1, "ไม่สามารถเขียนแฟ้ม"},
        {"font too large", {"--vat-summary", shop, Path("a.pdf"), "--size", "400"}, 1, "ตัวอักษรใหญ่เกินไป"},
        {"neither csv nor pdf", {"--vat-summary", shop, Path("a.txt")}, 2, "วิธีใช้"},
        {"font for a csv", {"--vat-summary", shop, Path("a.csv"), "--size", "20"}, 2, "วิธีใช้"},
        {"with another command", {"--vat-summary", "--export-csv", shop, Path("a.csv")}, 2, "วิธีใช้"},
    };
    for (const Case& c : cases) {
        const Outcome run = Program(QStringLiteral(VRK_BINARY), c.Args);
        EXPECT_EQ(run.Exit, c.Exit) << c.Name;
        EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.Says))) << c.Name << ": " << run.Err.toStdString();
    }
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "only the two documents are left";
}

} // namespace
} // namespace vrk
