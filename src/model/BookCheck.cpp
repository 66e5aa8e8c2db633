#include "model/BookCheck.h"

#include "model/EntryFilter.h"
#include "model/Vat.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace vrk {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"มกราคม",  "กุมภาพันธ์", "มีนาคม",    "เมษายน",
                                                          "พฤษภาคม", "มิถุนายน",  "กรกฎาคม",  "สิงหาคม",
                                                          "กันยายน",  "ตุลาคม",   "พฤศจิกายน", "ธันวาคม"};
constexpr std::array<std::string_view, 12> kMonthShort = {"ม.ค.", "ก.พ.", "มี.ค.", "เม.ย.", "พ.ค.", "มิ.ย.",
                                                          "ก.ค.", "ส.ค.", "ก.ย.", "ต.ค.",  "พ.ย.", "ธ.ค."};

// A bill of at most eight bytes, without the spaces around it, as one number
// (with its length, so "A" and "A\0" differ) for quick comparison.
struct BillKey {
    std::uint64_t Bytes = 0;
    std::uint8_t Length = 0;
    bool operator==(const BillKey&) const = default;
};

std::int64_t DateKeyOf(const TEntryRec& e)
{
    return DateKey(e.Year, e.Month, e.Day);
}

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

BillKey KeyOf(std::string_view bytes)
{
    BillKey key;
    std::memcpy(&key.Bytes, bytes.data(), std::min<std::size_t>(bytes.size(), 8));
    key.Length = static_cast<std::uint8_t>(bytes.size());
    return key;
}

// An open-addressed table from a bill to the first entry that holds it.
class FirstBill final {
  public:
    explicit FirstBill(std::size_t count)
    {
        std::size_t size = 16;
        while (size < count * 2)
            size *= 2;
        m_slots.assign(size, Slot{});
    }
    // The earlier position holding key, or 0 after recording this one.
    std::uint16_t Seen(BillKey key, std::uint16_t position)
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t i = Hash(key) & mask;
        while (m_slots[i].Position != 0) {
            if (m_slots[i].Key == key)
                return m_slots[i].Position;
            i = (i + 1) & mask;
        }
        m_slots[i] = Slot{key, position};
        return 0;
    }

  private:
    struct Slot {
        BillKey Key;
        std::uint16_t Position = 0;
    };
    static std::size_t Hash(BillKey key)
    {
        std::uint64_t h = (key.Bytes ^ key.Length) * 0x9E3779B97F4A7C15ULL;
        return static_cast<std::size_t>(h >> 32);
    }
    std::vector<Slot> m_slots;
};

void CheckSameBill(const TVrkObj& doc, TEntryKind kind, std::vector<Finding>& out)
{
    const std::uint16_t count = doc.Count(kind);
    if (count == 0)
        return;
    const TEntryRec* entries = doc.Entry(kind, 1);
    FirstBill first(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::string_view bill = Trimmed(entries[i].Bill.Bytes());
        if (bill.empty())
            continue;
        const auto position = static_cast<std::uint16_t>(i + 1);
        if (const std::uint16_t earlier = first.Seen(KeyOf(bill), position))
            out.push_back(Finding{FindingKind::SameBill, kind, position, earlier});
    }
}

// A receipt's bill split into the text before its last digits and the number
// they write.
struct Numbered {
    std::uint64_t Prefix; // the prefix's bytes
    std::uint8_t PrefixLength;
    std::int64_t Number;
    std::uint16_t Position;
};

void CheckNumbering(const TVrkObj& doc, std::vector<Finding>& out)
{
    const std::uint16_t count = doc.CountRcp();
    if (count == 0)
        return;
    const TEntryRec* entries = doc.Entry(ekRcp, 1);
    std::vector<Numbered> numbered;
    numbered.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::string_view bill = Trimmed(entries[i].Bill.Bytes());
        std::size_t digits = 0;
        while (digits < bill.size() && bill[bill.size() - 1 - digits] >= '0' &&
               bill[bill.size() - 1 - digits] <= '9')
            ++digits;
        if (digits == 0)
            continue;
        std::int64_t number = 0;
        for (std::size_t k = bill.size() - digits; k < bill.size(); ++k)
            number = number * 10 + (bill[k] - '0');
        const BillKey prefix = KeyOf(bill.substr(0, bill.size() - digits));
        numbered.push_back(Numbered{prefix.Bytes, prefix.Length, number, static_cast<std::uint16_t>(i + 1)});
    }
    auto samePrefix = [](const Numbered& a, const Numbered& b) {
        return a.Prefix == b.Prefix && a.PrefixLength == b.PrefixLength;
    };
    // By series, then number; equal numbers in date order, then list order.
    auto dateOf = [entries](const Numbered& n) {
        const TEntryRec& e = entries[n.Position - 1];
        return DateKeyOf(e);
    };
    std::sort(numbered.begin(), numbered.end(), [&](const Numbered& a, const Numbered& b) {
        if (a.PrefixLength != b.PrefixLength)
            return a.PrefixLength < b.PrefixLength;
        if (a.Prefix != b.Prefix)
            return a.Prefix < b.Prefix;
        if (a.Number != b.Number)
            return a.Number < b.Number;
        const std::int64_t da = dateOf(a), db = dateOf(b);
        return da != db ? da < db : a.Position < b.Position;
    });
    std::size_t first = 0; // the first of the current number
    for (std::size_t k = 1; k < numbered.size(); ++k) {
        const Numbered& prev = numbered[k - 1];
        const Numbered& cur = numbered[k];
        if (!samePrefix(prev, cur)) {
            first = k;
            continue;
        }
        if (cur.Number == prev.Number) {
            const Numbered& earliest = numbered[first];
            // The same bill written alike is told as a duplicate bill already.
            if (Trimmed(entries[cur.Position - 1].Bill.Bytes()) !=
                Trimmed(entries[earliest.Position - 1].Bill.Bytes()))
                out.push_back(Finding{FindingKind::NumberRepeat, ekRcp, cur.Position, earliest.Position});
            continue;
        }
        first = k;
        if (cur.Number > prev.Number + 1)
            out.push_back(
                Finding{FindingKind::NumberGap, ekRcp, cur.Position, 0, prev.Number + 1, cur.Number - 1});
    }
}

void CheckVat(const TVrkObj& doc, TEntryKind kind, std::vector<Finding>& out)
{
    const std::uint16_t count = doc.Count(kind);
    if (count == 0)
        return;
    const TEntryRec* entries = doc.Entry(kind, 1);
    for (std::uint16_t i = 0; i < count; ++i) {
        const TEntryRec& e = entries[i];
        const auto position = static_cast<std::uint16_t>(i + 1);
        if (e.VatIncluded != 0) {
            if (e.Vat.Raw() != 0)
                out.push_back(Finding{FindingKind::IncludedWithVat, kind, position});
            continue;
        }
        const std::optional<Currency> expected = ExclusiveVat(e.Amount, e.Rate);
        // Half a satang is 50 ten-thousandths; a VAT that cannot be worked out is wrong too.
        if (!expected || (e.Vat.Raw() - expected->Raw() > 50 || expected->Raw() - e.Vat.Raw() > 50)) {
            Finding f{FindingKind::VatNotRate, kind, position};
            f.Expected = expected.value_or(Currency());
            out.push_back(f);
        }
    }
}

bool InMonths(const std::vector<BookMonth>& months, const TEntryRec& e)
{
    return std::any_of(months.begin(), months.end(), [&e](const BookMonth& m) {
        return m.Month == e.Month && (m.Year == 0 || m.Year == e.Year);
    });
}

void CheckMonths(const TVrkObj& doc, const std::vector<BookMonth>& months, TEntryKind kind,
                 std::vector<Finding>& out)
{
    const std::uint16_t count = doc.Count(kind);
    if (count == 0 || months.empty())
        return;
    const TEntryRec* entries = doc.Entry(kind, 1);
    for (std::uint16_t i = 0; i < count; ++i)
        if (!InMonths(months, entries[i]))
            out.push_back(Finding{FindingKind::OutsideMonth, kind, static_cast<std::uint16_t>(i + 1)});
}

// The month names in a header text, in order, with the year written after
// each (0 when none follows before the next month).
struct Named {
    int Month;
    int Year;
    bool RangeFromPrevious; // "-" or "ถึง" between this and the month before
};

std::vector<Named> NamedMonths(std::string_view text)
{
    std::vector<Named> named;
    bool joined = false;
    std::size_t i = 0;
    while (i < text.size()) {
        int month = 0;
        std::size_t length = 0;
        for (int m = 0; m < 12 && month == 0; ++m)
            for (const std::string_view name : {kMonthNames[m], kMonthShort[m]})
                if (text.substr(i, name.size()) == name) {
                    month = m + 1;
                    length = name.size();
                    break;
                }
        if (month != 0) {
            named.push_back(Named{month, 0, joined && !named.empty()});
            joined = false;
            i += length;
            continue;
        }
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            std::size_t end = i;
            int value = 0;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9' && end - i < 5)
                value = value * 10 + (text[end++] - '0');
            if (end - i == 4 && !named.empty() && named.back().Year == 0)
                for (auto it = named.rbegin(); it != named.rend() && it->Year == 0; ++it)
                    it->Year = value; // "มกราคม - มีนาคม 2567": the year of both
            i = end;
            continue;
        }
        constexpr std::string_view kTo = "ถึง";
        if (text.substr(i, kTo.size()) == kTo) {
            joined = true;
            i += kTo.size();
            continue;
        }
        if (c == '-')
            joined = true;
        else if (c != ' ' && !named.empty())
            joined = false; // other words between two months: two months, no range
        // On by one character of UTF-8.
        const auto lead = static_cast<unsigned char>(c);
        i += lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    }
    return named;
}

std::vector<BookMonth> HeaderMonths(const TVrkObj& doc)
{
    std::vector<BookMonth> months;
    for (const std::string& text : {doc.GetHeaderLeft(), doc.GetHeaderCenter(), doc.GetHeaderRight()}) {
        const std::vector<Named> named = NamedMonths(text);
        for (std::size_t k = 0; k < named.size(); ++k) {
            const Named& n = named[k];
            if (n.RangeFromPrevious) {
                // Fill the months between the previous one and this.
                int year = named[k - 1].Year, month = named[k - 1].Month;
                for (int guard = 0; guard < 120; ++guard) {
                    if (++month > 12) {
                        month = 1;
                        year = year == 0 ? 0 : year + 1;
                    }
                    if (month == n.Month && (year == n.Year || year == 0 || n.Year == 0))
                        break;
                    months.push_back(BookMonth{year, month});
                }
            }
            months.push_back(BookMonth{n.Year, n.Month});
        }
    }
    return months;
}

} // namespace

std::string_view ThaiMonthName(int month)
{
    return month >= 1 && month <= 12 ? kMonthNames[month - 1] : std::string_view();
}

std::vector<BookMonth> DocumentMonths(const TVrkObj& doc)
{
    std::vector<BookMonth> months = HeaderMonths(doc);
    if (!months.empty())
        return months;
    // Counts by year, each with its twelve months; most documents have one year.
    struct YearCounts {
        int Year;
        std::array<std::uint32_t, 13> Months;
    };
    std::vector<YearCounts> years;
    std::size_t last = 0;
    for (const TEntryKind kind : {ekRcp, ekPmt}) {
        const std::uint16_t count = doc.Count(kind);
        const TEntryRec* entries = count ? doc.Entry(kind, 1) : nullptr;
        for (std::uint16_t i = 0; i < count; ++i) {
            const TEntryRec& e = entries[i];
            if (e.Month < 1 || e.Month > 12)
                continue;
            if (last >= years.size() || years[last].Year != e.Year) {
                last = 0;
                while (last < years.size() && years[last].Year != e.Year)
                    ++last;
                if (last == years.size())
                    years.push_back(YearCounts{e.Year, {}});
            }
            ++years[last].Months[e.Month];
        }
    }
    BookMonth best;
    std::uint32_t most = 0;
    for (const YearCounts& y : years)
        for (int m = 1; m <= 12; ++m)
            if (y.Months[m] > most || (y.Months[m] == most && most > 0 &&
                                       DateKey(y.Year, m, 1) < DateKey(best.Year, best.Month, 1))) {
                most = y.Months[m];
                best = BookMonth{y.Year, m};
            }
    if (most > 0)
        months.push_back(best);
    return months;
}

std::vector<Finding> CheckBook(const TVrkObj& doc)
{
    std::vector<Finding> findings;
    const std::vector<BookMonth> months = DocumentMonths(doc);
    for (const TEntryKind kind : {ekRcp, ekPmt}) {
        std::vector<Finding> list;
        CheckSameBill(doc, kind, list);
        if (kind == ekRcp)
            CheckNumbering(doc, list);
        CheckMonths(doc, months, kind, list);
        CheckVat(doc, kind, list);
        std::stable_sort(list.begin(), list.end(),
                         [](const Finding& a, const Finding& b) { return a.Position < b.Position; });
        findings.insert(findings.end(), list.begin(), list.end());
    }
    return findings;
}

std::string FindingText(const TVrkObj& doc, const Finding& f)
{
    auto number = [](std::int64_t n) { return std::to_string(n); };
    const std::string fullBill = doc.GetBill(f.List, f.Position);
    const std::string bill(Trimmed(fullBill));
    std::string line = (f.List == ekRcp ? "รายรับ" : "รายจ่าย");
    line += " ลำดับที่ " + number(f.Position) + ": ";
    switch (f.Kind) {
    case FindingKind::SameBill:
        line += "เลขที่บิล " + bill + " ซ้ำกับลำดับที่ " + number(f.Other);
        break;
    case FindingKind::NumberGap: {
        // The missing numbers written as the bill writes its own: prefix and width.
        std::size_t digits = 0;
        while (digits < bill.size() && bill[bill.size() - 1 - digits] >= '0' &&
               bill[bill.size() - 1 - digits] <= '9')
            ++digits;
        const std::string prefix = bill.substr(0, bill.size() - digits);
        auto written = [&](std::int64_t n) {
            std::string text = std::to_string(n);
            if (text.size() < digits)
                text.insert(0, digits - text.size(), '0');
            return prefix + text;
        };
        line += "เลขที่บิลขาดช่วงก่อน " + bill + ": ไม่มี " + written(f.From);
        if (f.To != f.From)
            line += " ถึง " + written(f.To);
        break;
    }
    case FindingKind::NumberRepeat: {
        const std::string other = doc.GetBill(f.List, f.Other);
        line +=
            "เลขที่บิล " + bill + " ซ้ำเลขที่กับลำดับที่ " + number(f.Other) + " (" + std::string(Trimmed(other)) + ")";
    } break;
    case FindingKind::OutsideMonth:
        line += "วันที่ " + number(doc.GetDay(f.List, f.Position)) + "-" +
                number(doc.GetMonth(f.List, f.Position)) + "-" + number(doc.GetYear(f.List, f.Position)) +
                " อยู่นอกเดือนของสมุด";
        break;
    case FindingKind::VatNotRate: {
        const Currency vat = doc.GetVat(f.List, f.Position);
        const Currency amount = doc.GetAmount(f.List, f.Position);
        const Currency rate = doc.GetRate(f.List, f.Position);
        if (!ExclusiveVat(amount, rate)) {
            line += "ภาษีแยกคำนวณจากจำนวนเงินและอัตราไม่ได้ (เกินขนาดตัวเลข)";
            break;
        }
        // Four decimals where two would show the same text for both.
        auto shown = [&](Currency v) {
            if (FormatAmount(vat) != FormatAmount(f.Expected))
                return FormatAmount(v);
            const std::int64_t raw = v.Raw();
            const std::uint64_t mag =
                raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
            std::string frac = std::to_string(mag % 10000);
            frac.insert(0, 4 - frac.size(), '0');
            return std::string(raw < 0 ? "-" : "") + std::to_string(mag / 10000) + "." + frac;
        };
        line += "ภาษี " + shown(vat) + " ไม่ตรงกับ " + FormatAmount(amount) + " × " + FormatAmount(rate) +
                "% = " + shown(f.Expected);
        break;
    }
    case FindingKind::IncludedWithVat:
        line += "รายการรวมภาษีแต่มีภาษี " + FormatAmount(doc.GetVat(f.List, f.Position));
        break;
    }
    return line;
}

} // namespace vrk
