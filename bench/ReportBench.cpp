// Printing the largest document's report to a PDF file, against drawing the
// same pages straight with QPainter.
#include "MaxDocument.h"

#include "app/Vrku.h"
#include "docwin/VrkChild.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

#include <cstdio>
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
// printer; the texts are made beforehand.
void BM_RawPdfPages(benchmark::State& state)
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
    const QString titles[2] = {"รายรับ", "รายจ่าย"};
    const QString headings[6] = {"วว-ดด-ปป", "เลขที่", "รายการ", "จำนวนเงิน", "ภาษี", "รวมเงิน"};
    const std::array<std::string, 6> totalsText = doc.TotalsText();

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
    printer.setOutputFileName(QString::fromStdString(TempPath("raw.pdf")));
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
            p.drawText(rect(1, 0, 12), left, headerLeft);
            p.drawText(rect(1, 0, 12), centre, headerCentre);
            p.drawText(rect(1, 0, 12), right,
                       headerRight + ' ' + QString::number(page) + " / " + QString::number(pages));
            p.drawText(rect(2, 0, 6), centre, titles[0]);
            p.drawText(rect(2, 6, 12), centre, titles[1]);
            for (int half : {0, 6})
                for (int c = 0; c < 6; ++c)
                    p.drawText(rect(3, half + c, half + c + 1), centre, headings[c]);
            if (last) {
                p.drawText(rect(lpp + 4, 2, 3), right, QStringLiteral("รวมทั้งหมด "));
                p.drawText(rect(lpp + 4, 8, 9), right, QStringLiteral("รวมทั้งหมด "));
            }
            for (int half : {0, 6}) {
                const int count = half ? doc.CountPmt() : doc.CountRcp();
                for (int i = 1; i <= lpp && (page - 1) * lpp + i <= count; ++i) {
                    const LineTexts& t = lines[((page - 1) * lpp + i) % lines.size()];
                    for (int c = 0; c < 6; ++c)
                        p.drawText(rect(i + 3, half + c, half + c + 1), cellAlign[c], t.Cells[half + c]);
                }
            }
            if (last) {
                const int start[6] = {3, 4, 5, 9, 10, 11};
                for (int i = 0; i < 6; ++i)
                    p.drawText(rect(lpp + 4, start[i], start[i] + 1), right,
                               QString::fromStdString(totalsText[i]) + ' ');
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
    SetCounters(state, pages, TempPath("raw.pdf"));
    std::remove(TempPath("raw.pdf").c_str());
}
BENCHMARK(BM_RawPdfPages)->Unit(benchmark::kSecond)->Iterations(2);

} // namespace
} // namespace vrk::bench
