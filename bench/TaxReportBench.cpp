// The three tax papers of the largest document's month to PDF files, beside
// BM_ReportToPdfMax (the daily report of the same document): the papers
// should take at most twice its time.
#include "MaxDocument.h"

#include "app/MainWindow.h"
#include "model/TaxReport.h"
#include "print/Pp30Paper.h"
#include "print/ReportJob.h"
#include "print/TaxReportPaper.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QPrinter>

#include <cstdio>

namespace vrk::bench {
namespace {

// The largest document (65,535 receipts and 65,535 payments, all in
// 03/2543) with a shop and a buyer on every receipt; its payments carry VAT
// as receipts do, so that every one of them is on the purchase-tax report.
// The invoice numbers are the bills, the texts the daily report prints.
struct MaxTaxDocument {
    MaxTaxDocument()
    {
        Rows rows(20260301u);
        for (int i = 0; i < 65535; ++i) {
            Book.AddRcp(VariedEntry(rows, false));
            Book.AddPmt(VariedEntry(rows, false));
        }
        ShopProfile shop;
        shop.Name = "ร้านสมใจพาณิชย์";
        shop.Tin = "0105551234567";
        shop.Establishment = "ร้านสมใจพาณิชย์ สาขาท่าพระ";
        Tax.Shop = shop;
        Tax.Fit(Book);
        static const char* const kBuyers[] = {"บริษัท กรุงไทยค้าส่ง จำกัด", "ห้างหุ้นส่วนจำกัด ศรีสมบูรณ์",
                                              "บริษัท ผู้ผลิตเครื่องเขียนไทย จำกัด (มหาชน)", "นายสมชาย ใจดี"};
        for (std::size_t i = 0; i < Tax.Lists[ekRcp].size(); ++i) {
            TaxDetail detail;
            detail.Party.Name = kBuyers[i % 4];
            detail.Party.Tin = "0105551234567";
            detail.Party.Branch = i % 3 == 0 ? "00000" : "00012";
            Tax.Lists[ekRcp][i] = detail;
        }
    }
    TVrkObj Book;
    TaxDetails Tax;
};

void BM_TaxPapersToPdfMax(benchmark::State& state)
{
    const MaxTaxDocument doc;
    const std::vector<TaxSource> sources{TaxSource{&doc.Book, &doc.Tax}};
    const TaxMonth month{2543, 3};
    const std::string path = TempPath("tax.pdf");
    const ReportFont font = frmMain->CurrentReportFont();
    int pages = 0;
    double bytes = 0;
    for (auto _ : state) {
        pages = 0;
        bytes = 0;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        for (TaxReportKind kind : {TaxReportKind::Sales, TaxReportKind::Purchases}) {
            const TaxReportPaper paper = PrepareTaxReport(printer, {BuildTaxReport(sources, kind, month)},
                                                          ShopOf(sources).Shop, font, ScreenPpi());
            if (!PrintPagedReport(printer, paper))
                state.SkipWithError("the report did not print");
            pages += paper.PageCount();
            bytes += static_cast<double>(QFileInfo(QString::fromStdString(path)).size());
        }
        const Pp30Paper worksheet = PreparePp30(printer, {BuildPp30(sources, month, std::nullopt)},
                                                ShopOf(sources).Shop, std::nullopt, font, ScreenPpi());
        if (!PrintPagedReport(printer, worksheet))
            state.SkipWithError("the worksheet did not print");
        pages += worksheet.PageCount();
        bytes += static_cast<double>(QFileInfo(QString::fromStdString(path)).size());
    }
    state.counters["pages"] = pages;
    state.counters["MB"] = bytes / 1e6;
    std::remove(path.c_str());
}
BENCHMARK(BM_TaxPapersToPdfMax)->Unit(benchmark::kSecond)->Iterations(2);

} // namespace
} // namespace vrk::bench
