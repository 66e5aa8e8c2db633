// Printing the largest document's report to a PDF file, against drawing the
// same pages straight with QPainter and against the floor of Qt's PDF writer.
#include "MaxDocument.h"

#include "app/MainWindow.h"
#include "docwin/DocumentWindow.h"
#include "pdf/ByteSink.h"
#include "pdf/PdfCanvas.h"
#include "pdf/PdfFile.h"
#include "platform/TextFit.h"
#include "print/ReportJob.h"
#include "print/ReportPdf.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>

#include <cstdio>
#include <stdexcept>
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
        m_child->Doc().Adopt(MakeMaxDocument());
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

    const TVrkObj& Doc() const { return m_child->Doc().Book(); }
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

// What a raw page is drawn on.
class RawSurface {
  public:
    virtual ~RawSurface() = default;
    virtual void Text(const QRect& r, int flags, const QString& text) = 0;
    virtual void Rule(int width, QPoint a, QPoint b) = 0;
    virtual void EndPage(bool last) = 0;
};

// The report's pages with their texts made beforehand: as many text cells in
// the same rectangles and alignments, and the same rules.
class RawPages {
  public:
    RawPages(const TVrkObj& doc, const TReportLayout& l)
        : m_lpp(l.LinesPerPage), m_pages(l.PageCount), m_countRcp(doc.CountRcp()), m_countPmt(doc.CountPmt()),
          m_x(l.ColPrn), m_l(l.LineHeightPrn)
    {
        for (int i = 0; i < static_cast<int>(m_lines.size()); ++i)
            for (int half = 0; half < 2; ++half)
                for (int c = 1; c <= 6; ++c) {
                    QString text = QString::fromStdString(doc.GetCellText(half ? ekPmt : ekRcp, i + 1, c));
                    if (c == 3)
                        text.prepend(' ');
                    if (c >= 4)
                        text.append(' ');
                    m_lines[i].Cells[half * 6 + c - 1] = text;
                }
        m_headerLeft = QString::fromStdString(doc.GetHeaderLeft());
        m_headerCentre = QString::fromStdString(doc.GetHeaderCenter());
        const QString headerRight = QString::fromStdString(doc.GetHeaderRight());
        m_pageNumbers.resize(m_pages + 1);
        for (int page = 1; page <= m_pages; ++page)
            m_pageNumbers[page] =
                headerRight + ' ' + QString::number(page) + " / " + QString::number(m_pages);
        const std::array<std::string, 6> totalsText = doc.TotalsText();
        for (int i = 0; i < 6; ++i)
            m_totals[i] = QString::fromStdString(totalsText[i]) + ' ';
    }

    int Pages() const { return m_pages; }

    void Draw(RawSurface& s, int page) const
    {
        const int lpp = m_lpp;
        const int* x = m_x.data();
        const int L = m_l;
        auto rect = [&](int line, int a, int b) { return QRect(x[a], line * L + 4, x[b] - x[a], L); };
        const int left = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        const int centre = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;
        const int right = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;
        const int cellAlign[6] = {centre, centre, left, right, right, right};
        const bool last = page == m_pages;
        s.Text(rect(1, 0, 12), left, m_headerLeft);
        s.Text(rect(1, 0, 12), centre, m_headerCentre);
        s.Text(rect(1, 0, 12), right, m_pageNumbers[page]);
        s.Text(rect(2, 0, 6), centre, m_titles[0]);
        s.Text(rect(2, 6, 12), centre, m_titles[1]);
        for (int half : {0, 6})
            for (int c = 0; c < 6; ++c)
                s.Text(rect(3, half + c, half + c + 1), centre, m_headings[c]);
        if (last) {
            s.Text(rect(lpp + 4, 2, 3), right, m_totalLabel);
            s.Text(rect(lpp + 4, 8, 9), right, m_totalLabel);
        }
        for (int half : {0, 6}) {
            const int count = half ? m_countPmt : m_countRcp;
            for (int i = 1; i <= lpp && (page - 1) * lpp + i <= count; ++i) {
                const LineTexts& t = m_lines[((page - 1) * lpp + i) % m_lines.size()];
                for (int c = 0; c < 6; ++c)
                    s.Text(rect(i + 3, half + c, half + c + 1), cellAlign[c], t.Cells[half + c]);
            }
        }
        if (last) {
            const int start[6] = {3, 4, 5, 9, 10, 11};
            for (int i = 0; i < 6; ++i)
                s.Text(rect(lpp + 4, start[i], start[i] + 1), right, m_totals[i]);
        }
        auto line = [&](int width, int x1, int y1, int x2, int y2) {
            s.Rule(width, QPoint(x1, y1), QPoint(x2, y2));
        };
        auto y = [L](int row) { return row * L; };
        for (int row : {2, 3, 4, lpp + 4})
            line(1, x[0], y(row), x[12], y(row));
        line(1, x[3], y(lpp + 5), x[6], y(lpp + 5));
        line(1, x[9], y(lpp + 5), x[12], y(lpp + 5));
        line(1, x[0], y(2), x[0], y(lpp + 4));
        for (int i : {1, 2, 7, 8})
            line(1, x[i], y(3), x[i], y(lpp + 4));
        for (int i : {3, 4, 5, 9, 10, 11})
            line(1, x[i], y(3), x[i], y(lpp + 5));
        line(2, x[6], y(2), x[6], y(lpp + 5));
        line(1, x[12], y(2), x[12], y(lpp + 5));
        s.EndPage(last);
    }

  private:
    std::array<LineTexts, 997> m_lines; // a prime, so pages do not repeat in step
    int m_lpp, m_pages, m_countRcp, m_countPmt;
    std::array<int, 13> m_x;
    int m_l;
    QString m_headerLeft, m_headerCentre;
    std::vector<QString> m_pageNumbers;
    QString m_totals[6];
    const QString m_titles[2] = {"รายรับ", "รายจ่าย"};
    const QString m_headings[6] = {"วว-ดด-ปป", "เลขที่", "รายการ", "จำนวนเงิน", "ภาษี", "รวมเงิน"};
    const QString m_totalLabel = QStringLiteral("รวมทั้งหมด ");
};

// Raw pages through Qt's PDF writer with plain QPainter calls;
// drawText(painter, rect, flags, text) draws each text.
template <typename DrawText> void DrawRawPages(benchmark::State& state, const char* file, DrawText drawText)
{
    MaxReport report;
    const RawPages raw(report.Doc(), frmMain->Layout);
    const ReportFont font = frmMain->CurrentReportFont();
    QFont printerFont = font.Font;
    printerFont.setPointSizeF(font.Font.pixelSize() * 72.0 / frmMain->logicalDpiY());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(TempPath(file)));
    printer.setPageLayout(frmMain->Printer().pageLayout());

    class PainterSurface final : public RawSurface {
      public:
        PainterSurface(QPrinter& printer, QPainter& p, const QColor& colour, DrawText& draw)
            : m_printer(printer), m_p(p), m_textPen(colour), m_draw(draw)
        {
        }
        void Text(const QRect& r, int flags, const QString& text) override
        {
            if (m_width != 0) {
                m_p.setPen(m_textPen);
                m_width = 0;
            }
            m_draw(m_p, r, flags, text);
        }
        void Rule(int width, QPoint a, QPoint b) override
        {
            if (m_width != width) {
                m_p.setPen(QPen(QBrush(Qt::black), width));
                m_width = width;
            }
            m_p.drawLine(a, b);
        }
        void EndPage(bool last) override
        {
            if (!last)
                m_printer.newPage();
        }

      private:
        QPrinter& m_printer;
        QPainter& m_p;
        QPen m_textPen;
        DrawText& m_draw;
        int m_width = -1;
    };

    for (auto _ : state) {
        QPainter p(&printer);
        p.setFont(printerFont);
        p.setBrush(Qt::NoBrush);
        p.setBackgroundMode(Qt::TransparentMode);
        PainterSurface surface(printer, p, font.Color, drawText);
        for (int page = 1; page <= raw.Pages(); ++page)
            raw.Draw(surface, page);
        p.end();
    }
    SetCounters(state, raw.Pages(), TempPath(file));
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

// The floor of Qt's PDF writer for the same pages: every distinct text is
// shaped on its first use and then drawn as its glyph runs, placed by plain
// arithmetic, nothing fitted or measured again.
void BM_QtPdfFloorPages(benchmark::State& state)
{
    std::unordered_map<QString, ShapedText> shaped;
    DrawRawPages(state, "qtfloor.pdf", [&](QPainter& p, const QRect& r, int flags, const QString& text) {
        auto [it, added] = shaped.try_emplace(text);
        ShapedText& s = it->second;
        if (added) {
            const std::unique_ptr<QTextLayout> layout = LayOutLine(p.font(), text);
            const QTextLine line = layout->lineAt(0);
            s.Runs = layout->glyphRuns();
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
BENCHMARK(BM_QtPdfFloorPages)->Unit(benchmark::kSecond)->Iterations(2);

// The floor of the report's PDF: the same pages straight into our own PDF
// writer, texts made beforehand and each shaped once, without the page
// routine.
void BM_PdfFloorPages(benchmark::State& state)
{
    MaxReport report;
    const RawPages raw(report.Doc(), frmMain->Layout);
    QPrinter& printer = frmMain->Printer();
    const ReportJob job =
        PrepareReport(printer, report.Doc(), frmMain->CurrentReportFont(), frmMain->logicalDpiY());
    const std::string path = TempPath("floor.pdf");

    class CanvasSurface final : public RawSurface {
      public:
        explicit CanvasSurface(PdfCanvas& canvas) : m_canvas(canvas) { m_canvas.BeginPage(); }
        void Text(const QRect& r, int flags, const QString& text) override
        {
            m_canvas.DrawText(r, flags, text);
        }
        void Rule(int width, QPoint a, QPoint b) override
        {
            m_canvas.SetPenWidth(width);
            m_canvas.DrawLine(a, b);
        }
        void EndPage(bool last) override
        {
            m_canvas.EndPage();
            if (!last)
                m_canvas.BeginPage();
        }

      private:
        PdfCanvas& m_canvas;
    };

    // Plain buffered writes: the floor of the writer, not of the safe write.
    class FileSink final : public ByteSink {
      public:
        explicit FileSink(const std::string& path) : m_file(std::fopen(path.c_str(), "wb")) {}
        ~FileSink() override
        {
            if (m_file)
                std::fclose(m_file);
        }
        FileSink(const FileSink&) = delete;
        FileSink& operator=(const FileSink&) = delete;
        bool Opened() const { return m_file != nullptr; }
        void Write(const char* data, std::size_t size) override
        {
            if (!m_file || std::fwrite(data, 1, size, m_file) != size)
                throw std::runtime_error("the PDF file was not written whole");
        }

      private:
        std::FILE* m_file;
    };

    const QRect sheet = printer.pageLayout().fullRectPoints();
    for (auto _ : state) {
        FileSink sink(path);
        if (!sink.Opened())
            state.SkipWithError("cannot write the PDF file");
        PdfFile file(sink, sheet.width(), sheet.height());
        file.SetTitle(QStringLiteral("floor"));
        PdfCanvas canvas(file, QFont(job.PrinterFont.Font, &printer), job.PrinterFont.Color,
                         PdfPageTransform(printer), printer.resolution());
        CanvasSurface surface(canvas);
        for (int page = 1; page <= raw.Pages(); ++page)
            raw.Draw(surface, page);
        try {
            file.EndPages();
            canvas.WriteFonts();
            file.Finish();
        } catch (const std::exception&) {
            state.SkipWithError("the PDF file was not written whole");
        }
    }
    SetCounters(state, raw.Pages(), path);
    std::remove(path.c_str());
}
BENCHMARK(BM_PdfFloorPages)->Unit(benchmark::kSecond)->Iterations(2);

} // namespace
} // namespace vrk::bench
