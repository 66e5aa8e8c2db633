// Printing the largest document's report to a PDF file, against drawing the
// same pages straight with QPainter and against the floor of Qt's PDF writer.
#include "MaxDocument.h"

#include "app/Vrku.h"
#include "docwin/VrkChild.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

#include <cstdio>
#include <unordered_map>
#include <vector>

namespace vrk::bench {
namespace {

// The largest document in a window of its own, printed to a PDF file.
class MaxReport final {
  public:
    MaxReport()
    {
        frmMain->spbNewClick();
        m_child = frmMain->ActiveChild();
        m_child->Doc = MakeMaxDocument();
        frmMain->Printer().setOutputFormat(QPrinter::PdfFormat);
        frmMain->Printer().setOutputFileName(QString::fromStdString(m_path));
        frmMain->CalcLayout();
    }
    ~MaxReport()
    {
        m_child->CloseWithoutQuestion();
        QApplication::processEvents();
        std::remove(m_path.c_str());
    }
    MaxReport(const MaxReport&) = delete;
    MaxReport& operator=(const MaxReport&) = delete;

    const TVrkObj& Doc() const { return m_child->Doc; }
    const std::string& Path() const { return m_path; }

  private:
    TfrmChild* m_child = nullptr;
    std::string m_path = TempPath("report.pdf");
};

void SetCounters(benchmark::State& state, int pages, const std::string& path)
{
    state.counters["pages"] = pages;
    state.counters["MB"] = static_cast<double>(QFileInfo(QString::fromStdString(path)).size()) / 1e6;
}

void BM_ReportToPdfMax(benchmark::State& state)
{
    MaxReport report;
    for (auto _ : state) {
        frmMain->CalcLayout();
        frmMain->PrintReport();
    }
    SetCounters(state, frmMain->Layout.PageCount, report.Path());
}
BENCHMARK(BM_ReportToPdfMax)->Unit(benchmark::kSecond)->Iterations(2);

// The texts of one entry line, both halves, in drawing order.
struct LineTexts {
    QString Cells[12];
};

// The same pages drawn with plain QPainter calls: as many text cells in the
// same rectangles and alignments, and the same rules, into the same kind of
// printer; the texts are made beforehand. drawText(painter, rect, flags, text)
// draws each text.
template <typename DrawText> void DrawRawPages(benchmark::State& state, const char* file, DrawText drawText)
{
    MaxReport report;
    const TReportLayout l = frmMain->Layout;
    const TVrkObj& doc = report.Doc();
    const int lpp = l.LinesPerPage;
    const int pages = l.PageCount;

    std::vector<LineTexts> lines(997); // a prime, so pages do not repeat in step
    for (int i = 0; i < static_cast<int>(lines.size()); ++i)
        for (int half = 0; half < 2; ++half)
            for (int c = 1; c <= 6; ++c) {
                QString text = QString::fromStdString(doc.GetCellText(half ? ekPmt : ekRcp, i + 1, c));
                if (c == 3)
                    text.prepend(' ');
                if (c >= 4)
                    text.append(' ');
                lines[i].Cells[half * 6 + c - 1] = text;
            }
    const QString headerLeft = QString::fromStdString(doc.GetHeaderLeft());
    const QString headerCentre = QString::fromStdString(doc.GetHeaderCenter());
    const QString headerRight = QString::fromStdString(doc.GetHeaderRight());
    std::vector<QString> pageNumbers(pages + 1);
    for (int page = 1; page <= pages; ++page)
        pageNumbers[page] = headerRight + ' ' + QString::number(page) + " / " + QString::number(pages);
    const QString titles[2] = {"รายรับ", "รายจ่าย"};
    const QString headings[6] = {"วว-ดด-ปป", "เลขที่", "รายการ", "จำนวนเงิน", "ภาษี", "รวมเงิน"};
    const std::array<std::string, 6> totalsText = doc.TotalsText();
    QString totals[6];
    for (int i = 0; i < 6; ++i)
        totals[i] = QString::fromStdString(totalsText[i]) + ' ';
    const QString totalLabel = QStringLiteral("รวมทั้งหมด ");

    const int* x = l.ColPrn.data();
    const int L = l.LineHeightPrn;
    auto rect = [&](int line, int a, int b) { return QRect(x[a], line * L + 4, x[b] - x[a], L); };
    const int left = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    const int centre = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;
    const int right = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;
    const int cellAlign[6] = {centre, centre, left, right, right, right};

    const ReportFont font = frmMain->CurrentReportFont();
    QFont printerFont = font.Font;
    printerFont.setPointSizeF(font.Font.pixelSize() * 72.0 / frmMain->logicalDpiY());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(TempPath(file)));
    printer.setPageLayout(frmMain->Printer().pageLayout());

    for (auto _ : state) {
        QPainter p(&printer);
        p.setFont(printerFont);
        p.setBrush(Qt::NoBrush);
        p.setBackgroundMode(Qt::TransparentMode);
        const QPen textPen(font.Color);
        const QPen rule1(QBrush(Qt::black), 1);
        const QPen rule2(QBrush(Qt::black), 2);
        for (int page = 1; page <= pages; ++page) {
            const bool last = page == pages;
            p.setPen(textPen);
            drawText(p, rect(1, 0, 12), left, headerLeft);
            drawText(p, rect(1, 0, 12), centre, headerCentre);
            drawText(p, rect(1, 0, 12), right, pageNumbers[page]);
            drawText(p, rect(2, 0, 6), centre, titles[0]);
            drawText(p, rect(2, 6, 12), centre, titles[1]);
            for (int half : {0, 6})
                for (int c = 0; c < 6; ++c)
                    drawText(p, rect(3, half + c, half + c + 1), centre, headings[c]);
            if (last) {
                drawText(p, rect(lpp + 4, 2, 3), right, totalLabel);
                drawText(p, rect(lpp + 4, 8, 9), right, totalLabel);
            }
            for (int half : {0, 6}) {
                const int count = half ? doc.CountPmt() : doc.CountRcp();
                for (int i = 1; i <= lpp && (page - 1) * lpp + i <= count; ++i) {
                    const LineTexts& t = lines[((page - 1) * lpp + i) % lines.size()];
                    for (int c = 0; c < 6; ++c)
                        drawText(p, rect(i + 3, half + c, half + c + 1), cellAlign[c], t.Cells[half + c]);
                }
            }
            if (last) {
                const int start[6] = {3, 4, 5, 9, 10, 11};
                for (int i = 0; i < 6; ++i)
                    drawText(p, rect(lpp + 4, start[i], start[i] + 1), right, totals[i]);
            }
            auto y = [L](int line) { return line * L; };
            p.setPen(rule1);
            for (int line : {2, 3, 4, lpp + 4})
                p.drawLine(x[0], y(line), x[12], y(line));
            p.drawLine(x[3], y(lpp + 5), x[6], y(lpp + 5));
            p.drawLine(x[9], y(lpp + 5), x[12], y(lpp + 5));
            p.drawLine(x[0], y(2), x[0], y(lpp + 4));
            for (int i : {1, 2, 7, 8})
                p.drawLine(x[i], y(3), x[i], y(lpp + 4));
            for (int i : {3, 4, 5, 9, 10, 11})
                p.drawLine(x[i], y(3), x[i], y(lpp + 5));
            p.setPen(rule2);
            p.drawLine(x[6], y(2), x[6], y(lpp + 5));
            p.setPen(rule1);
            p.drawLine(x[12], y(2), x[12], y(lpp + 5));
            if (!last)
                printer.newPage();
        }
        p.end();
    }
    SetCounters(state, pages, TempPath(file));
    std::remove(TempPath(file).c_str());
}

void BM_RawPdfPages(benchmark::State& state)
{
    DrawRawPages(state, "raw.pdf", [](QPainter& p, const QRect& r, int flags, const QString& text) {
        p.drawText(r, flags, text);
    });
}
BENCHMARK(BM_RawPdfPages)->Unit(benchmark::kSecond)->Iterations(2);

// A text shaped once: its glyph runs placed in a line whose top is at y = 0,
// its advance and the line's height.
struct ShapedText {
    QList<QGlyphRun> Runs;
    double Width = 0;
    double Height = 0;
};

// The floor for the same pages through Qt's PDF writer: every distinct text
// is shaped on its first use and then drawn as its glyph runs, placed by
// plain arithmetic, nothing fitted or measured again.
void BM_PdfFloorPages(benchmark::State& state)
{
    std::unordered_map<QString, ShapedText> shaped;
    DrawRawPages(state, "floor.pdf", [&](QPainter& p, const QRect& r, int flags, const QString& text) {
        auto [it, added] = shaped.try_emplace(text);
        ShapedText& s = it->second;
        if (added) {
            QTextLayout layout(text, p.font());
            QTextOption option;
            option.setWrapMode(QTextOption::NoWrap);
            option.setFlags(QTextOption::IncludeTrailingSpaces);
            layout.setTextOption(option);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLineWidth(0x01000000);
            layout.endLayout();
            s.Runs = layout.glyphRuns();
            s.Width = line.horizontalAdvance();
            s.Height = line.ascent() + line.descent();
        }
        double dx = 0;
        if (flags & Qt::AlignRight)
            dx = r.width() - s.Width;
        else if (flags & Qt::AlignHCenter)
            dx = (r.width() - s.Width) / 2;
        const QPointF origin(r.x() + dx, r.y() + (r.height() - s.Height) / 2);
        for (const QGlyphRun& run : s.Runs)
            p.drawGlyphRun(origin, run);
    });
}
BENCHMARK(BM_PdfFloorPages)->Unit(benchmark::kSecond)->Iterations(2);

} // namespace
} // namespace vrk::bench
