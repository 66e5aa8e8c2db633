// The CSV import from the File menu, driven through its dialog's real widgets:
// the guessed mapping, the preview following every choice, the ticks, the
// import as one undo step, the mapping remembered for the next file of the
// same layout, and a list that cannot take every row.
#include "EntryTestSupport.h"

#include "entry/CsvImportDialog.h"
#include "entry/CsvPreviewModel.h"
#include "model/CsvImport.h"
#include "platform/StatusMessage.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>

namespace vrk {
namespace {

using testing_support::EntryFixture;
using testing_support::SampleEntry;

// A point-of-sale style export: Thai headers, semicolons, a byte-order mark,
// a two-digit Buddhist year, thousands separators, parentheses for a negative,
// a trailing "บาท", a column the program has no use for, a customer (a tax
// detail) on one row, and rows that
// cannot be taken (an impossible date, a description too long) or that
// repeat an entry already in the book (date, bill and amount of SampleEntry 1).
const char kMessy[] = "\xEF\xBB\xBF"
                      "วันที่;เลขที่บิล;รายการ;ยอดเงิน;หมายเหตุ;ลูกค้า\r\n"
                      "01/03/2543;123-4567;ขายซ้ำ;100.00;ก;\r\n"
                      "2/3/43;B-2;ขายสินค้า;\"1,250.50\";ข;ร้าน ก ไก่\r\n"
                      "3/3/2543;B-3;คืนสินค้า;(50.00);ค;\r\n"
                      "31/02/2543;B-4;วันผิด;10;ง;\r\n"
                      "4/3/2543;B-5;รายการนี้ยาวเกินกว่ายี่สิบห้าตัวอักษรแน่นอน;20;จ;\r\n"
                      "5/3/2543;B-6;ค่าส่ง;30 บาท;ฉ;\r\n";

class CsvImportWindowTest : public EntryFixture {
  protected:
    void SetUp() override
    {
        // The remembered mappings go into a configuration folder of the test's own.
        ASSERT_TRUE(m_config.isValid());
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        EntryFixture::SetUp();
        ASSERT_TRUE(ActivateMainWindow());
    }
    void TearDown() override
    {
        EntryFixture::TearDown();
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

    QString WriteFile(const char* name, const char* bytes) const
    {
        const QString path = TempPath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Chooses File › นำเข้า CSV… on the file and runs act on the dialog.
    bool InImportDialog(const QString& path, const std::function<void(CsvImportDialog&)>& act)
    {
        m_ui.QueueCsvOpenName(path);
        return InModal<CsvImportDialog>([] { frmMain->MenuAction("ImportCsv1")->trigger(); }, act, 20000);
    }

    static QComboBox* MapCombo(QWidget& dialog, int column)
    {
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("mapColumn%1").arg(column));
        EXPECT_NE(combo, nullptr) << column;
        return combo;
    }
    static CsvColumn Mapped(QWidget& dialog, int column)
    {
        return static_cast<CsvColumn>(MapCombo(dialog, column)->currentData().toInt());
    }
    // Chooses what a column is, as a user does in its combo.
    static void MapAs(QWidget& dialog, int column, CsvColumn as)
    {
        QComboBox* combo = MapCombo(dialog, column);
        combo->setFocus(Qt::TabFocusReason);
        combo->setCurrentIndex(combo->findData(int(as)));
    }
    static QTableView* Grid(QWidget& dialog) { return dialog.findChild<QTableView*>("previewGrid"); }
    static QString Cell(QWidget& dialog, int row, int column)
    {
        const QAbstractItemModel* model = Grid(dialog)->model();
        return model->data(model->index(row, column)).toString();
    }
    // The row's tick: Qt::Checked, Qt::Unchecked, or -1 for a row that has none.
    static int Tick(QWidget& dialog, int row)
    {
        const QAbstractItemModel* model = Grid(dialog)->model();
        const QVariant state = model->data(model->index(row, 0), Qt::CheckStateRole);
        return state.isValid() ? state.toInt() : -1;
    }
    // Space on the row's tick, as the keyboard toggles it.
    static void Toggle(QWidget& dialog, int row)
    {
        QTableView* grid = Grid(dialog);
        grid->setFocus(Qt::TabFocusReason);
        grid->setCurrentIndex(grid->model()->index(row, 0));
        QTest::keyClick(grid, Qt::Key_Space);
    }
    static QString Summary(QWidget& dialog) { return dialog.findChild<QLabel*>("summaryLabel")->text(); }

    static std::string Descs(const TVrkObj& book, TEntryKind kind)
    {
        std::string out;
        for (int n = 1; n <= book.Count(kind); ++n) {
            if (n > 1)
                out += ',';
            out += book.GetDesc(kind, n);
        }
        return out;
    }

    QTemporaryDir m_config;
    QByteArray m_oldConfig;
};

TEST_F(CsvImportWindowTest, PreviewFollowsTheChoicesAndTheImportIsOneUndoStep)
{
    EXPECT_FALSE(frmMain->MenuAction("ImportCsv1")->isEnabled()); // no document
    TfrmChild* child = DocumentWith({SampleEntry(1, "มีอยู่แล้ว")}, {});
    EXPECT_TRUE(frmMain->MenuAction("ImportCsv1")->isEnabled());
    const QString path = WriteFile("pos.csv", kMessy);
    using P = CsvPreviewModel; // the preview's columns

    ASSERT_TRUE(InImportDialog(path, [&](CsvImportDialog& dialog) {
        const CsvColumn guessed[] = {CsvColumn::Date,   CsvColumn::Bill,   CsvColumn::Desc,
                                     CsvColumn::Amount, CsvColumn::Ignore, CsvColumn::Party};
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(Mapped(dialog, c), guessed[c]) << c;
        EXPECT_EQ(dialog.findChild<QLabel*>("mapTitle1")->text(), "เลขที่บิล");
        EXPECT_EQ(dialog.findChild<QComboBox*>("separatorBox")->currentData().toInt(), int(';'));

        // The rows as they will be stored.
        ASSERT_EQ(Grid(dialog)->model()->rowCount(), 6);
        struct Row {
            int Tick;
            const char* Date;
            const char* Desc;
            const char* Amount;
            bool Noted;
        };
        const Row rows[] = {
            {Qt::Unchecked, "01/03/2543", "ขายซ้ำ", "100.00", true}, // the duplicate
            {Qt::Checked, "02/03/2543", "ขายสินค้า", "1,250.50", false},
            {Qt::Checked, "03/03/2543", "คืนสินค้า", "-50.00", false},
            {-1, "31/02/2543", "วันผิด", "10", true}, // no such date; shown as the file has it
            {-1, "4/3/2543", "รายการนี้ยาวเกินกว่ายี่สิบห้าตัวอักษรแน่นอน", "20", true}, // too long
            {Qt::Checked, "05/03/2543", "ค่าส่ง", "30.00", false},
        };
        for (int r = 0; r < 6; ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(Tick(dialog, r), rows[r].Tick);
            EXPECT_EQ(Cell(dialog, r, P::Date), rows[r].Date);
            EXPECT_EQ(Cell(dialog, r, P::Desc), rows[r].Desc);
            EXPECT_EQ(Cell(dialog, r, P::Amount), rows[r].Amount);
            EXPECT_EQ(!Cell(dialog, r, P::Note).isEmpty(), rows[r].Noted);
            EXPECT_EQ(Cell(dialog, r, P::List), "รายรับ");
        }
        EXPECT_TRUE(Summary(dialog).contains("จะนำเข้า 3 รายการ")) << Summary(dialog).toStdString();
        EXPECT_TRUE(Summary(dialog).contains("ไม่รับ 2 รายการ"));
        EXPECT_TRUE(Summary(dialog).contains("ซ้ำ 1 รายการ"));

        // Consent to cut: the long description is taken, cut and marked.
        dialog.findChild<QCheckBox*>("cutBox")->click();
        EXPECT_EQ(Tick(dialog, 4), Qt::Checked);
        EXPECT_EQ(Cell(dialog, 4, P::Desc), "รายการนี้ยาวเกินกว่ายี่สิ");
        EXPECT_FALSE(Cell(dialog, 4, P::Note).isEmpty());
        dialog.findChild<QCheckBox*>("cutBox")->click();
        EXPECT_EQ(Tick(dialog, 4), -1);

        // The notes column as the description: every row follows.
        MapAs(dialog, 2, CsvColumn::Ignore);
        MapAs(dialog, 4, CsvColumn::Desc);
        EXPECT_EQ(Cell(dialog, 1, P::Desc), "ข");
        EXPECT_EQ(Cell(dialog, 4, P::Desc), "จ");
        EXPECT_EQ(Tick(dialog, 4), Qt::Checked);

        // The duplicate taken after all, the negative left out; payments.
        Toggle(dialog, 0);
        Toggle(dialog, 2);
        EXPECT_EQ(Tick(dialog, 0), Qt::Checked);
        EXPECT_EQ(Tick(dialog, 2), Qt::Unchecked);
        EXPECT_TRUE(Summary(dialog).contains("จะนำเข้า 4 รายการ")) << Summary(dialog).toStdString();
        QComboBox* list = dialog.findChild<QComboBox*>("listBox");
        list->setCurrentIndex(list->findText("รายจ่าย"));
        EXPECT_EQ(Cell(dialog, 0, P::List), "รายจ่าย");
        EXPECT_EQ(Tick(dialog, 0), Qt::Checked); // no longer a duplicate, still ticked
        EXPECT_EQ(Tick(dialog, 2), Qt::Unchecked);
        ClickButton(&dialog, "นำเข้า");
    }));

    const Document& doc = child->Doc();
    EXPECT_EQ(Descs(doc.Book(), ekRcp), "มีอยู่แล้ว");
    EXPECT_EQ(Descs(doc.Book(), ekPmt), "ก,ข,จ,ฉ");
    ASSERT_NE(doc.Tax().At(ekPmt, 2), nullptr); // the customer came with its entry
    EXPECT_EQ(doc.Tax().At(ekPmt, 2)->Party.Name, "ร้าน ก ไก่");
    EXPECT_EQ(doc.Tax().At(ekPmt, 1), nullptr);
    EXPECT_EQ(doc.Book().GetAmount(ekPmt, 2), Currency::FromRaw(12505000));
    EXPECT_EQ(doc.Book().GetYear(ekPmt, 2), 2543);
    EXPECT_TRUE(StatusMessageText(frmMain).contains("นำเข้า 4 รายการ"))
        << StatusMessageText(frmMain).toStdString();
    EXPECT_EQ(child->Current(ekPmt), EntryPosition(1));
    EXPECT_TRUE(doc.Modified());

    // One undo takes the whole import back, one redo brings it again.
    const std::string imported = doc.Book().FileBytes();
    frmMain->MenuAction("Undo1")->trigger();
    EXPECT_EQ(doc.Book().CountPmt(), 0);
    EXPECT_EQ(Descs(doc.Book(), ekRcp), "มีอยู่แล้ว");
    EXPECT_TRUE(doc.Tax().Empty());
    EXPECT_FALSE(doc.Modified());
    frmMain->MenuAction("Redo1")->trigger();
    EXPECT_EQ(doc.Book().FileBytes(), imported);
    ASSERT_NE(doc.Tax().At(ekPmt, 2), nullptr);

    // The next file of this layout is read with the mapping chosen.
    ASSERT_TRUE(InImportDialog(WriteFile("next.csv", kMessy), [&](CsvImportDialog& dialog) {
        EXPECT_EQ(Mapped(dialog, 2), CsvColumn::Ignore);
        EXPECT_EQ(Mapped(dialog, 4), CsvColumn::Desc);
        // Read with commas, the file is one column: nothing can be taken.
        QComboBox* separator = dialog.findChild<QComboBox*>("separatorBox");
        separator->setCurrentIndex(separator->findData(int(',')));
        EXPECT_EQ(dialog.findChild<QComboBox*>("mapColumn1"), nullptr);
        EXPECT_FALSE(FindButton(&dialog, "นำเข้า")->isEnabled());
        ClickButton(&dialog, "ยกเลิก");
    }));
    EXPECT_EQ(doc.Book().FileBytes(), imported);
    EXPECT_EQ(doc.UndoStack()->count(), 1);
}

// A list that cannot take every row: the rows beyond its room show why they
// are refused; a duplicate ticked on top of the rows that fit brings a
// question, and either nothing is taken (the dialog stays for another
// choice) or, with consent, the first rows that fit.
TEST_F(CsvImportWindowTest, FullListTakesNothingOrWithConsentWhatFits)
{
    TfrmChild* child = DocumentWith({}, {});
    Rewrite(child, [](TVrkObj& book) {
        for (std::size_t n = 0; n + 2 < kMaxEntries; ++n)
            book.AddRcp(SampleEntry(9, "เต็ม"));
    });
    const QString path = WriteFile("four.csv", "date,bill,description,amount\n"
                                               "9/3/2543,123-4567,dup,100\n"
                                               "1/3/2543,A1,one,10\n"
                                               "2/3/2543,A2,two,20\n"
                                               "3/3/2543,A3,three,30\n");
    m_ui.QueueAnswer(MsgAnswer::No);
    m_ui.QueueAnswer(MsgAnswer::Yes);
    bool stayed = false;
    ASSERT_TRUE(InImportDialog(path, [&](CsvImportDialog& dialog) {
        EXPECT_EQ(Tick(dialog, 0), Qt::Unchecked);
        EXPECT_EQ(Tick(dialog, 1), Qt::Checked);
        EXPECT_EQ(Tick(dialog, 2), Qt::Checked);
        EXPECT_EQ(Tick(dialog, 3), -1);
        EXPECT_TRUE(Cell(dialog, 3, CsvPreviewModel::Note).contains("เต็ม"));
        EXPECT_EQ(Cell(dialog, 3, CsvPreviewModel::Desc), "three"); // as the file has it
        Toggle(dialog, 0);
        ClickButton(&dialog, "นำเข้า"); // No: nothing
        stayed = dialog.isVisible();
        ClickButton(&dialog, "นำเข้า"); // Yes: what fits
    }));
    EXPECT_TRUE(stayed);
    const std::vector<QString> boxes = m_ui.MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].contains("รับได้อีกเพียง 2 รายการ")) << boxes[0].toStdString();
    const TVrkObj& book = child->Doc().Book();
    ASSERT_EQ(book.CountRcp(), kMaxEntries);
    EXPECT_EQ(book.GetDesc(ekRcp, kMaxEntries - 1), "dup");
    EXPECT_EQ(book.GetDesc(ekRcp, kMaxEntries), "one");
    child->Doc().UndoStack()->undo();
    EXPECT_EQ(book.CountRcp(), kMaxEntries - 2);
}

// A file that cannot be read is told as such, and no dialog shows.
TEST_F(CsvImportWindowTest, UnreadableFileIsToldAndChangesNothing)
{
    TfrmChild* child = DocumentWith({SampleEntry(1, "a")}, {});
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.csv"));
    m_ui.QueueCsvOpenName(TempPath("folder.csv"));
    frmMain->MenuAction("ImportCsv1")->trigger();
    const std::vector<QString> boxes = m_ui.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].contains("ไม่สามารถอ่านแฟ้ม")) << boxes[0].toStdString();
    EXPECT_EQ(child->Doc().UndoStack()->count(), 0);
    EXPECT_EQ(child->Doc().Book().CountRcp(), 1);
}

} // namespace
} // namespace vrk
