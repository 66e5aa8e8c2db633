#include "app/CommandLine.h"

#include "app/CommandLineImport.h"
#include "app/CommandLineSupport.h"
#include "app/TaxReportLine.h"

#include "docwin/DocumentMessages.h"
#include "model/Book.h"
#include "model/BookCheck.h"
#include "model/CsvExport.h"
#include "model/FileAccess.h"
#include "model/TaxFile.h"
#include "model/VatSummaryCsv.h"
#include "platform/Application.h"
#include "platform/UiServices.h"
#include "print/DailyReport.h"
#include "print/ReportJob.h"
#include "print/VatSummaryReport.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>

namespace vrk {

namespace {

const char* const kUsage =
    "วิธีใช้: vrk --print-pdf แฟ้ม.vx แฟ้ม.pdf [--font ชื่อตัวอักษร] [--size ขนาด]\n"
    "        vrk --export-csv แฟ้ม.vx แฟ้ม.csv\n"
    "        vrk --import-csv แฟ้ม.csv แฟ้ม.vx [--into เดิม.vx] [--list receipts|payments]\n"
    "        vrk --vat-summary แฟ้ม.vx แฟ้ม.csv|แฟ้ม.pdf [--font ชื่อ] [--size ขนาด]\n"
    "        vrk --tax-report sales|purchases|pp30 แฟ้ม.vx [แฟ้ม.vx ...] แฟ้ม.csv|แฟ้ม.pdf\n"
    "            [--month ดด/ปปปป] [--filed วว/ดด/ปปปป [--online] [--penalty จำนวนเงิน]]\n"
    "        vrk --check แฟ้ม.vx [แฟ้ม.vx ...]\n"
    "        vrk --help | --version\n"
    "\n"
    "  --print-pdf IN OUT  พิมพ์รายงานของแฟ้มข้อมูล IN ลงแฟ้ม PDF ชื่อ OUT\n"
    "                      (กระดาษ A4 แนวนอน) โดยไม่เปิดหน้าต่าง\n"
    "  --export-csv IN OUT ส่งออกรายการทั้งหมดของแฟ้มข้อมูล IN เป็นแฟ้ม CSV ชื่อ OUT\n"
    "                      (UTF-8 ตัวเลขไม่มีจุลภาค)\n"
    "  --import-csv IN OUT นำเข้ารายการจากแฟ้ม CSV ชื่อ IN เป็นแฟ้มข้อมูลใหม่ชื่อ OUT\n"
    "                      (คอลัมน์ตามชื่อในบรรทัดแรก; รายการที่รับไม่ได้บอกทีละบรรทัด\n"
    "                      ออก 0 เมื่อรับได้ทุกรายการ 1 เมื่อมีรายการที่ไม่ได้รับ)\n"
    "  --into EXISTING     นำเข้าต่อท้ายสำเนาของแฟ้มข้อมูล EXISTING แล้วบันทึกเป็น OUT\n"
    "  --list receipts|payments\n"
    "                      นำทุกรายการเข้ารายรับ หรือรายจ่าย (ปกติตามคอลัมน์บัญชี)\n"
    "  --vat-summary IN OUT\n"
    "                      สรุปภาษีมูลค่าเพิ่มรายเดือนของแฟ้มข้อมูล IN ลงแฟ้ม OUT\n"
    "                      เป็น CSV หรือ PDF ตามนามสกุลของ OUT\n"
    "  --tax-report KIND IN ... OUT\n"
    "                      รายงานภาษีขาย (sales) รายงานภาษีซื้อ (purchases) หรือแบบ ภ.พ.30\n"
    "                      (pp30) จากแฟ้มข้อมูล IN (หลายแฟ้มได้ เป็นเดือนต่าง ๆ ของ\n"
    "                      ผู้ประกอบการรายเดียวกัน) ลงแฟ้ม OUT เป็น CSV หรือ PDF\n"
    "  --month MM/YYYY     เฉพาะเดือนภาษีนี้ (ปกติทุกเดือนภาษีเรียงตามเดือน)\n"
    "  --filed DD/MM/YYYY  วันที่ยื่นแบบ ภ.พ.30 เพื่อคำนวณเงินเพิ่ม\n"
    "  --online            ยื่นทางอินเทอร์เน็ต (กำหนดยื่นวันที่ 23 แทนวันที่ 15)\n"
    "  --penalty AMOUNT    เบี้ยปรับ (บาท)\n"
    "  --check IN ...      ตรวจสอบสมุด: บอกรายการที่น่าสงสัยทีละบรรทัด\n"
    "                      (ออก 0 เมื่อไม่พบ 1 เมื่อพบ)\n"
    "  --font FACE         ตัวอักษรของรายงาน (ปกติ BrowalliaUPC)\n"
    "  --size PX           ขนาดตัวอักษรเป็นจุดภาพ 1 ถึง 400 (ปกติ 16)\n"
    "  --help              แสดงวิธีใช้นี้\n"
    "  --version           แสดงรุ่นของโปรแกรม\n";

struct PrintPdfRequest {
    QString In;
    QString Out;
    QString Face = QStringLiteral("BrowalliaUPC");
    int PixelSize = 16;
};

enum class Action { Help, Version, PrintPdf, ExportCsv, ImportCsv, VatSummary, Check };

struct Parsed {
    Action What = Action::Help;
    PrintPdfRequest Request;
    QStringList Checked; // the documents of --check
    CsvImportRequest Import;
};

std::optional<Parsed> Parse(int argc, char** argv)
{
    Parsed parsed;
    QStringList files;
    bool printPdf = false;
    bool exportCsv = false;
    bool importCsv = false;
    bool importOption = false; // --into or --list, which only an import takes
    bool vatSummary = false;
    bool check = false;
    bool fontGiven = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= argc)
                return std::nullopt;
            return QString::fromLocal8Bit(argv[++i]);
        };
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            if (argc != 2)
                return std::nullopt;
            parsed.What = Action::Help;
            return parsed;
        }
        if (arg == QLatin1String("--version")) {
            if (argc != 2)
                return std::nullopt;
            parsed.What = Action::Version;
            return parsed;
        }
        if (arg == QLatin1String("--print-pdf")) {
            if (printPdf)
                return std::nullopt;
            printPdf = true;
        } else if (arg == QLatin1String("--export-csv")) {
            if (exportCsv)
                return std::nullopt;
            exportCsv = true;
        } else if (arg == QLatin1String("--import-csv")) {
            if (importCsv)
                return std::nullopt;
            importCsv = true;
        } else if (arg == QLatin1String("--into")) {
            const std::optional<QString> into = value();
            if (!into || into->isEmpty() || parsed.Import.Into)
                return std::nullopt;
            importOption = true;
            parsed.Import.Into = *into;
        } else if (arg == QLatin1String("--list")) {
            const std::optional<QString> list = value();
            if (!list || parsed.Import.List)
                return std::nullopt;
            importOption = true;
            if (*list == QLatin1String("receipts"))
                parsed.Import.List = ekRcp;
            else if (*list == QLatin1String("payments"))
                parsed.Import.List = ekPmt;
            else
                return std::nullopt;
        } else if (arg == QLatin1String("--vat-summary")) {
            if (vatSummary)
                return std::nullopt;
            vatSummary = true;
        } else if (arg == QLatin1String("--check")) {
            if (check)
                return std::nullopt;
            check = true;
        } else if (arg == QLatin1String("--font")) {
            fontGiven = true;
            const std::optional<QString> face = value();
            if (!face || face->trimmed().isEmpty())
                return std::nullopt;
            parsed.Request.Face = *face;
        } else if (arg == QLatin1String("--size")) {
            fontGiven = true;
            const std::optional<QString> size = value();
            bool ok = false;
            const int px = size ? size->toInt(&ok) : 0;
            if (!ok || px < 1 || px > 400)
                return std::nullopt;
            parsed.Request.PixelSize = px;
        } else if (arg == QLatin1String("--")) {
            for (++i; i < argc; ++i)
                files << QString::fromLocal8Bit(argv[i]);
        } else if (arg.startsWith(QLatin1Char('-'))) {
            return std::nullopt;
        } else {
            files << arg;
        }
    }
    if (check) {
        // Alone, with one document or more.
        if (printPdf || exportCsv || importCsv || importOption || vatSummary || fontGiven || files.isEmpty())
            return std::nullopt;
        parsed.What = Action::Check;
        parsed.Checked = files;
        return parsed;
    }
    // One command with its two files; a font only for a PDF, --into and --list
    // only for an import.
    if (int(printPdf) + int(exportCsv) + int(importCsv) + int(vatSummary) != 1 || files.size() != 2 ||
        ((exportCsv || importCsv) && fontGiven) || (importOption && !importCsv))
        return std::nullopt;
    if (importCsv) {
        parsed.What = Action::ImportCsv;
        parsed.Import.In = files[0];
        parsed.Import.Out = files[1];
        return parsed;
    }
    parsed.What = printPdf ? Action::PrintPdf : exportCsv ? Action::ExportCsv : Action::VatSummary;
    parsed.Request.In = files[0];
    parsed.Request.Out = files[1];
    if (vatSummary && !IsPdfName(files[1]) && (fontGiven || !IsCsvName(files[1])))
        return std::nullopt;
    return parsed;
}

enum class Printed { Whole, FontTooLarge, Failed };

// Prints into OUT through print(printer, doc, font, screenPpi) on an A4 PDF
// printer. The file goes through the safe write: a failure leaves no partial
// OUT and an older OUT as it was, and throws IoError naming OUT.
template <class Print> int WritePdf(const PrintPdfRequest& request, Print&& print)
{
    TVrkObj doc;
    if (const std::optional<QString> refusal = LoadDocument(request.In, doc)) {
        PrintError(*refusal);
        return 1;
    }

    // A folder that cannot take OUT is told before anything is laid out, in
    // the folder's own words (missing, not a folder, no permission).
    if (const std::optional<QString> refusal = OutFolderRefusal(request.Out)) {
        PrintError(*refusal);
        return 1;
    }

    QPrinter printer(QPrinter::HighResolution);
    AimAtPdfFile(printer, request.Out, request.In);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);

    QFont font(request.Face);
    font.setPixelSize(request.PixelSize);
    const Printed printed = print(printer, doc, ReportFont{font, Qt::black}, ScreenPpi());
    if (printed == Printed::FontTooLarge) {
        PrintError(kFontTooLargeMessage);
        return 1;
    }
    if (printed != Printed::Whole) {
        PrintError(PdfNotWritten(request.Out));
        return 1;
    }
    return 0;
}

int PrintPdf(const PrintPdfRequest& request)
{
    return WritePdf(request,
                    [](QPrinter& printer, const TVrkObj& doc, const ReportFont& font, int screenPpi) {
                        const ReportJob job = PrepareReport(printer, doc, font, screenPpi);
                        if (job.Layout.LinesPerPage < 1)
                            return Printed::FontTooLarge;
                        const DailyReport report(doc, job, printer.pageLayout(), font);
                        return PrintPagedReport(printer, report) ? Printed::Whole : Printed::Failed;
                    });
}

int VatSummaryPdf(const PrintPdfRequest& request)
{
    return WritePdf(
        request, [&request](QPrinter& printer, const TVrkObj& doc, const ReportFont& font, int screenPpi) {
            // The details beside the document, when it has them: what of them
            // cannot be used is said, and the summary takes the rest.
            const std::optional<TaxFileRead> tax = ReadTaxSideFile(Native(request.In), doc);
            if (tax)
                for (const std::string& problem : tax->Problems)
                    PrintError(QString::fromStdString(problem));
            const VatSummary summary = SummariseVat(doc, tax ? &tax->Tax : nullptr);
            const VatSummaryReport report = PrepareVatSummary(printer, doc, summary, font, screenPpi);
            if (report.RowsPerPage() < 1)
                return Printed::FontTooLarge;
            return PrintPagedReport(printer, report) ? Printed::Whole : Printed::Failed;
        });
}

int ExportCsv(const PrintPdfRequest& request)
{
    TVrkObj doc;
    if (const std::optional<QString> refusal = LoadDocument(request.In, doc)) {
        PrintError(*refusal);
        return 1;
    }
    // The details beside the document go in too; what of them cannot be used
    // is said, and the entries are exported all the same.
    const std::optional<TaxFileRead> tax = ReadTaxSideFile(Native(request.In), doc);
    if (tax)
        for (const std::string& problem : tax->Problems)
            PrintError(QString::fromStdString(problem));
    WriteEntriesCsv(doc, Native(request.Out), request.Out.toStdString(), tax ? &tax->Tax : nullptr);
    return 0;
}

int VatSummaryCsv(const PrintPdfRequest& request)
{
    TVrkObj doc;
    if (const std::optional<QString> refusal = LoadDocument(request.In, doc)) {
        PrintError(*refusal);
        return 1;
    }
    const std::optional<TaxFileRead> tax = ReadTaxSideFile(Native(request.In), doc);
    if (tax)
        for (const std::string& problem : tax->Problems)
            PrintError(QString::fromStdString(problem));
    WriteVatSummaryCsv(doc, Native(request.Out), request.Out.toStdString(), tax ? &tax->Tax : nullptr);
    return 0;
}

// Each finding as "FILE: LIST POSITION: WHAT" on standard output; a file
// that cannot be read is told on standard error and counts as a failure.
int CheckDocuments(const QStringList& paths)
{
    int exit = 0;
    for (const QString& path : paths) {
        const int code = Reported([&] {
            TVrkObj doc;
            if (const std::optional<QString> refusal = LoadDocument(path, doc)) {
                PrintError(*refusal);
                return 1;
            }
            // The details beside the document are checked too; what of
            // them cannot be read is said, and the rest is checked all the same.
            const std::optional<TaxFileRead> tax = ReadTaxSideFile(Native(path), doc);
            if (tax)
                for (const std::string& problem : tax->Problems)
                    PrintError(QString::fromStdString(problem));
            const TaxDetails* details = tax ? &tax->Tax : nullptr;
            const std::vector<Finding> findings = CheckBook(doc, details);
            const std::string name = path.toStdString();
            for (const Finding& f : findings)
                std::printf("%s: %s\n", name.c_str(), FindingText(doc, f, details).c_str());
            return findings.empty() ? 0 : 1;
        });
        exit = std::max(exit, code);
    }
    return exit;
}

} // namespace

bool IsCommandLineRun(int argc, char** argv)
{
    return argc > 1 && argv[1][0] == '-';
}

int RunCommandLine(int argc, char** argv)
{
    if (NamesTaxReport(argc, argv))
        return RunTaxReportLine(argc, argv, kUsage);
    const std::optional<Parsed> parsed = Parse(argc, argv);
    if (!parsed) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (parsed->What == Action::Help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (parsed->What == Action::Version) {
        std::printf("%s\n", kAppTitle.toUtf8().constData());
        return 0;
    }
    if (parsed->What == Action::Check)
        return CheckDocuments(parsed->Checked);
    if (parsed->What == Action::ExportCsv)
        return Reported([&] { return ExportCsv(parsed->Request); });
    if (parsed->What == Action::ImportCsv)
        return Reported([&] { return ImportCsvFromCommandLine(parsed->Import); });
    if (parsed->What == Action::VatSummary && !IsPdfName(parsed->Request.Out))
        return Reported([&] { return VatSummaryCsv(parsed->Request); });
    UseOffscreenWithoutDisplay();
    TApplication app(argc, argv);
    if (parsed->What == Action::VatSummary)
        return Reported([&] { return VatSummaryPdf(parsed->Request); });
    return Reported([&] { return PrintPdf(parsed->Request); });
}

} // namespace vrk
