// Painting a grid and opening the largest document, on the offscreen platform.
#include "MaxDocument.h"

#include "app/MainWindow.h"
#include "docwin/DocumentWindow.h"
#include "platform/DrawGrid.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <unistd.h>

namespace vrk::bench {
namespace {

// A document window whose receipts list holds count entries, shown.
TfrmChild* ChildWith(int count)
{
    frmMain->show();
    frmMain->spbNewClick();
    TfrmChild* child = frmMain->ActiveChild();
    TVrkObj book;
    for (int i = 0; i < count; ++i)
        book.AddRcp(MakeEntry(i % 28 + 1, 3, 2543, "123-4567", "ขายสินค้า", Currency::FromUnits(1000 + i),
                              Currency::FromUnits(70), Currency::FromUnits(1070 + i), Currency::FromUnits(7),
                              false));
    book.SetModified(false);
    child->Doc().Adopt(std::move(book));
    QApplication::processEvents();
    return child;
}

void PaintGrid(benchmark::State& state, int count)
{
    TfrmChild* child = ChildWith(count);
    TDrawGrid* grid = child->dgdRcp;
    grid->SetTopRow(count > 40 ? count / 2 : 1);
    QImage image(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        grid->viewport()->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
    child->CloseWithoutQuestion();
    QApplication::processEvents();
}

void BM_GridPaintLarge(benchmark::State& state)
{
    PaintGrid(state, 65535);
}
BENCHMARK(BM_GridPaintLarge)->Unit(benchmark::kMicrosecond);

void BM_GridPaintSmall(benchmark::State& state)
{
    PaintGrid(state, 20);
}
BENCHMARK(BM_GridPaintSmall)->Unit(benchmark::kMicrosecond);

// Answers the open dialog with one path; everything else is quiet.
class OpenAnswer final : public IUiServices {
  public:
    explicit OpenAnswer(QString path) : m_path(std::move(path)) { SetUi(this); }
    ~OpenAnswer() override { SetUi(nullptr); }
    void PlainMessage(const QString&) override {}
    MsgAnswer MessageBox(const QString&, const QString&, MsgIcon, MsgButtons) override
    {
        return MsgAnswer::No;
    }
    void ErrorReport(const QString&) override {}
    void Beep() override {}
    std::optional<QString> OpenFileName(QWidget*) override { return m_path; }
    std::optional<QString> SaveFileName(QWidget*, const QString&) override { return std::nullopt; }
    std::optional<QString> SavePdfFileName(QWidget*, const QString&) override { return std::nullopt; }
    std::optional<QString> SaveCsvFileName(QWidget*, const QString&) override { return std::nullopt; }
    std::optional<QString> OpenCsvFileName(QWidget*) override { return std::nullopt; }
    std::optional<ReportFont> ChooseFont(QWidget*, const ReportFont&) override { return std::nullopt; }
    bool PrintSetup(QWidget*, QPrinter&) override { return false; }

  private:
    QString m_path;
};

void BM_OpenMaxDocument(benchmark::State& state)
{
    OpenAnswer answer(QString::fromStdString(MaxDocumentFile()));
    frmMain->show();
    for (auto _ : state) {
        frmMain->spbOpenClick();
        TfrmChild* child = frmMain->ActiveChild();
        QImage image(child->dgdRcp->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        child->dgdRcp->viewport()->render(&image); // the first paint
        benchmark::DoNotOptimize(image.bits());
        state.PauseTiming();
        child->CloseWithoutQuestion();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenMaxDocument)->Unit(benchmark::kMillisecond);

void BM_LoadMaxDocument(benchmark::State& state)
{
    for (auto _ : state) {
        TVrkObj doc;
        if (IsDocumentFile(MaxDocumentFile()))
            doc.LoadFromFile(MaxDocumentFile());
        benchmark::DoNotOptimize(doc.CountRcp());
    }
}
BENCHMARK(BM_LoadMaxDocument)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vrk::bench
