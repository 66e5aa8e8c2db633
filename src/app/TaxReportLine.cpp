#include "app/TaxReportLine.h"

#include "app/CommandLineSupport.h"
#include "model/Book.h"
#include "model/SafeWrite.h"
#include "model/TaxFile.h"
#include "model/TaxReport.h"
#include "print/Pp30Paper.h"
#include "print/ReportJob.h"
#include "print/TaxInput.h"
#include "print/TaxReportCommands.h"
#include "print/TaxReportPaper.h"

#include <QPageSize>
#include <QPrinter>

#include <algorithm>
#include <cstring>
#include <deque>

namespace vrk {

namespace {

struct TaxReportRequest {
    TaxPaper Paper = TaxPaper::SalesReport;
    QStringList In; // the months of one shop
    QString Out;
    std::optional<TaxMonth> Month; // none: every tax month, in order
    std::optional<Pp30Filing> Filing;
    QString Face = QStringLiteral("BrowalliaUPC");
    int PixelSize = 16;
};

std::optional<TaxPaper> PaperNamed(const QString& word)
{
    if (word == QLatin1String("sales"))
        return TaxPaper::SalesReport;
    if (word == QLatin1String("purchases"))
        return TaxPaper::PurchaseReport;
    if (word == QLatin1String("pp30"))
        return TaxPaper::Pp30;
    return std::nullopt;
}

// The documents as read, with their details beside them.
struct Sources {
    std::deque<TVrkObj> Books;
    std::deque<TaxDetails> Details;
    std::vector<TaxSource> List;
};

// Reads each document and its side file; what of the details cannot be used
// is said, and the rest is used all the same. The refusal of a document
// that cannot be read.
std::optional<QString> Read(const QStringList& paths, Sources& sources)
{
    for (const QString& path : paths) {
        TVrkObj& book = sources.Books.emplace_back();
        if (std::optional<QString> refusal = LoadDocument(path, book))
            return refusal;
        const TaxDetails* details = nullptr;
        if (std::optional<TaxFileRead> tax = ReadTaxSideFile(Native(path), book)) {
            for (const std::string& problem : tax->Problems)
                PrintError(QString::fromStdString(problem));
            details = &sources.Details.emplace_back(std::move(tax->Tax));
        }
        sources.List.push_back(TaxSource{&book, details});
    }
    return std::nullopt;
}

// The report of each month asked for.
std::vector<TaxReport> ReportsOf(TaxPaper paper, const std::vector<TaxSource>& sources,
                                 const std::vector<TaxMonth>& months)
{
    const TaxReportKind kind =
        paper == TaxPaper::SalesReport ? TaxReportKind::Sales : TaxReportKind::Purchases;
    std::vector<TaxReport> reports;
    for (TaxMonth month : months)
        reports.push_back(BuildTaxReport(sources, kind, month));
    return reports;
}

int WritePdf(const TaxReportRequest& request, const std::vector<TaxSource>& sources,
             const std::vector<TaxMonth>& months, const std::optional<ShopProfile>& shop)
{
    if (const std::optional<QString> refusal = OutFolderRefusal(request.Out)) {
        PrintError(*refusal);
        return 1;
    }
    QPrinter printer(QPrinter::HighResolution);
    AimAtPdfFile(printer, request.Out, request.In.front());
    QFont face(request.Face);
    face.setPixelSize(request.PixelSize);
    const ReportFont font{face, Qt::black};

    bool printed = false;
    if (request.Paper == TaxPaper::Pp30) {
        const Pp30Paper paper = PreparePp30(printer, BuildPp30Months(sources, months, request.Filing), shop,
                                            request.Filing, font, ScreenPpi());
        if (!paper.Fits()) {
            PrintError(kFontTooLargeMessage);
            return 1;
        }
        printed = PrintPagedReport(printer, paper);
    } else {
        const TaxReportPaper paper =
            PrepareTaxReport(printer, ReportsOf(request.Paper, sources, months), shop, font, ScreenPpi());
        if (paper.RowsPerPage() < 1) {
            PrintError(kFontTooLargeMessage);
            return 1;
        }
        printed = PrintPagedReport(printer, paper);
    }
    if (!printed) {
        PrintError(PdfNotWritten(request.Out));
        return 1;
    }
    return 0;
}

void WriteCsv(const TaxReportRequest& request, const std::vector<TaxSource>& sources,
              const std::vector<TaxMonth>& months)
{
    std::string text;
    if (request.Paper == TaxPaper::Pp30) {
        text = Pp30Csv(BuildPp30Months(sources, months, request.Filing));
    } else {
        text = TaxReportCsv(ReportsOf(request.Paper, sources, months));
    }
    SafeWrite write(Native(request.Out), request.Out.toStdString());
    write.Write(text.data(), text.size());
    write.Commit();
}

std::optional<TaxReportRequest> ParseTaxReport(int argc, char** argv)
{
    TaxReportRequest request;
    QStringList files;
    bool named = false;
    bool online = false;
    bool fontGiven = false;
    std::optional<Currency> penalty;
    std::optional<TaxDate> filed;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= argc)
                return std::nullopt;
            return QString::fromLocal8Bit(argv[++i]);
        };
        if (arg == QLatin1String("--tax-report")) {
            const std::optional<QString> word = value();
            const std::optional<TaxPaper> paper = word ? PaperNamed(*word) : std::nullopt;
            if (named || !paper)
                return std::nullopt;
            named = true;
            request.Paper = *paper;
        } else if (arg == QLatin1String("--month")) {
            const std::optional<QString> text = value();
            const std::optional<TaxMonth> month = text ? ParseTaxMonth(text->toStdString()) : std::nullopt;
            if (!month || request.Month)
                return std::nullopt;
            request.Month = month;
        } else if (arg == QLatin1String("--filed")) {
            const std::optional<QString> text = value();
            if (!text || filed)
                return std::nullopt;
            filed = ParseFilingDate(*text);
            if (!filed)
                return std::nullopt;
        } else if (arg == QLatin1String("--online")) {
            online = true;
        } else if (arg == QLatin1String("--penalty")) {
            const std::optional<QString> text = value();
            if (!text || penalty)
                return std::nullopt;
            penalty = ParsePenalty(*text);
            if (!penalty)
                return std::nullopt;
        } else if (arg == QLatin1String("--font")) {
            fontGiven = true;
            const std::optional<QString> face = value();
            if (!face || face->trimmed().isEmpty())
                return std::nullopt;
            request.Face = *face;
        } else if (arg == QLatin1String("--size")) {
            fontGiven = true;
            const std::optional<QString> size = value();
            bool ok = false;
            const int px = size ? size->toInt(&ok) : 0;
            if (!ok || px < 1 || px > 400)
                return std::nullopt;
            request.PixelSize = px;
        } else if (arg == QLatin1String("--")) {
            for (++i; i < argc; ++i)
                files << QString::fromLocal8Bit(argv[i]);
        } else if (arg.startsWith(QLatin1Char('-'))) {
            return std::nullopt; // another command, or an option of none
        } else {
            files << arg;
        }
    }
    // The filing is the worksheet's; online and a penalty only with a filing date.
    if (!named || files.size() < 2 || ((online || penalty) && !filed) ||
        (filed && request.Paper != TaxPaper::Pp30))
        return std::nullopt;
    request.Out = files.takeLast();
    request.In = files;
    if (!IsPdfName(request.Out) && (fontGiven || !IsCsvName(request.Out)))
        return std::nullopt;
    if (filed)
        request.Filing = Pp30Filing{*filed, online, penalty.value_or(Currency())};
    return request;
}

int RunTaxReport(const TaxReportRequest& request)
{
    Sources sources;
    if (const std::optional<QString> refusal = Read(request.In, sources)) {
        PrintError(*refusal);
        return 1;
    }
    const ShopOfSources shop = ShopOf(sources.List);
    if (!shop.Mismatch.empty()) {
        PrintError(QString::fromStdString(shop.Mismatch));
        return 1;
    }
    std::vector<TaxMonth> months = TaxMonths(sources.List);
    if (request.Month) {
        if (std::find(months.begin(), months.end(), *request.Month) == months.end()) {
            PrintError(QStringLiteral("ไม่มีรายการของเดือนภาษี ") +
                       QString::fromStdString(TaxMonthText(*request.Month)) + QStringLiteral(" ในแฟ้มที่ให้มา"));
            return 1;
        }
        months = {*request.Month};
    } else if (months.empty()) {
        PrintError(QStringLiteral("ไม่มีรายรับหรือรายจ่ายที่เข้าเดือนภาษีใดในแฟ้มที่ให้มา"));
        return 1;
    }
    if (IsPdfName(request.Out))
        return WritePdf(request, sources.List, months, shop.Shop);
    WriteCsv(request, sources.List, months);
    return 0;
}

} // namespace

bool NamesTaxReport(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        if (std::strcmp(argv[i], "--tax-report") == 0)
            return true;
    }
    return false;
}

int RunTaxReportLine(int argc, char** argv, const char* usage)
{
    const std::optional<TaxReportRequest> request = ParseTaxReport(argc, argv);
    if (!request) {
        std::fputs(usage, stderr);
        return 2;
    }
    if (!IsPdfName(request->Out))
        return Reported([&] { return RunTaxReport(*request); });
    UseOffscreenWithoutDisplay();
    TApplication app(argc, argv);
    return Reported([&] { return RunTaxReport(*request); });
}

} // namespace vrk
