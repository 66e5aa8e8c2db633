// Painting the preview's sheet. The whole sheet is drawn on every paint, so
// page 1 of the largest document must cost what a one-page document costs:
// only the entries of the page shown may be touched.
#include "MaxDocument.h"

#include "app/MainWindow.h"
#include "print/Layout.h"
#include "print/Preview.h"
#include "print/ReportCommands.h"

#include <benchmark/benchmark.h>

#include <QFontMetrics>
#include <QImage>

namespace vrk::bench {
namespace {

// A4 landscape at 600 dpi, a sixth of an inch unprintable all round.
const PrinterMetrics kA4{7016, 4961, 6816, 4761, 100, 100, 600, 600};

TReportLayout LayoutFor(const TVrkObj& doc)
{
    const int lineHeight = QFontMetrics(frmMain->font(), frmMain).height();
    return ComputeLayout(kA4, frmMain->logicalDpiY(), lineHeight, doc.CountRcp(), doc.CountPmt());
}

const TVrkObj& LargeDocument()
{
    static const TVrkObj doc = MakeMaxDocument();
    return doc;
}

// The first page of the largest document as a document of its own: the same
// texts and the same red cells, on one page with its totals.
const TVrkObj& SmallDocument()
{
    static const TVrkObj doc = [] {
        const TVrkObj& large = LargeDocument();
        const int lines = LayoutFor(large).LinesPerPage;
        TVrkObj small;
        for (int n = 1; n <= lines; ++n) {
            small.AddRcp(*large.Entry(ekRcp, n));
            small.AddPmt(*large.Entry(ekPmt, n));
        }
        return small;
    }();
    return doc;
}

// One paint of page 1, through the paint box's own paint handler.
void PaintPageOne(benchmark::State& state, const TVrkObj& doc)
{
    frmMain->Layout = LayoutFor(doc);
    TfrmPreview preview(DailyReportPreview(doc, *frmMain));
    preview.FormActivate();
    QImage image(preview.pbx->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        preview.pbx->render(&image);
        benchmark::ClobberMemory();
    }
    state.counters["pages"] = preview.PageTotal;
    state.counters["lines"] = frmMain->Layout.LinesPerPage;
}

void BM_PreviewPaintLarge(benchmark::State& state)
{
    PaintPageOne(state, LargeDocument());
}

void BM_PreviewPaintSmall(benchmark::State& state)
{
    PaintPageOne(state, SmallDocument());
}

BENCHMARK(BM_PreviewPaintLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewPaintSmall)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vrk::bench
