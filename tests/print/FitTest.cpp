// Every text is shown whole: the default faces hold the widest ordinary texts
// in their cells on paper, in the preview and in the grids, and anything
// wider is condensed into its cell rather than cut.
#include "support/AppFixture.h"

#include "app/MainWindow.h"
#include "docwin/DocumentWindow.h"
#include "model/Records.h"
#include "platform/DrawGrid.h"
#include "platform/FontFaces.h"
#include "platform/TextFit.h"
#include "print/PainterCanvas.h"
#include "print/ReportJob.h"
#include "print/ReportPage.h"

#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace vrk {
namespace {

using testing_support::AppFixture;

Currency Baht(double value)
{
    return Currency::FromRaw(static_cast<std::int64_t>(value * 10000 + (value < 0 ? -0.5 : 0.5)));
}

// The widest texts a user meets every day: two-digit dates, full bills,
// 25-character Thai descriptions and amounts to -99,999,999.99.
std::vector<TEntryRec> WidestEntries()
{
    const char* descs[] = {
        "ค่าน้ำประปาเดือนพฤศจิกาย",  // 25 characters
        "ขายสินค้าหน้าร้านลูกค้าปร",   // 25
        "ค่าไฟฟ้าประจำเดือนธันวาคม", // 25
    };
    const double amounts[] = {-99999999.99, 88888888.88, -9999999.99};
    std::vector<TEntryRec> entries;
    for (int i = 0; i < 3; ++i) {
        const Currency a = Baht(amounts[i]);
        // VAT 0 keeps the total within the same width as the amount.
        entries.push_back(
            MakeEntry(28, 12, 2569, "888-8888", descs[i], a, Currency{}, a, Currency::FromUnits(0), false));
    }
    return entries;
}

// A canvas that measures every text with the font in use on the device,
// as the painter would draw it.
class MeasuringCanvas final : public ReportCanvas {
  public:
    MeasuringCanvas(const QFont& font, QPaintDevice* device) : m_font(font), m_device(device) {}

    struct Drawn {
        QString Text;
        QRect Cell;
        double Width; // at the font, before any condensing
    };

    void DrawText(const QRect& r, int, const QString& text) override
    {
        m_drawn.push_back({text, r, TextWidth(m_font, text, m_device)});
    }
    void DrawLine(QPoint, QPoint) override {}
    void SetPenWidth(int) override {}
    void SetTextColor(const QColor&) override {}
    QColor TextColor() const override { return Qt::black; }

    const std::vector<Drawn>& Texts() const { return m_drawn; }

  private:
    QFont m_font;
    QPaintDevice* m_device;
    std::vector<Drawn> m_drawn;
};

class FitTest : public AppFixture {
  protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setPageSize(QPageSize(QPageSize::A4));
        m_printer.setPageOrientation(QPageLayout::Landscape);
        m_printer.setOutputFileName(TempPath(QStringLiteral("fit.pdf")));
    }

    QPrinter m_printer{QPrinter::HighResolution};
};

// On A4 landscape at the default report font every text of the widest
// entries fits its cell as it is, on paper and in the preview, and a page
// holds at least 30 entry lines.
TEST_F(FitTest, DefaultReportFontHoldsTheWidestTextsOnPaperAndInThePreview)
{
    TVrkObj doc;
    for (const TEntryRec& e : WidestEntries()) {
        doc.AddRcp(e);
        doc.AddPmt(e);
    }
    const ReportJob job = PrepareReport(m_printer, doc, frmMain->CurrentReportFont(), 96);
    EXPECT_GE(job.Layout.LinesPerPage, 30);

    struct Medium {
        const char* Name;
        ReportMedium Where;
        QFont Font;
        QPaintDevice* Device;
    };
    const Medium media[] = {
        {"paper", PaperMedium(job.Layout), job.PrinterFont.Font, &m_printer},
        {"preview", PreviewMedium(job.Layout), StandInFont(frmMain->CurrentReportFont().Font), nullptr},
    };
    for (const Medium& m : media) {
        MeasuringCanvas canvas(m.Font, m.Device);
        // Drop the header's long texts: they share one line across the page.
        DrawPageEntries(canvas, m.Where, doc, job.Layout.LinesPerPage, 1);
        ASSERT_EQ(canvas.Texts().size(), 6u * 6u) << m.Name;
        for (const auto& t : canvas.Texts())
            EXPECT_LE(t.Width, t.Cell.width()) << m.Name << ": \"" << t.Text.toStdString() << "\" is "
                                               << t.Width << " wide in " << t.Cell.width();
    }
}

// The grids hold the same texts and every column title in the column widths.
TEST_F(FitTest, GridFontHoldsTheWidestTextsAndTitles)
{
    TfrmChild* child = DocumentWith(WidestEntries(), {});
    const QFont font = child->dgdRcp->font();
    struct Column {
        int Col;
        int Inset; // the money and description columns keep 3 pixels free
    };
    for (const Column c : {Column{1, 0}, Column{2, 0}, Column{3, 3}, Column{4, 3}, Column{5, 3}, Column{6, 3},
                           Column{7, 0}, Column{8, 0}}) {
        const int room = child->dgdRcp->ColWidth(c.Col) - c.Inset;
        for (int row = 1; row <= child->Doc().Book().CountRcp(); ++row) {
            const QString text = QString::fromStdString(child->Doc().Book().GetCellText(ekRcp, row, c.Col));
            EXPECT_LE(TextWidth(font, text, nullptr), room)
                << "column " << c.Col << " \"" << text.toStdString() << "\"";
        }
    }
    const char* titles[] = {"วว-ดด-ปปปป", "เลขที่", "รายการ", "จำนวนเงิน", "ภาษี", "รวมเงิน", "ภาษี (%)", "ประเภท"};
    for (int col = 1; col <= 8; ++col)
        EXPECT_LE(TextWidth(font, QString::fromUtf8(titles[col - 1]), nullptr),
                  child->dgdRcp->ColWidth(col) - 2)
            << titles[col - 1];
}

// Ink of a text drawn by DrawFittedText into an image, as columns [first, last].
std::pair<int, int> InkColumns(const QImage& image)
{
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// Texts wider than their cell, in each alignment and up to far too wide, are
// drawn inside the cell and reach across most of it: condensed, not cut.
TEST_F(FitTest, TooWideTextIsCondensedIntoItsCell)
{
    struct Case {
        const char* Name;
        const char* Text;
        int Alignment;
    };
    const Case cases[] = {
        {"total in the billions, right", "-999,999,999,999.99 ", Qt::AlignRight},
        {"long description, left", " ค่าน้ำประปาเดือนพฤศจิกายนและค่าไฟฟ้า", Qt::AlignLeft},
        {"date, centred", "28-12-2569", Qt::AlignHCenter},
        {"far too wide, right", "-922,337,203,685,477.58 -922,337,203,685,477.58", Qt::AlignRight},
    };
    const QRect cell(20, 10, 60, 24);
    for (const Case& c : cases) {
        QImage image(100, 44, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(SpecifiedPixelFont(QStringLiteral("BrowalliaUPC"), 16));
        painter.setPen(Qt::black);
        const double width = TextWidth(painter.font(), QString::fromUtf8(c.Text), &image);
        ASSERT_GT(width, cell.width()) << c.Name;
        DrawFittedText(painter, cell, c.Alignment | Qt::AlignVCenter, QString::fromUtf8(c.Text));
        painter.end();
        const auto [first, last] = InkColumns(image);
        EXPECT_GE(first, cell.left()) << c.Name;
        EXPECT_LE(last, cell.right()) << c.Name;
        EXPECT_GT(last - first, cell.width() * 3 / 4) << c.Name;
    }
}

// A bold, italic, underlined, large report font is the report's and the
// status bar's: the grids, the tabs and the menu bar keep their own.
TEST_F(FitTest, ReportFontReachesTheStatusBarAndNothingElse)
{
    TfrmChild* child = DocumentWith(WidestEntries(), {});
    const int menuHeight = frmMain->menuBar()->sizeHint().height();
    const QFont gridBefore = child->dgdRcp->font();
    QFont report(QStringLiteral("BrowalliaUPC"));
    report.setPixelSize(40);
    report.setBold(true);
    report.setItalic(true);
    report.setUnderline(true);
    frmMain->SetReportFont({report, Qt::black});

    for (const QWidget* w :
         {static_cast<QWidget*>(child->dgdRcp), static_cast<QWidget*>(child->dgdPmt),
          static_cast<QWidget*>(child->PageCtrl->tabBar()), static_cast<QWidget*>(frmMain->menuBar())}) {
        EXPECT_FALSE(w->font().bold()) << w->metaObject()->className();
        EXPECT_FALSE(w->font().italic()) << w->metaObject()->className();
        EXPECT_FALSE(w->font().underline()) << w->metaObject()->className();
    }
    EXPECT_EQ(child->dgdRcp->font(), gridBefore);
    EXPECT_EQ(frmMain->menuBar()->sizeHint().height(), menuHeight);

    for (int panel = 0; panel < 5; ++panel) {
        const auto* label = frmMain->findChild<QWidget*>(QStringLiteral("stBarPanel%1").arg(panel));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->font().bold()) << panel;
        EXPECT_TRUE(label->font().italic()) << panel;
        EXPECT_EQ(label->font().pixelSize(), StandInFont(report).pixelSize()) << panel;
        EXPECT_GE(label->height(), QFontMetrics(label->font()).height()) << panel;
    }
    // The panel texts stay whole in the larger font.
    for (int panel = 0; panel < 4; ++panel) {
        const auto* label = frmMain->findChild<QLabel*>(QStringLiteral("stBarPanel%1").arg(panel));
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << panel;
    }
}

} // namespace
} // namespace vrk
