#include "model/BookCheck.h"

#include "model/EntryFilter.h"
#include "model/TaxNumber.h"
#include "model/Vat.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string_view>
#include <utility>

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

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// bytes lies within a record's bill, so the eight bytes from its start are all
// within the record; those after the text are masked off.
BillKey KeyOf(std::string_view bytes)
{
    BillKey key;
    std::memcpy(&key.Bytes, bytes.data(), sizeof key.Bytes);
    key.Length = static_cast<std::uint8_t>(bytes.size());
    if (key.Length < 8)
        key.Bytes &= (std::uint64_t{1} << (8 * key.Length)) - 1;
    return key;
}

// An open-addressed table from a bill to the first entry that holds it. It
// grows with the distinct bills, so a list of few bills stays in the cache.
class FirstBill final {
  public:
    FirstBill() : m_slots(64) {}
    // The earlier position holding key, or 0 after recording this one.
    std::uint16_t Seen(BillKey key, std::uint16_t position)
    {
        Slot& slot = Find(key);
        if (slot.Position != 0)
            return slot.Position;
        slot = Slot{key.Bytes, position, key.Length};
        if (++m_used * 2 > m_slots.size())
            Grow();
        return 0;
    }

  private:
    struct Slot {
        std::uint64_t Bytes = 0;
        std::uint16_t Position = 0; // 0: empty
        std::uint8_t Length = 0;
    };
    Slot& Find(BillKey key)
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t i =
            static_cast<std::size_t>(((key.Bytes ^ key.Length) * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
        while (m_slots[i].Position != 0 && (m_slots[i].Bytes != key.Bytes || m_slots[i].Length != key.Length))
            i = (i + 1) & mask;
        return m_slots[i];
    }
    void Grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        for (const Slot& s : old)
            if (s.Position != 0)
                Find(BillKey{s.Bytes, s.Length}) = s;
    }
    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
};

// A receipt's bill split into the text before its last digits (the series)
// and the number they write; a bill holds at most eight digits.
struct Numbered {
    BillKey Series;
    BillKey Bill; // the whole bill
    std::int32_t Number;
    std::uint16_t Position;
};

std::optional<Numbered> NumberOf(const TEntryRec& e, std::uint16_t position)
{
    const std::string_view bill = Trimmed(e.Bill.Bytes());
    std::size_t digits = 0;
    while (digits < bill.size() && bill[bill.size() - 1 - digits] >= '0' &&
           bill[bill.size() - 1 - digits] <= '9')
        ++digits;
    if (digits == 0)
        return std::nullopt;
    std::int32_t number = 0;
    for (std::size_t k = bill.size() - digits; k < bill.size(); ++k)
        number = number * 10 + (bill[k] - '0');
    return Numbered{KeyOf(bill.substr(0, bill.size() - digits)), KeyOf(bill), number, position};
}

// Walks the numbers of one series in rising order (equal numbers in list order).
class SeriesWalk final {
  public:
    explicit SeriesWalk(const Numbered& first) : m_first(first) {}
    const BillKey& Series() const { return m_first.Series; }
    std::int32_t Last() const { return m_first.Number; }

    void Next(const Numbered& n, std::vector<Finding>& out)
    {
        if (n.Number == m_first.Number) {
            // The same bill written alike is told as a duplicate bill already.
            if (!(n.Bill == m_first.Bill))
                out.push_back(Finding{FindingKind::NumberRepeat, ekRcp, n.Position, m_first.Position});
            return;
        }
        if (n.Number > m_first.Number + 1)
            out.push_back(Finding{FindingKind::NumberGap, ekRcp, n.Position, m_first.Position});
        m_first = n;
    }

  private:
    Numbered m_first; // the first entry of the number reached
};

// The numbering in one pass over the receipts, for a shop that enters its
// receipts in the order of their numbers (and keeps a few series).
class NumberingWalk final {
  public:
    // False once a number runs backwards or the series are many: the walk
    // stops and the numbering needs SortedNumbering.
    bool Add(const TEntryRec* entries, std::uint16_t position, std::vector<Finding>& out)
    {
        if (!m_inOrder)
            return false;
        const std::optional<Numbered> n = NumberOf(entries[position - 1], position);
        if (!n)
            return true;
        if (m_last >= m_walks.size() || !(m_walks[m_last].Series() == n->Series)) {
            m_last = 0;
            while (m_last < m_walks.size() && !(m_walks[m_last].Series() == n->Series))
                ++m_last;
            if (m_last == m_walks.size()) {
                m_walks.emplace_back(*n);
                return m_inOrder = m_walks.size() <= kFewSeries;
            }
        }
        if (n->Number < m_walks[m_last].Last())
            return m_inOrder = false;
        m_walks[m_last].Next(*n, out);
        return true;
    }

  private:
    static constexpr std::size_t kFewSeries = 16;
    std::vector<SeriesWalk> m_walks;
    std::size_t m_last = 0; // the series of the receipt before
    bool m_inOrder = true;
};

// The numbering findings by sorting the receipts' numbers, by position.
std::vector<Finding> SortedNumbering(const TVrkObj& doc)
{
    std::vector<Finding> out;
    const std::uint16_t count = doc.CountRcp();
    const TEntryRec* entries = doc.Entry(ekRcp, 1);
    std::vector<Numbered> numbered;
    numbered.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i)
        if (const std::optional<Numbered> n = NumberOf(entries[i], static_cast<std::uint16_t>(i + 1)))
            numbered.push_back(*n);
    std::sort(numbered.begin(), numbered.end(), [](const Numbered& a, const Numbered& b) {
        if (a.Series.Length != b.Series.Length)
            return a.Series.Length < b.Series.Length;
        if (a.Series.Bytes != b.Series.Bytes)
            return a.Series.Bytes < b.Series.Bytes;
        return a.Number != b.Number ? a.Number < b.Number : a.Position < b.Position;
    });
    for (std::size_t k = 0; k < numbered.size();) {
        SeriesWalk walk(numbered[k]);
        for (++k; k < numbered.size() && numbered[k].Series == walk.Series(); ++k)
            walk.Next(numbered[k], out);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Finding& a, const Finding& b) { return a.Position < b.Position; });
    return out;
}

bool IsNumbering(const Finding& f)
{
    return f.Kind == FindingKind::NumberGap || f.Kind == FindingKind::NumberRepeat;
}

// Whether a VAT-separate entry's VAT is more than half a satang (50
// ten-thousandths) from its amount × rate, worked out as the entry dialog does.
bool VatOffRate(const TEntryRec& e)
{
    // The exact product first: the dialog's rounding lies within one
    // ten-thousandth of it, so a VAT well inside the limit needs no more.
    const __int128 exact = static_cast<__int128>(e.Amount.Raw()) * e.Rate.Raw();
    const __int128 off = static_cast<__int128>(e.Vat.Raw()) * 1000000 - exact;
    if (off > -49 * 1000000 && off < 49 * 1000000)
        return false;
    const std::optional<Currency> expected = ExclusiveVat(e.Amount, e.Rate);
    if (!expected)
        return true;
    const __int128 apart =
        static_cast<__int128>(e.Vat.Raw()) - expected->Raw(); // no overflow at the extremes
    return apart > 50 || apart < -50;
}

// The document's months as a test of an entry's date: a mask of months for a
// single year (or any year), else the list itself.
class MonthTest final {
  public:
    explicit MonthTest(const std::vector<BookMonth>& months) : m_months(months)
    {
        m_oneYear = !months.empty() && std::all_of(months.begin(), months.end(), [&](const BookMonth& m) {
            return m.Year == months.front().Year;
        });
        if (m_oneYear) {
            m_year = months.front().Year;
            for (const BookMonth& m : months)
                m_mask |= static_cast<std::uint16_t>(1u << m.Month);
        }
    }
    bool Outside(const TEntryRec& e) const
    {
        if (m_months.empty())
            return false;
        if (m_oneYear)
            return (m_year != 0 && e.Year != m_year) || e.Month > 12 || ((m_mask >> e.Month) & 1) == 0;
        return std::none_of(m_months.begin(), m_months.end(), [&e](const BookMonth& m) {
            return m.Month == e.Month && (m.Year == 0 || m.Year == e.Year);
        });
    }

  private:
    const std::vector<BookMonth>& m_months;
    bool m_oneYear = false;
    int m_year = 0;
    std::uint16_t m_mask = 0;
};

void CheckList(const TVrkObj& doc, TEntryKind kind, const std::vector<BookMonth>& months,
               std::vector<Finding>& out)
{
    const std::uint16_t count = doc.Count(kind);
    if (count == 0)
        return;
    const TEntryRec* entries = doc.Entry(kind, 1);
    const std::size_t begin = out.size();
    out.reserve(out.size() + count);
    FirstBill first;
    NumberingWalk numbering;
    bool numberedInOrder = kind == ekRcp;
    const MonthTest monthTest(months);
    // One pass in list order, each entry's findings in the order of their kinds.
    for (std::uint16_t i = 0; i < count; ++i) {
        const TEntryRec& e = entries[i];
        const auto position = static_cast<std::uint16_t>(i + 1);
        const std::string_view bill = Trimmed(e.Bill.Bytes());
        if (!bill.empty())
            if (const std::uint16_t earlier = first.Seen(KeyOf(bill), position))
                out.push_back(Finding{FindingKind::SameBill, kind, position, earlier});
        if (numberedInOrder)
            numberedInOrder = numbering.Add(entries, position, out);
        if (monthTest.Outside(e))
            out.push_back(Finding{FindingKind::OutsideMonth, kind, position});
        if (e.VatIncluded != 0) {
            if (e.Vat.Raw() != 0)
                out.push_back(Finding{FindingKind::IncludedWithVat, kind, position});
        } else if (VatOffRate(e)) {
            out.push_back(Finding{FindingKind::VatNotRate, kind, position});
        }
    }
    if (kind != ekRcp || numberedInOrder)
        return;
    // The numbers ran backwards somewhere: the numbering is worked out again
    // by sorting and merged in, by position and then kind.
    out.erase(std::remove_if(out.begin() + static_cast<std::ptrdiff_t>(begin), out.end(), IsNumbering),
              out.end());
    const std::vector<Finding> sorted = SortedNumbering(doc);
    const auto middle = static_cast<std::ptrdiff_t>(out.size());
    out.insert(out.end(), sorted.begin(), sorted.end());
    std::inplace_merge(out.begin() + static_cast<std::ptrdiff_t>(begin), out.begin() + middle, out.end(),
                       [](const Finding& a, const Finding& b) {
                           return a.Position != b.Position ? a.Position < b.Position : a.Kind < b.Kind;
                       });
}

// Who a party is: its tax number when given, else its name.
std::string PartyKey(const TaxParty& party)
{
    if (!party.Tin.empty())
        return "#" + party.Tin;
    return std::string(Trimmed(party.Name));
}

std::string InvoiceOf(const TVrkObj& doc, TEntryKind kind, std::uint16_t position, const TaxDetail& d)
{
    return std::string(Trimmed(d.Invoice.empty() ? doc.GetBill(kind, position) : d.Invoice));
}

// The findings of one list's tax details, in the order of the entries.
void CheckTaxList(const TVrkObj& doc, TEntryKind kind, const TaxDetails& tax, std::vector<Finding>& out)
{
    std::map<std::pair<std::string, std::string>, std::uint16_t> firstInvoice;
    const std::uint16_t count = doc.Count(kind);
    for (std::uint16_t position = 1; position <= count; ++position) {
        const TaxDetail* d = tax.At(kind, position);
        if (d == nullptr)
            continue;
        const std::string party = PartyKey(d->Party);
        const std::string invoice = InvoiceOf(doc, kind, position, *d);
        if (!party.empty() && !invoice.empty()) {
            const auto [it, first] = firstInvoice.try_emplace({party, invoice}, position);
            // Equal bills are told already as SameBill.
            const std::string_view bill = Trimmed(doc.Entry(kind, position)->Bill.Bytes());
            if (!first && (bill.empty() || bill != Trimmed(doc.Entry(kind, it->second)->Bill.Bytes())))
                out.push_back(Finding{FindingKind::SameInvoice, kind, position, it->second});
        }
        if (kind == ekPmt && d->InputCredit && Trimmed(d->Party.Tin).empty())
            out.push_back(Finding{FindingKind::NoSellerTin, kind, position});
        if (!d->Party.Tin.empty() && !CheckTaxNumber(d->Party.Tin).Ok())
            out.push_back(Finding{FindingKind::BadTin, kind, position});
    }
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

std::vector<Finding> CheckBook(const TVrkObj& doc, const TaxDetails* tax)
{
    std::vector<Finding> findings;
    if (tax != nullptr && tax->Shop && !tax->Shop->Tin.empty() && !CheckTaxNumber(tax->Shop->Tin).Ok())
        findings.push_back(Finding{FindingKind::BadTin, ekRcp, 0});
    const std::vector<BookMonth> months = DocumentMonths(doc);
    for (const TEntryKind kind : {ekRcp, ekPmt}) {
        const auto begin = static_cast<std::ptrdiff_t>(findings.size());
        CheckList(doc, kind, months, findings);
        if (tax == nullptr)
            continue;
        const auto middle = static_cast<std::ptrdiff_t>(findings.size());
        CheckTaxList(doc, kind, *tax, findings);
        std::inplace_merge(findings.begin() + begin, findings.begin() + middle, findings.end(),
                           [](const Finding& a, const Finding& b) {
                               return a.Position != b.Position ? a.Position < b.Position : a.Kind < b.Kind;
                           });
    }
    return findings;
}

std::string FindingText(const TVrkObj& doc, const Finding& f, const TaxDetails* tax)
{
    auto number = [](std::int64_t n) { return std::to_string(n); };
    if (f.Position == 0) {
        const std::string tin = tax && tax->Shop ? tax->Shop->Tin : std::string();
        return "ข้อมูลร้าน: เลขประจำตัวผู้เสียภาษีของร้าน " + tin + ": " + CheckTaxNumber(tin).Error;
    }
    const std::string fullBill = doc.GetBill(f.List, f.Position);
    const std::string bill(Trimmed(fullBill));
    const TaxDetail* detail = tax ? tax->At(f.List, f.Position) : nullptr;
    const TaxDetail none;
    const TaxDetail& d = detail ? *detail : none;
    std::string line = (f.List == ekRcp ? "รายรับ" : "รายจ่าย");
    line += " ลำดับที่ " + number(f.Position) + ": ";
    switch (f.Kind) {
    case FindingKind::SameInvoice:
        line += "ใบกำกับภาษีเลขที่ " + InvoiceOf(doc, f.List, f.Position, d) + " ของ " +
                std::string(Trimmed(d.Party.Name)) + " ซ้ำกับลำดับที่ " + number(f.Other);
        break;
    case FindingKind::NoSellerTin:
        line += "ขอเครดิตภาษีซื้อแต่ไม่มีเลขประจำตัวผู้เสียภาษีของผู้ขาย";
        if (!Trimmed(d.Party.Name).empty())
            line += " (" + std::string(Trimmed(d.Party.Name)) + ")";
        break;
    case FindingKind::BadTin:
        line += "เลขประจำตัวผู้เสียภาษีของ " + std::string(Trimmed(d.Party.Name)) + " " + d.Party.Tin + ": " +
                CheckTaxNumber(d.Party.Tin).Error;
        break;
    case FindingKind::SameBill:
        line += "เลขที่บิล " + bill + " ซ้ำกับลำดับที่ " + number(f.Other);
        break;
    case FindingKind::NumberGap: {
        // The missing numbers written as the bill writes its own: prefix and width.
        const std::optional<Numbered> after = NumberOf(*doc.Entry(f.List, f.Other), f.Other);
        const std::optional<Numbered> before = NumberOf(*doc.Entry(f.List, f.Position), f.Position);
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
        const std::int32_t from = after ? after->Number + 1 : 0;
        const std::int32_t to = before ? before->Number - 1 : 0;
        line += "เลขที่บิลขาดช่วงก่อน " + bill + ": ไม่มี " + written(from);
        if (to != from)
            line += " ถึง " + written(to);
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
        const std::optional<Currency> expected = ExclusiveVat(amount, rate);
        if (!expected) {
            line += "ภาษีแยกคำนวณจากจำนวนเงินและอัตราไม่ได้ (เกินขนาดตัวเลข)";
            break;
        }
        // Four decimals where two would show the same text for both.
        auto shown = [&](Currency v) {
            if (FormatAmount(vat) != FormatAmount(*expected))
                return FormatAmount(v);
            const std::int64_t raw = v.Raw();
            const std::uint64_t mag =
                raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
            std::string frac = std::to_string(mag % 10000);
            frac.insert(0, 4 - frac.size(), '0');
            return std::string(raw < 0 ? "-" : "") + std::to_string(mag / 10000) + "." + frac;
        };
        line += "ภาษี " + shown(vat) + " ไม่ตรงกับ " + FormatAmount(amount) + " × " + FormatAmount(rate) +
                "% = " + shown(*expected);
        break;
    }
    case FindingKind::IncludedWithVat:
        line += "รายการรวมภาษีแต่มีภาษี " + FormatAmount(doc.GetVat(f.List, f.Position));
        break;
    }
    return line;
}

} // namespace vrk
