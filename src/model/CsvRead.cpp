#include "CsvImport.h"

#include "Cp874.h"

#include <algorithm>
#include <array>

namespace vrk {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::array<char, 3> kSeparators = {',', ';', '\t'};
constexpr int kLinesLookedAt = 20;

// Whether bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        int extra = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            low = b == 0xE0 ? 0xA0 : 0x80;
            high = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            low = b == 0xF0 ? 0x90 : 0x80;
            high = b == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (end - p <= extra)
            return false;
        if (p[1] < low || p[1] > high)
            return false;
        for (int k = 2; k <= extra; ++k)
            if ((p[k] & 0xC0) != 0x80)
                return false;
        p += extra + 1;
    }
    return true;
}

// The separators outside quotes on each of the first lines.
std::vector<int> CountsPerLine(std::string_view text, char separator)
{
    std::vector<int> counts(1, 0);
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == '\n' || c == '\r')) {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            if (static_cast<int>(counts.size()) == kLinesLookedAt)
                break;
            if (i + 1 < text.size())
                counts.push_back(0);
        } else if (!quoted && c == separator) {
            ++counts.back();
        }
    }
    return counts;
}

} // namespace

CsvEncoding DetectCsvEncoding(std::string_view bytes)
{
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        return CsvEncoding::Utf8;
    return IsUtf8(bytes) ? CsvEncoding::Utf8 : CsvEncoding::Cp874;
}

char DetectCsvSeparator(std::string_view text)
{
    // The one that splits the header, and then the most lines into as many
    // cells as the header; between equals, the one giving more cells.
    char best = ',';
    int bestLines = -1;
    int bestCells = -1;
    for (char separator : kSeparators) {
        const std::vector<int> counts = CountsPerLine(text, separator);
        if (counts.front() == 0)
            continue;
        int lines = 0;
        for (int count : counts)
            lines += count == counts.front() ? 1 : 0;
        if (lines > bestLines || (lines == bestLines && counts.front() > bestCells)) {
            best = separator;
            bestLines = lines;
            bestCells = counts.front();
        }
    }
    return best;
}

CsvTable ReadCsv(std::string_view bytes, std::optional<CsvEncoding> encoding, std::optional<char> separator)
{
    CsvTable table;
    table.Encoding = encoding.value_or(DetectCsvEncoding(bytes));
    std::string converted;
    std::string_view text = bytes;
    if (table.Encoding == CsvEncoding::Cp874) {
        converted = Cp874ToUtf8(bytes);
        text = converted;
    } else if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    table.Separator = separator.value_or(DetectCsvSeparator(text));
    const char sep = table.Separator;

    // The table is sized once from the line ends, and each row to its cells
    // up to the last that is not empty, so that a large file takes little
    // memory beyond its text: one allocation a row and a long cell.
    const std::size_t lineEnds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    table.Rows.reserve(lineEnds + 1);
    table.Lines.reserve(lineEnds + 1);
    std::vector<std::string> row; // the cells read so far, reused from row to row
    std::string cell;
    bool cellQuoted = false; // cell holds a quoted cell's text, so far
    int line = 1;
    int rowLine = 1;
    const auto finishRow = [&] {
        std::size_t used = row.size();
        while (used > 0 && row[used - 1].empty())
            --used;
        if (used > 0) { // a row of empty cells only is no row
            table.Rows.emplace_back(std::make_move_iterator(row.begin()),
                                    std::make_move_iterator(row.begin() + static_cast<std::ptrdiff_t>(used)));
            table.Lines.push_back(rowLine);
        }
        row.clear();
    };
    const auto endCell = [&] {
        row.push_back(cell);
        cell.clear();
        cellQuoted = false;
    };
    const auto endRow = [&] {
        endCell();
        finishRow();
    };
    // The bytes that end unquoted text.
    std::array<bool, 256> stops{};
    for (char c : {sep, '\n', '\r', '"'})
        stops[static_cast<unsigned char>(c)] = true;
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size) {
        if (text[i] == '"' && cell.empty() && !cellQuoted) {
            // A quoted cell: up to the quote not doubled; line breaks are its own.
            cellQuoted = true;
            ++i;
            for (;;) {
                const std::size_t quote = text.find('"', i);
                const std::size_t stop = quote == std::string_view::npos ? size : quote;
                for (std::size_t k = i; k < stop; ++k)
                    if (text[k] == '\n' || (text[k] == '\r' && (k + 1 >= size || text[k + 1] != '\n')))
                        ++line;
                cell.append(text.data() + i, stop - i);
                i = stop;
                if (i >= size)
                    break;
                if (i + 1 < size && text[i + 1] == '"') {
                    cell += '"';
                    i += 2;
                    continue;
                }
                ++i; // the closing quote
                break;
            }
            continue;
        }
        // Unquoted text up to the next separator, quote or line end.
        std::size_t k = i;
        while (k < size && !stops[static_cast<unsigned char>(text[k])])
            ++k;
        if (k > i) {
            if (cell.empty() && !cellQuoted && (k == size || text[k] != '"')) {
                // The whole cell at once, made in its place.
                row.emplace_back(text.data() + i, k - i);
                i = k;
                if (i < size && text[i] == sep) {
                    ++i; // a cell follows, if only an empty one that a line end makes
                    continue;
                }
                // A line end or the end of the text: the row is whole.
                if (i < size)
                    i += text[i] == '\r' && i + 1 < size && text[i + 1] == '\n' ? 2 : 1;
                finishRow();
                ++line;
                rowLine = line;
                continue;
            }
            cell.append(text.data() + i, k - i);
            i = k;
            continue;
        }
        const char c = text[i];
        if (c == '"') { // a quote inside an unquoted cell is kept as it is
            cell += c;
            ++i;
        } else if (c == sep) {
            endCell();
            ++i;
        } else { // a line end: CR LF, LF or CR
            i += c == '\r' && i + 1 < size && text[i + 1] == '\n' ? 2 : 1;
            endRow();
            ++line;
            rowLine = line;
        }
    }
    if (!cell.empty() || cellQuoted || !row.empty())
        endRow();
    return table;
}

} // namespace vrk
