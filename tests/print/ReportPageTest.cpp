#include "print/ReportPage.h"

#include "RecordingCanvas.h"
#include "model/Book.h"
#include "print/PainterCanvas.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace vrk {
namespace {

constexpr int kL = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kC = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr int kR = Qt::AlignRight | Qt::AlignVCenter;

const QColor kFontColour(0, 0, 128);
const QColor kRed(255, 0, 0);
const QColor kBlack(0, 0, 0);

// Boundaries of a 711-pixel printable width, shifted by an origin of 10, 20,
// with lines 30 high and texts nudged down by 4: line k's text spans
// y = 24 + 30k to 54 + 30k, its rules lie at y = 20 + 30k.
constexpr std::array<int, 13> kCols{0, 50, 90, 190, 245, 300, 355, 405, 445, 545, 600, 655, 710};
constexpr ReportMedium kMedium{10, 20, 30, kCols, 4, false};

// A text as drawn: where, how aligned, what.
struct Drawn {
    QRect rect;
    int alignment;
    QString text;
    bool operator==(const Drawn&) const = default;
};

void PrintTo(const Drawn& d, std::ostream* os)
{
    *os << "{(" << d.rect.x() << "," << d.rect.y() << " " << d.rect.width() << "x" << d.rect.height()
        << ") align " << d.alignment << " \"" << d.text.toStdString() << "\"}";
}

// Line k between Xa and Xb in kMedium.
Drawn At(int line, int a, int b, int alignment, const QString& text)
{
    return {QRect(10 + kCols[a], 24 + 30 * line, kCols[b] - kCols[a], 30), alignment, text};
}

std::vector<Drawn> Texts(const RecordingCanvas& canvas)
{
    std::vector<Drawn> out;
    for (const CanvasCall& c : canvas.Calls())
        if (c.kind == CanvasCall::Text)
            out.push_back({c.rect, c.alignment, c.text});
    return out;
}

std::vector<QColor> TextColours(const RecordingCanvas& canvas)
{
    std::vector<QColor> out;
    for (const CanvasCall& c : canvas.Calls())
        if (c.kind == CanvasCall::Text)
            out.push_back(c.colour);
    return out;
}

// Rules as (pen width, x1, y1, x2, y2), sorted: their order is free.
using Rule = std::tuple<int, int, int, int, int>;

std::vector<Rule> Rules(const RecordingCanvas& canvas)
{
    std::vector<Rule> out;
    for (const CanvasCall& c : canvas.Calls())
        if (c.kind == CanvasCall::Line)
            out.emplace_back(c.penWidth, c.a.x(), c.a.y(), c.b.x(), c.b.y());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<Drawn> operator+(std::vector<Drawn> a, const std::vector<Drawn>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Currency Money(double units)
{
    return Currency::FromRaw(std::llround(units * 10000));
}

const QString kTotalLabel = QStringLiteral("รวมทั้งหมด ");

// Page header, section titles and headings of every page, "R p / N" on the right.
std::vector<Drawn> HeaderTexts(const QString& right)
{
    std::vector<Drawn> out{
        At(1, 0, 12, kL, QStringLiteral("ร้านสมใจ")),
        At(1, 0, 12, kC, QStringLiteral("บัญชีรายรับรายจ่าย")),
        At(1, 0, 12, kR, right),
        At(2, 0, 6, kC, QStringLiteral("รายรับ")),
        At(2, 6, 12, kC, QStringLiteral("รายจ่าย")),
    };
    const QString headings[6] = {"วว-ดด-ปป", "เลขที่", "รายการ", "จำนวนเงิน", "ภาษี", "รวมเงิน"};
    for (int half : {0, 6})
        for (int c = 0; c < 6; ++c)
            out.push_back(At(3, half + c, half + c + 1, kC, headings[c]));
    return out;
}

// The six cells of entry n of a list on line `line`, from the document's texts.
std::vector<Drawn> EntryTexts(const TVrkObj& doc, TEntryKind kind, int n, int line)
{
    const int x = kind == ekRcp ? 0 : 6;
    auto cell = [&](int col) { return QString::fromStdString(doc.GetCellText(kind, n, col)); };
    return {At(line, x, x + 1, kC, cell(1)),           At(line, x + 1, x + 2, kC, cell(2)),
            At(line, x + 2, x + 3, kL, " " + cell(3)), At(line, x + 3, x + 4, kR, cell(4) + " "),
            At(line, x + 4, x + 5, kR, cell(5) + " "), At(line, x + 5, x + 6, kR, cell(6) + " ")};
}

std::vector<Drawn> Labels(int linesPerPage)
{
    return {At(linesPerPage + 4, 2, 3, kR, kTotalLabel), At(linesPerPage + 4, 8, 9, kR, kTotalLabel)};
}

// Every rule of a page of two entry lines in kMedium: lines 2, 3, 4 at y 80,
// 110, 140, the bottom of the entries (line 6) at 200, under the totals (line
// 7) at 230.
std::vector<Rule> FrameOfTwoLines()
{
    std::vector<Rule> rules{
        {1, 10, 80, 720, 80},    {1, 10, 110, 720, 110},  {1, 10, 140, 720, 140},
        {1, 10, 200, 720, 200},  {1, 200, 230, 365, 230}, {1, 555, 230, 720, 230},
        {1, 10, 80, 10, 200},                             // left border
        {1, 60, 110, 60, 200},   {1, 100, 110, 100, 200}, // date | bill | description
        {1, 415, 110, 415, 200}, {1, 455, 110, 455, 200}, {1, 200, 110, 200, 230},
        {1, 255, 110, 255, 230}, // money columns
        {1, 310, 110, 310, 230}, {1, 555, 110, 555, 230}, {1, 610, 110, 610, 230},
        {1, 665, 110, 665, 230}, {2, 365, 80, 365, 230}, // middle divider
        {1, 720, 80, 720, 230},                          // right border
    };
    std::sort(rules.begin(), rules.end());
    return rules;
}

// Five receipts and three payments: on two lines a page, page 2 has one
// payment and page 3 none.
class ReportPageTest : public ::testing::Test {
  protected:
    ReportPageTest()
    {
        m_doc.SetHeaderLeft("ร้านสมใจ");
        m_doc.SetHeaderCenter("บัญชีรายรับรายจ่าย");
        m_doc.SetHeaderRight("มกราคม 2543");
        m_doc.SetPrintPageNo(true);
        m_doc.AddRcp(
            MakeEntry(5, 1, 2543, "001", "ขายข้าว", Money(100), Money(7), Money(107), Money(7), false));
        m_doc.AddRcp(
            MakeEntry(6, 1, 2543, "002", "ขายน้ำ", Money(1070), Money(0), Money(1070), Money(7), true));
        for (int day = 7; day <= 9; ++day)
            m_doc.AddRcp(MakeEntry(day, 1, 2543, "00" + std::to_string(day - 4), "ขายไข่", Money(10),
                                   Money(0.7), Money(10.7), Money(7), false));
        for (int day = 1; day <= 3; ++day)
            m_doc.AddPmt(MakeEntry(day, 12, 2542, "P-" + std::to_string(day), "ค่าไฟ", Money(200), Money(14),
                                   Money(214), Money(7), false));
    }

    TVrkObj m_doc;
};

TEST_F(ReportPageTest, HeaderTitlesAndHeadings)
{
    RecordingCanvas canvas(kFontColour);
    DrawPageHeader(canvas, kMedium, m_doc, 2, 2, 3);
    const QString right = QStringLiteral("มกราคม 2543 2 / 3");
    EXPECT_EQ(Texts(canvas), (std::vector<Drawn>{
                                 At(1, 0, 12, kL, QStringLiteral("ร้านสมใจ")),
                                 At(1, 0, 12, kC, QStringLiteral("บัญชีรายรับรายจ่าย")),
                                 At(1, 0, 12, kR, right),
                                 At(2, 0, 6, kC, QStringLiteral("รายรับ")),
                                 At(2, 6, 12, kC, QStringLiteral("รายจ่าย")),
                                 At(3, 0, 1, kC, QStringLiteral("วว-ดด-ปป")),
                                 At(3, 1, 2, kC, QStringLiteral("เลขที่")),
                                 At(3, 2, 3, kC, QStringLiteral("รายการ")),
                                 At(3, 3, 4, kC, QStringLiteral("จำนวนเงิน")),
                                 At(3, 4, 5, kC, QStringLiteral("ภาษี")),
                                 At(3, 5, 6, kC, QStringLiteral("รวมเงิน")),
                                 At(3, 6, 7, kC, QStringLiteral("วว-ดด-ปป")),
                                 At(3, 7, 8, kC, QStringLiteral("เลขที่")),
                                 At(3, 8, 9, kC, QStringLiteral("รายการ")),
                                 At(3, 9, 10, kC, QStringLiteral("จำนวนเงิน")),
                                 At(3, 10, 11, kC, QStringLiteral("ภาษี")),
                                 At(3, 11, 12, kC, QStringLiteral("รวมเงิน")),
                             }));
}

struct PageNumberCase {
    const char* name;
    bool printPageNo;
    const char* right;
    int page;
    int pageCount;
    const char* shown;
};

class PageNumberTest : public ::testing::TestWithParam<PageNumberCase> {};

TEST_P(PageNumberTest, RightHeaderText)
{
    const PageNumberCase& c = GetParam();
    TVrkObj doc;
    doc.SetHeaderRight(c.right);
    doc.SetPrintPageNo(c.printPageNo);
    RecordingCanvas canvas(kFontColour);
    DrawPageHeader(canvas, kMedium, doc, 2, c.page, c.pageCount);
    EXPECT_EQ(Texts(canvas).at(2), At(1, 0, 12, kR, QString::fromUtf8(c.shown)));
}

INSTANTIATE_TEST_SUITE_P(Header, PageNumberTest,
                         ::testing::Values(PageNumberCase{"Numbered", true, "หน้า", 12, 345, "หน้า 12 / 345"},
                                           PageNumberCase{"NotNumbered", false, "หน้า", 12, 345, "หน้า"},
                                           PageNumberCase{"EmptyReport", true, "หน้า", 0, 0, "หน้า 0 / 0"},
                                           PageNumberCase{"EmptyRightText", true, "", 1, 1, " 1 / 1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportPageTest, EntryCellTexts)
{
    RecordingCanvas canvas(kFontColour);
    DrawPageEntries(canvas, kMedium, m_doc, 2, 1);
    const std::vector<Drawn> texts = Texts(canvas);
    ASSERT_EQ(texts.size(), 24u);
    // Receipt 1 on line 4: date and bill centred, description after a space,
    // money before a space and flush right.
    EXPECT_EQ(std::vector<Drawn>(texts.begin(), texts.begin() + 6),
              (std::vector<Drawn>{
                  At(4, 0, 1, kC, QStringLiteral(" 5- 1-2543")), At(4, 1, 2, kC, QStringLiteral("001")),
                  At(4, 2, 3, kL, QStringLiteral(" ขายข้าว")), At(4, 3, 4, kR, QStringLiteral("100.00 ")),
                  At(4, 4, 5, kR, QStringLiteral("7.00 ")), At(4, 5, 6, kR, QStringLiteral("107.00 "))}));
    // Receipt 2 includes its VAT: an empty VAT cell is still drawn.
    EXPECT_EQ(texts[10], At(5, 4, 5, kR, QStringLiteral(" ")));
    EXPECT_EQ(texts[9], At(5, 3, 4, kR, QStringLiteral("1,070.00 ")));
    // Payment 2 on line 5 of the right half.
    EXPECT_EQ(
        std::vector<Drawn>(texts.begin() + 18, texts.end()),
        (std::vector<Drawn>{
            At(5, 6, 7, kC, QStringLiteral(" 2-12-2542")), At(5, 7, 8, kC, QStringLiteral("P-2")),
            At(5, 8, 9, kL, QStringLiteral(" ค่าไฟ")), At(5, 9, 10, kR, QStringLiteral("200.00 ")),
            At(5, 10, 11, kR, QStringLiteral("14.00 ")), At(5, 11, 12, kR, QStringLiteral("214.00 "))}));
}

TEST_F(ReportPageTest, TotalsLine)
{
    RecordingCanvas canvas(kFontColour);
    DrawPageTotals(canvas, kMedium, m_doc, 2);
    EXPECT_EQ(Texts(canvas), (std::vector<Drawn>{At(6, 3, 4, kR, QStringLiteral("1,200.00 ")),
                                                 At(6, 4, 5, kR, QStringLiteral("9.10 ")),
                                                 At(6, 5, 6, kR, QStringLiteral("1,209.10 ")),
                                                 At(6, 9, 10, kR, QStringLiteral("600.00 ")),
                                                 At(6, 10, 11, kR, QStringLiteral("42.00 ")),
                                                 At(6, 11, 12, kR, QStringLiteral("642.00 "))}));
}

TEST_F(ReportPageTest, FrameRulesAndPens)
{
    RecordingCanvas canvas(kFontColour);
    DrawPageFrame(canvas, kMedium, 2);
    EXPECT_EQ(Rules(canvas), FrameOfTwoLines());
    EXPECT_EQ(canvas.Calls().back().penWidth, 1); // the pen is left thin
}

// Which entries each page of the five receipts and three payments shows, two
// lines a page, and that only the last page has the totals labels and amounts.
struct PageCase {
    const char* name;
    int page;
    int firstRcp, lastRcp;
    int firstPmt, lastPmt; // lastPmt < firstPmt: the payments' half is empty
};

class PaginationTest : public ReportPageTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PaginationTest, DrawsThePagesEntriesAndTotalsOnlyOnTheLast)
{
    const PageCase& c = GetParam();
    constexpr int kLines = 2;
    constexpr int kPages = 3;
    const bool last = c.page == kPages;
    std::vector<Drawn> expected = HeaderTexts(QStringLiteral("มกราคม 2543 %1 / 3").arg(c.page));
    if (last)
        expected = expected + Labels(kLines);
    for (int n = c.firstRcp; n <= c.lastRcp; ++n)
        expected = expected + EntryTexts(m_doc, ekRcp, n, n - c.firstRcp + 4);
    for (int n = c.firstPmt; n <= c.lastPmt; ++n)
        expected = expected + EntryTexts(m_doc, ekPmt, n, n - c.firstPmt + 4);
    if (last) {
        RecordingCanvas totals(kFontColour);
        DrawPageTotals(totals, kMedium, m_doc, kLines);
        expected = expected + Texts(totals);
    }

    RecordingCanvas canvas(kFontColour);
    DrawPage(canvas, kMedium, m_doc, kLines, c.page, kPages);
    EXPECT_EQ(Texts(canvas), expected);
    EXPECT_EQ(Rules(canvas), FrameOfTwoLines());
    // The rules come after every text.
    const auto& calls = canvas.Calls();
    const auto firstLine = std::find_if(calls.begin(), calls.end(),
                                        [](const CanvasCall& k) { return k.kind == CanvasCall::Line; });
    EXPECT_TRUE(
        std::none_of(firstLine, calls.end(), [](const CanvasCall& k) { return k.kind == CanvasCall::Text; }));
}

INSTANTIATE_TEST_SUITE_P(Pages, PaginationTest,
                         ::testing::Values(PageCase{"First", 1, 1, 2, 1, 2},
                                           PageCase{"PaymentsEndMidPage", 2, 3, 4, 3, 3},
                                           PageCase{"LastReceiptsOnly", 3, 5, 5, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportPageTest, SinglePageDrawsInOrder)
{
    // Five lines a page: one page holding both lists whole.
    RecordingCanvas canvas(kFontColour);
    DrawPage(canvas, kMedium, m_doc, 5, 1, 1);
    std::vector<Drawn> expected = HeaderTexts(QStringLiteral("มกราคม 2543 1 / 1")) + Labels(5);
    for (int n = 1; n <= 5; ++n)
        expected = expected + EntryTexts(m_doc, ekRcp, n, n + 3);
    for (int n = 1; n <= 3; ++n)
        expected = expected + EntryTexts(m_doc, ekPmt, n, n + 3);
    expected = expected + std::vector<Drawn>{At(9, 3, 4, kR, QStringLiteral("1,200.00 ")),
                                             At(9, 4, 5, kR, QStringLiteral("9.10 ")),
                                             At(9, 5, 6, kR, QStringLiteral("1,209.10 ")),
                                             At(9, 9, 10, kR, QStringLiteral("600.00 ")),
                                             At(9, 10, 11, kR, QStringLiteral("42.00 ")),
                                             At(9, 11, 12, kR, QStringLiteral("642.00 "))};
    EXPECT_EQ(Texts(canvas), expected);
    EXPECT_EQ(canvas.Calls().back().kind, CanvasCall::Line);
}

TEST(EmptyReportTest, OnePageWithLabelsAndRulesButNoAmounts)
{
    TVrkObj doc;
    doc.SetHeaderLeft("ร้านสมใจ");
    doc.SetHeaderCenter("บัญชีรายรับรายจ่าย");
    doc.SetHeaderRight("มกราคม 2543");
    doc.SetPrintPageNo(true);
    RecordingCanvas canvas(kFontColour);
    DrawPage(canvas, kMedium, doc, 2, 0, 0);
    EXPECT_EQ(Texts(canvas), HeaderTexts(QStringLiteral("มกราคม 2543 0 / 0")) + Labels(2));
    EXPECT_EQ(Rules(canvas), FrameOfTwoLines());
}

// Preview colours: receipt 2 is negative in all three money cells, receipt 3
// includes its VAT (empty VAT text) yet carries a negative VAT value, and the
// receipts' amount total is negative.
class ColourTest : public ::testing::Test {
  protected:
    ColourTest()
    {
        m_doc.AddRcp(MakeEntry(1, 1, 2543, "1", "ก", Money(100), Money(7), Money(107), Money(7), false));
        m_doc.AddRcp(MakeEntry(2, 1, 2543, "2", "ข", Money(-500), Money(-35), Money(-535), Money(7), false));
        m_doc.AddRcp(MakeEntry(3, 1, 2543, "3", "ค", Money(100), Money(-1), Money(100), Money(7), true));
        m_doc.AddPmt(MakeEntry(4, 1, 2543, "4", "ง", Money(50), Money(3.5), Money(53.5), Money(7), false));
    }

    TVrkObj m_doc;
};

TEST_F(ColourTest, PreviewDrawsNegativeMoneyRedThenBlack)
{
    ReportMedium preview = kMedium;
    preview.ColourNegatives = true;
    RecordingCanvas canvas(kFontColour);
    DrawPage(canvas, preview, m_doc, 3, 1, 1);

    const std::vector<QColor> colours = TextColours(canvas);
    const std::vector<Drawn> texts = Texts(canvas);
    ASSERT_EQ(colours.size(), 17u + 2 + 4 * 6 + 6);
    const size_t rcp2 = 19 + 6; // after header, labels and receipt 1
    for (size_t i = 0; i < rcp2 + 3; ++i)
        EXPECT_EQ(colours[i], kFontColour) << "text " << i;
    for (size_t i = rcp2 + 3; i < rcp2 + 6; ++i)
        EXPECT_EQ(colours[i], kRed) << "text " << i;
    const size_t rcp3Vat = rcp2 + 6 + 4;
    EXPECT_EQ(texts[rcp3Vat].text, QStringLiteral(" "));
    EXPECT_EQ(colours[rcp3Vat], kRed);
    // After the first red cell everything is black, the negative total too.
    for (size_t i = rcp2 + 6; i < colours.size(); ++i) {
        if (i != rcp3Vat) {
            EXPECT_EQ(colours[i], kBlack) << "text " << i;
        }
    }
    EXPECT_EQ(texts[texts.size() - 6].text, QStringLiteral("-300.00 "));

    std::vector<QColor> switches;
    for (const CanvasCall& c : canvas.Calls())
        if (c.kind == CanvasCall::TextColour)
            switches.push_back(c.colour);
    EXPECT_EQ(switches, (std::vector<QColor>{kRed, kBlack, kRed, kBlack, kRed, kBlack, kRed, kBlack}));
}

TEST_F(ColourTest, PaperNeverChangesColour)
{
    RecordingCanvas canvas(kFontColour);
    DrawPage(canvas, kMedium, m_doc, 3, 1, 1);
    for (const CanvasCall& c : canvas.Calls()) {
        EXPECT_NE(c.kind, CanvasCall::TextColour);
        EXPECT_EQ(c.colour, kFontColour);
    }
}

// The painter canvas on an image: texts clipped to their rectangle in the text
// colour, rules black in the pen's width whatever the text colour.
class PainterCanvasTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite()
    {
        if (QGuiApplication::instance())
            return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test_report";
        static char* argv[] = {name, nullptr};
        // Left alive to the end of the run: Qt must outlive every font and image.
        static QGuiApplication* app = new QGuiApplication(argc, argv);
        (void)app;
    }

    PainterCanvasTest() : m_image(300, 100, QImage::Format_RGB32) { m_image.fill(Qt::white); }

    // Columns x0..x1-1 of rows y0..y1-1 that hold a pixel matching pred.
    template <class Pred> std::vector<int> ColumnsWith(int x0, int x1, int y0, int y1, Pred pred) const
    {
        std::vector<int> columns;
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                if (pred(m_image.pixelColor(x, y))) {
                    columns.push_back(x);
                    break;
                }
        return columns;
    }

    QImage m_image;
};

TEST_F(PainterCanvasTest, ClipsTextAndDrawsBlackRules)
{
    {
        QPainter painter(&m_image);
        QFont font = painter.font();
        font.setPixelSize(16);
        painter.setFont(font);
        PainterCanvas canvas(painter, kFontColour);
        canvas.SetPenWidth(1);
        canvas.DrawText(QRect(10, 10, 40, 30), kL, QStringLiteral("WWWWWWWWWWWWWWWWWWWW"));
        canvas.SetTextColor(kRed);
        canvas.DrawText(QRect(100, 10, 80, 30), kR, QStringLiteral("8888"));
        canvas.DrawLine(QPoint(200, 50), QPoint(200, 90));
        canvas.SetPenWidth(2);
        canvas.DrawLine(QPoint(250, 50), QPoint(250, 90));
        canvas.DrawText(QRect(100, 60, 80, 30), kR, QStringLiteral("8888"));
        EXPECT_EQ(canvas.TextColor(), kRed);
    }
    auto inked = [](const QColor& c) { return c != QColor(Qt::white); };
    auto black = [](const QColor& c) { return c == QColor(Qt::black); };
    auto reddish = [](const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };

    // The long text is drawn but stops at its rectangle's right edge.
    EXPECT_FALSE(ColumnsWith(10, 50, 10, 40, inked).empty());
    EXPECT_EQ(ColumnsWith(50, 100, 0, 100, inked), std::vector<int>{});
    // Flush right in red, before and after the rules.
    EXPECT_FALSE(ColumnsWith(150, 180, 10, 40, reddish).empty());
    EXPECT_EQ(ColumnsWith(100, 130, 10, 40, inked), std::vector<int>{});
    EXPECT_FALSE(ColumnsWith(150, 180, 60, 90, reddish).empty());
    // Rules in black, one and two pixels wide.
    EXPECT_EQ(ColumnsWith(190, 210, 60, 80, black), std::vector<int>{200});
    EXPECT_EQ(ColumnsWith(240, 260, 60, 80, black).size(), 2u);
    EXPECT_EQ(ColumnsWith(190, 260, 60, 80, inked).size(), 3u);
}

} // namespace
} // namespace vrk
