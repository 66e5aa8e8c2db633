#include "app/CommandLineImport.h"

#include "docwin/DocumentMessages.h"
#include "model/CsvImport.h"
#include "model/FileAccess.h"
#include "model/TaxFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vrk {
namespace {

void PrintLine(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
}

std::string Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The whole file, or nothing with the system's reason told.
std::optional<std::string> ReadWholeFile(const QString& path)
{
    const auto fail = [&] {
        PrintLine(IoError("เปิดแฟ้ม", path.toStdString(), std::strerror(errno)).what());
        return std::nullopt;
    };
    const int fd = ::open(Native(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail();
    std::string bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return fail();
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

// The existing document and its details, or false with the reason told.
bool LoadInto(const QString& path, TVrkObj& book, TaxDetails& tax)
{
    struct stat st {};
    if (::stat(Native(path).c_str(), &st) != 0) {
        PrintLine(IoError("เปิดแฟ้ม", path.toStdString(), std::strerror(errno)).what());
        return false;
    }
    if (!IsDocumentFile(Native(path))) {
        PrintLine(NotADocumentMessage(path).replace(QLatin1Char('\r'), QLatin1Char('\n')).toStdString());
        return false;
    }
    book.LoadFromFile(Native(path));
    // What of the details cannot be used is said; the entries are kept all the same.
    if (const std::optional<TaxFileRead> read = ReadTaxSideFile(Native(path), book)) {
        for (const std::string& problem : read->Problems)
            PrintLine(problem);
        tax = read->Tax;
    }
    return true;
}

// The planned rows of IN, or nothing with the reason told. The file's bytes
// and cells are let go once the rows are planned.
std::optional<std::vector<CsvImportRow>> PlannedRows(const CsvImportRequest& request, const TVrkObj& book)
{
    CsvTable table;
    {
        const std::optional<std::string> bytes = ReadWholeFile(request.In);
        if (!bytes)
            return std::nullopt;
        table = ReadCsv(*bytes);
    }
    if (table.Rows.size() < 2) {
        PrintLine("แฟ้ม " + request.In.toStdString() + " ไม่มีรายการให้นำเข้า: ไม่ได้เขียนแฟ้ม " +
                  request.Out.toStdString());
        return std::nullopt;
    }
    const CsvMapping mapping = GuessCsvMapping(table.Rows.front());
    if (const std::string missing = CsvMappingProblem(mapping); !missing.empty()) {
        PrintLine("แฟ้ม " + request.In.toStdString() + ": " + missing +
                  " (ไม่พบชื่อคอลัมน์ในบรรทัดแรก): ไม่ได้เขียนแฟ้ม " + request.Out.toStdString());
        return std::nullopt;
    }
    CsvImportOptions options;
    options.List = request.List;
    return PlanCsvImport(table, mapping, options, book);
}

} // namespace

int ImportCsvFromCommandLine(const CsvImportRequest& request)
{
    TVrkObj book;
    TaxDetails tax;
    if (request.Into && !LoadInto(*request.Into, book, tax))
        return 1;
    const std::optional<std::vector<CsvImportRow>> rows = PlannedRows(request, book);
    if (!rows)
        return 1;
    // In one write: standard error is unbuffered, and a file may refuse
    // thousands of rows.
    const std::vector<std::string> refusals = CsvImportRefusals(*rows);
    std::string told;
    for (const std::string& line : refusals)
        told.append(line).append(1, '\n');
    std::fwrite(told.data(), 1, told.size(), stderr);
    if (refusals.size() == rows->size()) {
        PrintLine("ไม่มีรายการที่นำเข้าได้: ไม่ได้เขียนแฟ้ม " + request.Out.toStdString());
        return 1;
    }
    AppendCsvImport(*rows, book, tax);
    if (!SaveWithTaxDetails(book, Native(request.Out), tax, false)) {
        PrintLine(IoError("บันทึกแฟ้ม", request.Out.toStdString(), "พื้นที่ว่างในดิสก์ไม่พอ").what());
        return 1;
    }
    return refusals.empty() ? 0 : 1;
}

} // namespace vrk
