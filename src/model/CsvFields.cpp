/*
 * Parses imported CSV fields into dates, amounts and rates, and formats amounts for display. Each
 * parser trims the field, then NumberText copies it into a 64-byte stack buffer with Thai digits
 * turned into ASCII. Dates are read as three numbers by TakeNumber. Amounts and rates shed their
 * signs and baht or percent marks, and ReadDecimal turns them into ten-thousandths. On failure a
 * parser returns nullopt and writes a message quoting the trimmed field into problem.
 */
#include "CsvFields.h"

#include <charconv>
#include <cstdint>

namespace vrk {
namespace {

constexpr std::string_view kBaht = "บาท";
constexpr std::string_view kBahtSign = "฿";
// This is the longest converted field NumberText accepts.
constexpr std::size_t kLongestNumber = 64;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

// The field trimmed, with Thai digits (U+0E50..U+0E59) made ASCII, into
// buffer; false when it is too long to be a number or a date.
bool NumberText(std::string_view text, char (&buffer)[kLongestNumber], std::string_view& out)
{
    text = TrimCsvField(text);
    std::size_t n = 0;
    // A Thai digit is three UTF-8 bytes, E0 B9 90..99, and becomes one ASCII byte, so i skips the
    // two extra bytes.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The check comes before each write, so exactly 64 output bytes still fit.
        if (n == kLongestNumber)
            return false;
        if (i + 2 < text.size() && text[i] == '\xE0' && text[i + 1] == '\xB9' &&
            static_cast<unsigned char>(text[i + 2]) >= 0x90 &&
            static_cast<unsigned char>(text[i + 2]) <= 0x99) {
            buffer[n++] = static_cast<char>('0' + (static_cast<unsigned char>(text[i + 2]) - 0x90));
            i += 2;
        } else {
            buffer[n++] = text[i];
        }
    }
    out = std::string_view(buffer, n);
    return true;
}

// A run of one to maxDigits digits at the front of text, taken off it.
std::optional<int> TakeNumber(std::string_view& text, std::size_t maxDigits, std::size_t& digits)
{
    // Leading zeros count, so "05" reports 2 digits, and callers use the count to tell formats
    // apart. A run longer than maxDigits fails as a whole, and text is left unchanged on any
    // failure.
    digits = 0;
    int value = 0;
    while (digits < text.size() && IsDigit(text[digits])) {
        if (digits == maxDigits)
            return std::nullopt;
        value = value * 10 + (text[digits] - '0');
        ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    text.remove_prefix(digits);
    return value;
}

bool IsLeapYear(int commonEra)
{
    return (commonEra % 4 == 0 && commonEra % 100 != 0) || commonEra % 400 == 0;
}

int DaysInMonth(int month, int commonEra)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // month must already be 1..12, which ParseCsvDate checks first. The year is common era, so
    // leap years follow the Gregorian rule.
    return month == 2 && IsLeapYear(commonEra) ? 29 : kDays[month - 1];
}

// What may follow a date: a time of day ("10:30", "10:30:15.250").
bool IsTimeOfDay(std::string_view rest)
{
    if (rest.empty())
        return true;
    // Only the shape is checked. After a space or T come digits, colons and dots, with at least
    // one colon, so "2024-01-05T10:30" passes and "2024-01-05 10" does not.
    if (rest.front() != ' ' && rest.front() != 'T')
        return false;
    rest = TrimCsvField(rest.substr(1));
    if (rest.empty() || !IsDigit(rest.front()))
        return false;
    for (char c : rest)
        if (!IsDigit(c) && c != ':' && c != '.')
            return false;
    return rest.find(':') != std::string_view::npos;
}

bool StripSuffix(std::string_view& text, std::string_view suffix)
{
    // On a miss text is left untouched; on a hit the remainder is trimmed, so a space before the
    // suffix also goes.
    if (text.size() < suffix.size() || text.substr(text.size() - suffix.size()) != suffix)
        return false;
    text = TrimCsvField(text.substr(0, text.size() - suffix.size()));
    return true;
}

bool StripPrefix(std::string_view& text, std::string_view prefix)
{
    if (text.substr(0, prefix.size()) != prefix)
        return false;
    text = TrimCsvField(text.substr(prefix.size()));
    return true;
}

enum class NumberFault { None, NotANumber, TooManyDecimals, OutOfRange };

// An unsigned decimal with optional thousands commas (groups of three) into
// ten-thousandths.
NumberFault ReadDecimal(std::string_view text, std::int64_t& raw)
{
    // Example "1,234.5": whole is "1,234" and fraction is "5", so digits 1234 plus four fraction
    // places give 12345000.
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    // A lone "." or empty text fails, but ".5" and "5." are both accepted.
    if (whole.empty() && fraction.empty())
        return NumberFault::NotANumber;
    unsigned __int128 value = 0;
    std::size_t group = 0; // digits since the last comma
    bool grouped = false;
    std::size_t digits = 0;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const char c = whole[i];
        if (c == ',') {
            // "1,234": a comma after one to three digits, then groups of three.
            if (group == 0 || group > 3 || (grouped && group != 3))
                return NumberFault::NotANumber;
            grouped = true;
            group = 0;
            continue;
        }
        if (!IsDigit(c))
            return NumberFault::NotANumber;
        // Twenty digits times 10^4 still fits in 128 bits, so the range is judged once against
        // INT64_MAX after scaling.
        if (++digits > 20)
            return NumberFault::OutOfRange;
        value = value * 10 + static_cast<unsigned>(c - '0');
        ++group;
    }
    // The last group must also have three digits, so "12,34" fails; without commas, any digit run
    // is accepted.
    if (grouped && group != 3)
        return NumberFault::NotANumber;
    // Zeros past the fourth decimal are dropped, so "1.23450" reads as "1.2345", while "1.23451"
    // gives TooManyDecimals.
    while (fraction.size() > 4 && fraction.back() == '0')
        fraction.remove_suffix(1);
    for (char c : fraction)
        if (!IsDigit(c))
            return NumberFault::NotANumber;
    if (fraction.size() > 4)
        return NumberFault::TooManyDecimals;
    for (std::size_t i = 0; i < 4; ++i)
        value = value * 10 + static_cast<unsigned>(i < fraction.size() ? fraction[i] - '0' : 0);
    if (value > static_cast<unsigned __int128>(INT64_MAX))
        return NumberFault::OutOfRange;
    raw = static_cast<std::int64_t>(value);
    return NumberFault::None;
}

std::string FaultText(NumberFault fault, std::string_view what, std::string_view shown)
{
    // The message is what, then the quoted field, then a phrase for the fault; None and NotANumber
    // share the default phrase.
    std::string text(what);
    text += ' ';
    text += Quoted(shown);
    switch (fault) {
    case NumberFault::TooManyDecimals:
        return text + " มีทศนิยมเกิน 4 ตำแหน่ง";
    case NumberFault::OutOfRange:
        return text + " มากเกินกว่าที่เก็บได้";
    default:
        return text + " ไม่ใช่ตัวเลข";
    }
}

} // namespace

std::string_view TrimCsvField(std::string_view text)
{
    constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
    // Spaces, tabs and the UTF-8 no-break space C2 A0 come off both ends in any mix.
    for (;;) {
        if (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        else if (text.substr(0, 2) == kNoBreakSpace)
            text.remove_prefix(2);
        else
            break;
    }
    for (;;) {
        if (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            text.remove_suffix(1);
        else if (text.size() >= 2 && text.substr(text.size() - 2) == kNoBreakSpace)
            text.remove_suffix(2);
        else
            break;
    }
    return text;
}

std::string_view UnquoteFormulaText(std::string_view text)
{
    // The apostrophe goes only when the next character starts a formula, so "'abc" keeps it.
    if (text.size() >= 2 && text[0] == '\'' &&
        std::string_view("=+-@\t\r").find(text[1]) != std::string_view::npos)
        text.remove_prefix(1);
    return text;
}

std::optional<CsvDate> ParseCsvDate(std::string_view field, bool twoDigitYearsBuddhist, std::string& problem)
{
    const std::string_view shown = TrimCsvField(field);
    char buffer[kLongestNumber];
    std::string_view text;
    const auto unreadable = [&] {
        problem = "อ่านวันที่ " + Quoted(shown) + " ไม่ได้ (ใช้ วว/ดด/ปปปป หรือ ปปปป-ดด-วว)";
        return std::nullopt;
    };
    if (shown.empty()) {
        problem = "ไม่มีวันที่";
        return std::nullopt;
    }
    if (!NumberText(field, buffer, text))
        return unreadable();
    std::size_t firstDigits = 0;
    const std::optional<int> first = TakeNumber(text, 4, firstDigits);
    // The first separator may be '/', '-' or '.', and the second must repeat it, so "05/01-2567"
    // fails.
    if (!first || text.empty() || std::string_view("/-.").find(text.front()) == std::string_view::npos)
        return unreadable();
    const char separator = text.front();
    text.remove_prefix(1);
    std::size_t secondDigits = 0;
    const std::optional<int> second = TakeNumber(text, 2, secondDigits);
    if (!second || text.empty() || text.front() != separator)
        return unreadable();
    text.remove_prefix(1);
    std::size_t thirdDigits = 0;
    const std::optional<int> third = TakeNumber(text, 4, thirdDigits);
    if (!third || !IsTimeOfDay(text))
        return unreadable();

    CsvDate date;
    int year = 0;
    std::size_t yearDigits = 0;
    // A four-digit first number means year first, with a day of at most two digits. Otherwise the
    // day comes first and the year has two or four digits, so a three-digit year fails.
    if (firstDigits == 4) { // yyyy-mm-dd
        if (thirdDigits > 2)
            return unreadable();
        year = *first, yearDigits = 4, date.Month = *second, date.Day = *third;
    } else {
        if (firstDigits > 2 || (thirdDigits != 2 && thirdDigits != 4))
            return unreadable();
        date.Day = *first, date.Month = *second, year = *third, yearDigits = thirdDigits;
    }
    // With twoDigitYearsBuddhist, 67 gives 2567; without it, 2067 plus 543 gives 2610. Four-digit
    // years above 2400 count as Buddhist and others get 543 added, so 2024 and 2567 both give
    // 2567.
    if (yearDigits == 2)
        date.Year = twoDigitYearsBuddhist ? 2500 + year : 2000 + year + 543;
    else
        date.Year = year > 2400 ? year : year + 543;
    if (date.Year < 1990 || date.Year > 9999) {
        problem = "ปีของวันที่ " + Quoted(shown) + " เป็น พ.ศ. " + std::to_string(date.Year) +
                  " อยู่นอกช่วง 1990 ถึง 9999 ที่รับได้";
        return std::nullopt;
    }
    // The calendar check uses the common era year, so 29/02/2567 is tested against 2024, a leap
    // year, and passes.
    if (date.Month < 1 || date.Month > 12 || date.Day < 1 ||
        date.Day > DaysInMonth(date.Month, date.Year - 543)) {
        problem = "วันที่ " + std::string(shown) + " ไม่มีในปฏิทิน";
        return std::nullopt;
    }
    return date;
}

std::optional<Currency> ParseCsvAmount(std::string_view field, std::string_view what, std::string& problem)
{
    const std::string_view shown = TrimCsvField(field);
    char buffer[kLongestNumber];
    std::string_view text;
    if (!NumberText(field, buffer, text)) {
        problem = FaultText(NumberFault::NotANumber, what, shown);
        return std::nullopt;
    }
    // The kBaht word is stripped both before and after the parentheses and sign. For example,
    // "(฿1,234.50)" becomes negative "1,234.50", giving raw -12345000.
    StripSuffix(text, kBaht);
    bool negative = false;
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        negative = true;
        text = TrimCsvField(text.substr(1, text.size() - 2));
    }
    // The minus is looked for before kBahtSign is stripped, so "-฿100" reads as -100.
    if (!negative && StripPrefix(text, "-"))
        negative = true;
    StripPrefix(text, kBahtSign);
    StripSuffix(text, kBaht);
    std::int64_t raw = 0;
    if (const NumberFault fault = ReadDecimal(text, raw); fault != NumberFault::None) {
        problem = FaultText(fault, what, shown);
        return std::nullopt;
    }
    // ReadDecimal never yields more than INT64_MAX, so negating raw cannot overflow.
    return Currency::FromRaw(negative ? -raw : raw);
}

std::optional<Currency> ParseCsvRate(std::string_view field, std::string& problem)
{
    constexpr std::string_view kWhat = "อัตราภาษี";
    const std::string_view shown = TrimCsvField(field);
    char buffer[kLongestNumber];
    std::string_view text;
    if (!NumberText(field, buffer, text)) {
        problem = FaultText(NumberFault::NotANumber, kWhat, shown);
        return std::nullopt;
    }
    StripSuffix(text, "%");
    // After "%" and any space before it are removed, "7 %" reads as raw 70000.
    if (!text.empty() && text.front() == '-') {
        problem = std::string(kWhat) + ' ' + Quoted(shown) + " ติดลบ";
        return std::nullopt;
    }
    std::int64_t raw = 0;
    if (const NumberFault fault = ReadDecimal(text, raw); fault != NumberFault::None) {
        problem = FaultText(fault, kWhat, shown);
        return std::nullopt;
    }
    return Currency::FromRaw(raw);
}

std::string CsvShownAmount(Currency value)
{
    const std::int64_t raw = value.Raw();
    // Negating in unsigned arithmetic gives the smallest int64 value a correct magnitude.
    const std::uint64_t magnitude =
        raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    char text[48];
    char* p = text;
    if (raw < 0)
        *p++ = '-';
    p = std::to_chars(p, text + sizeof text, magnitude / 10000).ptr;
    *p++ = '.';
    // Four decimals, then the zeros beyond the second taken off.
    std::uint64_t fraction = magnitude % 10000;
    for (std::uint64_t unit = 1000; unit > 0; unit /= 10) {
        *p++ = static_cast<char>('0' + fraction / unit);
        fraction %= unit;
    }
    // Trailing zeros are cut while more than two decimals remain: raw 12345000 gives "1234.50",
    // raw 12345 gives "1.2345" and raw -5 gives "-0.0005".
    while (p[-1] == '0' && p[-3] != '.')
        --p;
    return std::string(text, p);
}

} // namespace vrk
