// The document on the largest file the format allows, each operation beside the
// physical baseline it should stay close to.
#include "MaxDocument.h"
#include "model/BookCheck.h"
#include "model/Cp874.h"
#include "model/CsvExport.h"
#include "model/CsvImport.h"
#include "model/EntryFilter.h"
#include "model/Recovery.h"
#include "model/VatSummary.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace vrk::bench {
namespace {

void BM_LoadMaxDocument(benchmark::State& state)
{
    const std::string& path = MaxDocumentFile();
    for (auto _ : state) {
        TVrkObj doc;
        if (!IsDocumentFile(path))
            state.SkipWithError("not a document");
        doc.LoadFromFile(path);
        benchmark::DoNotOptimize(doc.CountPmt());
    }
}
BENCHMARK(BM_LoadMaxDocument)->Unit(benchmark::kMillisecond);

void ReadAll(int fd, char* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, buffer + done, size - done);
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
}

void BM_ReadRaw(benchmark::State& state)
{
    // The same bytes read into memory the process has not touched before, as a
    // load of a document needs (an anonymous mapping, released each time).
    const std::string& path = MaxDocumentFile();
    const auto size = static_cast<std::size_t>(GetFileSize(path));
    for (auto _ : state) {
        void* memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        char* buffer = static_cast<char*>(memory);
        const int fd = ::open(path.c_str(), O_RDONLY);
        ReadAll(fd, buffer, size);
        ::close(fd);
        benchmark::DoNotOptimize(buffer);
        ::munmap(memory, size);
    }
}
BENCHMARK(BM_ReadRaw)->Unit(benchmark::kMillisecond);

void BM_ReadWarm(benchmark::State& state)
{
    // The same bytes read as the load reads them: the header, then each half
    // into an uninitialised block of its own, freed at the end of the round,
    // so later rounds reuse memory the process already holds.
    const std::string& path = MaxDocumentFile();
    const auto size = static_cast<std::size_t>(GetFileSize(path));
    const std::size_t half = (size - kHeaderSize) / 2;
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        char header[kHeaderSize];
        ReadAll(fd, header, sizeof header);
        const std::unique_ptr<char[]> rcp(new char[half]);
        ReadAll(fd, rcp.get(), half);
        const std::unique_ptr<char[]> pmt(new char[half]);
        ReadAll(fd, pmt.get(), half);
        ::close(fd);
        benchmark::DoNotOptimize(rcp.get());
        benchmark::DoNotOptimize(pmt.get());
    }
}
BENCHMARK(BM_ReadWarm)->Unit(benchmark::kMillisecond);

void BM_SaveMaxDocument(benchmark::State& state)
{
    TVrkObj doc = MakeMaxDocument();
    const std::string path = TempPath("save.vx");
    for (auto _ : state)
        doc.SaveToFile(path);
    ::unlink(path.c_str());
}
BENCHMARK(BM_SaveMaxDocument)->Unit(benchmark::kMillisecond);

// What a change costs the recovery file of a document of n receipts and n
// payments, written on the user interface's thread once the change is made
// (beside BM_WriteRaw for the largest).
void BM_WriteRecovery(benchmark::State& state)
{
    const TVrkObj doc = MakeDocument(static_cast<int>(state.range(0)));
    const std::string path = TempPath("recovery.vxr");
    for (auto _ : state)
        WriteRecoveryFile(path, doc);
    ::unlink(path.c_str());
}
BENCHMARK(BM_WriteRecovery)->Arg(500)->Arg(65535)->Unit(benchmark::kMillisecond);

void BM_WriteRaw(benchmark::State& state)
{
    std::vector<char> bytes(176 + 76 * 131070, 'x');
    const std::string path = TempPath("raw.vx");
    const std::string temp = path + ".tmp";
    for (auto _ : state) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            state.SkipWithError("write failed");
        ::fsync(fd);
        ::close(fd);
        ::rename(temp.c_str(), path.c_str());
    }
    ::unlink(path.c_str());
}
BENCHMARK(BM_WriteRaw)->Unit(benchmark::kMillisecond);

void BM_CalcTotalsMax(benchmark::State& state)
{
    const TVrkObj doc = MakeMaxDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.CalcTotals());
}
BENCHMARK(BM_CalcTotalsMax)->Unit(benchmark::kMicrosecond);

// The monthly VAT summary of the same document: at most 3 × BM_CalcTotalsMax.
void BM_VatSummaryMax(benchmark::State& state)
{
    const TVrkObj doc = MakeMaxDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(SummariseVat(doc));
}
BENCHMARK(BM_VatSummaryMax)->Unit(benchmark::kMicrosecond);

// The same document with every entry's VAT inside its amount at 7 %, the
// contained VAT worked out from each exact amount: at most 4 × BM_CalcTotalsMax
// (about 3.5 × as measured; the VAT apart from the amount is the cheaper sum).
void BM_VatSummaryIncludedMax(benchmark::State& state)
{
    TVrkObj doc = MakeMaxDocument();
    for (TEntryKind kind : {ekRcp, ekPmt})
        for (int n = 1; n <= doc.Count(kind); ++n) {
            TEntryRec entry = *doc.Entry(kind, n);
            entry.Rate = Currency::FromUnits(7);
            entry.Vat = Currency();
            entry.Total = entry.Amount;
            entry.VatIncluded = 1;
            doc.Replace(kind, static_cast<std::uint16_t>(n), entry);
        }
    for (auto _ : state)
        benchmark::DoNotOptimize(SummariseVat(doc));
}
BENCHMARK(BM_VatSummaryIncludedMax)->Unit(benchmark::kMicrosecond);

void BM_SumRaw(benchmark::State& state)
{
    std::vector<std::int64_t> values(393210);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<std::int64_t>(i * 137);
    for (auto _ : state) {
        std::int64_t sums[6] = {};
        for (std::size_t i = 0; i < values.size(); i += 3) {
            const std::size_t half = i < values.size() / 2 ? 0 : 3;
            sums[half] += values[i];
            sums[half + 1] += values[i + 1];
            sums[half + 2] += values[i + 2];
        }
        benchmark::DoNotOptimize(sums);
    }
}
BENCHMARK(BM_SumRaw)->Unit(benchmark::kMicrosecond);

// The filter of the same document by a text: at most 3 × BM_ScanTextRaw.
void BM_FilterTextMax(benchmark::State& state)
{
    const TVrkObj doc = MakeMaxDocument();
    EntryCriteria criteria;
    criteria.Text = "ไฟฟ้า";
    for (auto _ : state) {
        const EntryMatcher matcher(criteria);
        benchmark::DoNotOptimize(matcher.Filter(doc, ekRcp));
        benchmark::DoNotOptimize(matcher.Filter(doc, ekPmt));
    }
}
BENCHMARK(BM_FilterTextMax)->Unit(benchmark::kMicrosecond);

// A plain byte search for the same word over the same descriptions, held as
// strings of their own, counting the hits.
void BM_ScanTextRaw(benchmark::State& state)
{
    const TVrkObj doc = MakeMaxDocument();
    std::vector<std::string> descriptions;
    for (const TEntryKind kind : {ekRcp, ekPmt})
        for (int n = 1; n <= doc.Count(kind); ++n)
            descriptions.emplace_back(doc.Entry(kind, n)->Desc.Bytes());
    const std::string needle = Utf8ToCp874("ไฟฟ้า");
    for (auto _ : state) {
        std::size_t hits = 0;
        for (const std::string& d : descriptions)
            hits += d.find(needle) != std::string::npos ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_ScanTextRaw)->Unit(benchmark::kMicrosecond);

// The filter by an amount range: at most 3 × BM_SumRaw.
void BM_FilterAmountMax(benchmark::State& state)
{
    const TVrkObj doc = MakeMaxDocument();
    EntryCriteria criteria;
    criteria.SatangFrom = 10000;
    criteria.SatangTo = 15000;
    criteria.Column = AmountColumn::Amount;
    for (auto _ : state) {
        const EntryMatcher matcher(criteria);
        benchmark::DoNotOptimize(matcher.Filter(doc, ekRcp));
        benchmark::DoNotOptimize(matcher.Filter(doc, ekPmt));
    }
}
BENCHMARK(BM_FilterAmountMax)->Unit(benchmark::kMicrosecond);

// The check of the same document (its bills nearly all distinct, their
// numbers out of order, so the receipts' numbering is sorted): at most
// 10 × BM_CalcTotalsMax. The check gives the payments a second thread: its
// time is wall time, its CPU time that of both threads.
void BM_CheckMax(benchmark::State& state)
{
    const TVrkObj doc = MakeMaxDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckBook(doc));
}
BENCHMARK(BM_CheckMax)->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime();

// The same on one thread, as a processor with one core would run it.
void BM_CheckMaxOneThread(benchmark::State& state)
{
    const TVrkObj doc = MakeMaxDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckBook(doc, nullptr, false));
}
BENCHMARK(BM_CheckMaxOneThread)->Unit(benchmark::kMicrosecond);

// The receipts of the largest document, alone in a document of their own.
TVrkObj MaxReceipts()
{
    const TVrkObj max = MakeMaxDocument();
    TVrkObj doc;
    for (int n = 1; n <= max.CountRcp(); ++n)
        doc.AddRcp(*max.Entry(ekRcp, n));
    return doc;
}

std::string ReadFileBytes(const std::string& path)
{
    const auto size = static_cast<std::size_t>(GetFileSize(path));
    std::string bytes(size, '\0');
    const int fd = ::open(path.c_str(), O_RDONLY);
    ReadAll(fd, bytes.data(), size);
    ::close(fd);
    return bytes;
}

// vrk --export-csv of those 65,535 receipts: the document read, its CSV
// written as documents are saved.
void BM_ExportCsvReceipts(benchmark::State& state)
{
    const std::string vx = TempPath("receipts.vx");
    const std::string csv = TempPath("receipts-out.csv");
    MaxReceipts().SaveToFile(vx);
    for (auto _ : state) {
        TVrkObj doc;
        doc.LoadFromFile(vx);
        WriteEntriesCsv(doc, csv, csv);
    }
    ::unlink(vx.c_str());
    ::unlink(csv.c_str());
}
BENCHMARK(BM_ExportCsvReceipts)->Unit(benchmark::kMillisecond);

// vrk --import-csv of that export: the CSV read, its rows planned and
// appended to a new document, which is saved. At most 3 × BM_ExportCsvReceipts.
void BM_ImportCsvReceipts(benchmark::State& state)
{
    const std::string csv = TempPath("receipts-in.csv");
    const std::string vx = TempPath("receipts-in.vx");
    WriteEntriesCsv(MaxReceipts(), csv, csv);
    std::size_t taken = 0;
    for (auto _ : state) {
        const CsvTable table = ReadCsv(ReadFileBytes(csv));
        const CsvMapping mapping = GuessCsvMapping(table.Rows.front());
        TVrkObj doc;
        TaxDetails tax;
        const std::vector<CsvImportRow> rows = PlanCsvImport(table, mapping, CsvImportOptions(), doc);
        taken = static_cast<std::size_t>(AppendCsvImport(rows, doc, tax).Receipts);
        doc.SaveToFile(vx);
    }
    state.counters["taken"] = static_cast<double>(taken);
    ::unlink(csv.c_str());
    ::unlink(vx.c_str());
}
BENCHMARK(BM_ImportCsvReceipts)->Unit(benchmark::kMillisecond);

std::vector<std::int64_t> AmountValues()
{
    std::mt19937_64 random(42);
    std::vector<std::int64_t> values(4096);
    for (auto& v : values)
        v = static_cast<std::int64_t>(random() % 200000000000ULL) - 100000000000LL;
    return values;
}

void BM_FormatAmount(benchmark::State& state)
{
    const auto values = AmountValues();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatAmount(Currency::FromRaw(values[i])));
        i = (i + 1) % values.size();
    }
}
BENCHMARK(BM_FormatAmount);

void BM_SnprintfAmount(benchmark::State& state)
{
    const auto values = AmountValues();
    std::size_t i = 0;
    for (auto _ : state) {
        char text[40];
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(values[i]) / 10000.0);
        benchmark::DoNotOptimize(std::string(text));
        i = (i + 1) % values.size();
    }
}
BENCHMARK(BM_SnprintfAmount);

// The fastest plain text of the same values: std::to_chars of the whole part
// and the cents, with the thousands grouped.
void BM_ToCharsAmount(benchmark::State& state)
{
    const auto values = AmountValues();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::int64_t raw = values[i];
        const std::uint64_t magnitude =
            raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
        const std::uint64_t cents = (magnitude + 50) / 100;
        char digits[24];
        const char* end = std::to_chars(digits, digits + sizeof digits, cents / 100).ptr;
        const auto count = static_cast<int>(end - digits);
        char text[40];
        char* p = text;
        if (raw < 0)
            *p++ = '-';
        for (int d = 0; d < count; ++d) {
            if (d > 0 && (count - d) % 3 == 0)
                *p++ = ',';
            *p++ = digits[d];
        }
        *p++ = '.';
        const auto fraction = static_cast<unsigned>(cents % 100);
        if (fraction < 10)
            *p++ = '0';
        p = std::to_chars(p, text + sizeof text, fraction).ptr;
        benchmark::DoNotOptimize(std::string(text, p));
        i = (i + 1) % values.size();
    }
}
BENCHMARK(BM_ToCharsAmount);

} // namespace
} // namespace vrk::bench

BENCHMARK_MAIN();
