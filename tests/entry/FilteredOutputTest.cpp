// The report, its PDF and the CSV export of a filtered document window: the
// user chooses the filtered entries or the whole document; without a filter
// nothing is asked.
#include "EntryTestSupport.h"

#include "docwin/CriteriaFields.h"
#include "docwin/FilterBar.h"
#include "docwin/ListFilter.h"
#include "print/Preview.h"
#include "print/PrintConfirmation.h"

#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

namespace vrk {
namespace {

using testing_support::EntryFixture;
using testing_support::SampleEntry;

// A tool's standard output; the test fails when it does not run.
QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed";
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PdfPageCount(const QString& pdf)
{
    static const QRegularExpression pages(R"(Pages:\s+(\d+))");
    const QRegularExpressionMatch m = pages.match(RunTool("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

class FilteredOutputTest : public EntryFixture {
  protected:
    // Receipts enough for three report pages, three of them about water
    // ("ค่าน้ำ", 1,000 baht each), and two payments, one about water.
    TfrmChild* Month()
    {
        NewDocument();
        frmMain->CalcLayout();
        const int lines = frmMain->Layout.LinesPerPage;
        EXPECT_GT(lines, 0);
        std::vector<TEntryRec> receipts;
        for (int i = 1; i <= 2 * lines + 1; ++i)
            receipts.push_back(i == 2 || i == lines + 3 || i == 2 * lines
                                   ? SampleEntry(i % 28 + 1, "ค่าน้ำ", 1000)
                                   : SampleEntry(i % 28 + 1, "ขายข้าว", 7));
        frmMain->ActiveChild()->CloseWithoutQuestion();
        TfrmChild* child =
            DocumentWith(receipts, {SampleEntry(1, "ค่าน้ำประปา", 40), SampleEntry(2, "ค่าไฟ", 60)});
        m_water = {2, static_cast<std::uint16_t>(lines + 3), static_cast<std::uint16_t>(2 * lines)};
        EXPECT_TRUE(ActivateMainWindow());
        return child;
    }
    static void FilterBy(TfrmChild* child, const QString& text)
    {
        ASSERT_TRUE(ActivateMainWindow());
        child->filterBar->Open();
        TypeInto(child->filterBar->Fields->edtText, text);
        ASSERT_TRUE(child->Filter->IsOn());
    }
    // The questions the commands asked.
    int Questions() const { return m_ui.Count(FakeUi::CallKind::MessageBox); }

    // Prints through the Print command into a PDF file, the confirmation
    // accepted; the number of its pages.
    int PrintedPages()
    {
        const QString pdf = TempPath(QString("report%1.pdf").arg(++m_prints));
        frmMain->Printer().setOutputFormat(QPrinter::PdfFormat);
        frmMain->Printer().setOutputFileName(pdf);
        ModalDriver driver([](QWidget* dialog) { ClickButton(dialog, QStringLiteral("ตกลง")); });
        frmMain->spbPrintClick();
        if (!driver.Ran() || !QFile::exists(pdf))
            return 0;
        m_lastPdf = pdf;
        return PdfPageCount(pdf);
    }

    // The rows of the CSV export (header row left out), each as its fields.
    std::vector<QStringList> ExportedRows(const QString& name)
    {
        const QString path = TempPath(name);
        m_ui.QueueCsvName(path);
        frmMain->MenuAction("ExportCsv1")->trigger();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
        std::vector<QStringList> rows;
        for (qsizetype i = 1; i < lines.size(); ++i)
            rows.push_back(lines[i].split(u','));
        return rows;
    }

    std::vector<std::uint16_t> m_water;
    QString m_lastPdf;
    int m_prints = 0;
};

TEST_F(FilteredOutputTest, CsvHoldsOnlyTheFilteredRowsWhenChosen)
{
    TfrmChild* child = Month();
    // Without a filter: no question, every entry.
    const std::size_t all = child->Doc().Book().CountRcp() + 2u;
    EXPECT_EQ(ExportedRows("all.csv").size(), all);
    EXPECT_EQ(Questions(), 0);

    FilterBy(child, "ค่าน้ำ");
    m_ui.QueueAnswer(MsgAnswer::Yes);
    const std::vector<QStringList> rows = ExportedRows("filtered.csv");
    EXPECT_EQ(Questions(), 1);
    ASSERT_EQ(rows.size(), 4u);
    // Each row keeps its entry's own position in its list, in list order.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i][0], "รายรับ");
        EXPECT_EQ(rows[i][1], QString::number(m_water[i]));
        EXPECT_EQ(rows[i][4], "ค่าน้ำ");
    }
    EXPECT_EQ(rows[3][0], "รายจ่าย");
    EXPECT_EQ(rows[3][1], "1");
    EXPECT_EQ(rows[3][4], "ค่าน้ำประปา");

    // "No" exports the whole document; Cancel nothing, not even the file dialog.
    m_ui.QueueAnswer(MsgAnswer::No);
    EXPECT_EQ(ExportedRows("whole.csv").size(), all);
    m_ui.ClearCalls();
    m_ui.QueueAnswer(MsgAnswer::Cancel);
    frmMain->MenuAction("ExportCsv1")->trigger();
    EXPECT_EQ(m_ui.Count(FakeUi::CallKind::MessageBox), 1);
    EXPECT_EQ(m_ui.Count(FakeUi::CallKind::CsvDialog), 0);
    EXPECT_TRUE(m_ui.AllAnswersUsed());
}

TEST_F(FilteredOutputTest, ReportAndPreviewFollowTheChoice)
{
    TfrmChild* child = Month();
    EXPECT_EQ(PrintedPages(), 3);
    EXPECT_EQ(Questions(), 0);

    // Only the filtered entries: one page, with their lines and their totals.
    FilterBy(child, "ค่าน้ำ");
    m_ui.QueueAnswer(MsgAnswer::Yes);
    EXPECT_EQ(PrintedPages(), 1);
    EXPECT_EQ(Questions(), 1);
    const QString text = RunTool("pdftotext", {"-raw", "-enc", "UTF-8", m_lastPdf, "-"});
    EXPECT_EQ(text.count("ค่าน้ำประปา"), 1);
    EXPECT_EQ(text.count("ค่าน้ำ"), 4) << text.toStdString();
    EXPECT_FALSE(text.contains("ขายข้าว"));
    EXPECT_FALSE(text.contains("ค่าไฟ"));
    EXPECT_TRUE(text.contains("3,000.00")) << "the receipts' amount total";
    EXPECT_TRUE(text.contains("3,210.00")) << "their total with VAT";
    // The document itself is untouched.
    EXPECT_EQ(child->Doc().Book().CountRcp(), 2 * frmMain->Layout.LinesPerPage + 1);

    // The whole document, though filtered.
    m_ui.QueueAnswer(MsgAnswer::No);
    EXPECT_EQ(PrintedPages(), 3);

    // The preview takes the same choice, its print button included.
    m_ui.QueueAnswer(MsgAnswer::Yes);
    int previewPages = 0;
    ModalDriver driver([&previewPages](QWidget* w) {
        if (auto* preview = qobject_cast<TfrmPreview*>(w))
            previewPages = preview->PageTotal;
        w->close();
    });
    frmMain->spbPreviewClick();
    EXPECT_TRUE(driver.Ran());
    EXPECT_EQ(previewPages, 1);

    // Cancel runs nothing.
    m_ui.QueueAnswer(MsgAnswer::Cancel);
    ModalDriver none([](QWidget* w) { w->close(); }, 500);
    frmMain->spbPrintClick();
    EXPECT_FALSE(none.Ran());
    EXPECT_TRUE(m_ui.AllAnswersUsed());
}

} // namespace
} // namespace vrk
