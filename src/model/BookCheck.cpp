#include "model/BookCheck.h"

#include "model/CheckFindings.h"
#include "model/CheckRecord.h"
#include "model/CheckSeries.h"
#include "model/EntryFilter.h"
#include "model/SecondThread.h"
#include "model/TaxNumber.h"
#include "model/Vat.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>

namespace vrk {

namespace {

using namespace bookcheck;

constexpr std::array<std::string_view, 12> kMonthNames = {"มกราคม",  "กุมภาพันธ์", "มีนาคม",    "เมษายน",
                                                          "พฤษภาคม", "มิถุนายน",  "กรกฎาคม",  "สิงหาคม",
                                                          "กันยายน",  "ตุลาคม",   "พฤศจิกายน", "ธันวาคม"};
constexpr std::array<std::string_view, 12> kMonthShort = {"ม.ค.", "ก.พ.", "มี.ค.", "เม.ย.", "พ.ค.", "มิ.ย.",
                                                          "ก.ค.", "ส.ค.", "ก.ย.", "ต.ค.",  "พ.ย.", "ธ.ค."};

// Entries counted by the month they are dated in, year by year (most
// documents have one year).
class MonthCounts final {
  public:
    // Dates as DateOf gives them; those of no month (0, 13 and beyond) are
    // not counted. Counted by runs of one date, as a book's dates run so.
    void Add(const std::uint32_t* dates, std::size_t count)
    {
        std::size_t k = 0;
        while (k < count) {
            const std::uint32_t date = dates[k];
            std::size_t end = k + 1;
            while (end + kBlock <= count && SameDate(dates + end, date))
                end += kBlock;
            while (end < count && dates[end] == date)
                ++end;
            const int month = static_cast<int>(date & 0xFF);
            if (month >= 1 && month <= 12)
                Add(static_cast<std::int16_t>(date >> 8), month, static_cast<std::uint32_t>(end - k));
            k = end;
        }
    }
    // count dates alike.
    void AddAlike(std::uint32_t date, std::size_t count)
    {
        const int month = static_cast<int>(date & 0xFF);
        if (month >= 1 && month <= 12)
            Add(static_cast<std::int16_t>(date >> 8), month, static_cast<std::uint32_t>(count));
    }
    void Add(const MonthCounts& other)
    {
        for (const YearCounts& y : other.m_years)
            for (int m = 1; m <= 12; ++m)
                if (y.Months[m] != 0)
                    Add(y.Year, m, y.Months[m]);
    }
    void Add(int year, int month, std::uint32_t count = 1)
    {
        if (m_last >= m_years.size() || m_years[m_last].Year != year) {
            m_last = 0;
            while (m_last < m_years.size() && m_years[m_last].Year != year)
                ++m_last;
            if (m_last == m_years.size())
                m_years.push_back(YearCounts{year, {}});
        }
        m_years[m_last].Months[static_cast<std::size_t>(month)] += count;
    }
    // The month most entries fall in, the earliest of equals; none without entries.
    std::vector<BookMonth> Most() const
    {
        BookMonth best;
        std::uint32_t most = 0;
        for (const YearCounts& y : m_years)
            for (int m = 1; m <= 12; ++m)
                if (y.Months[m] > most || (y.Months[m] == most && most > 0 &&
                                           DateKey(y.Year, m, 1) < DateKey(best.Year, best.Month, 1))) {
                    most = y.Months[m];
                    best = BookMonth{y.Year, m};
                }
        if (most > 0)
            return {best};
        return {};
    }

  private:
    // Runs of one month are long (a month's book is one run): they are
    // found a block at a time.
    static constexpr std::size_t kBlock = 16;
    static bool SameDate(const std::uint32_t* dates, std::uint32_t date)
    {
        std::uint32_t differ = 0;
        for (std::size_t i = 0; i < kBlock; ++i)
            differ |= dates[i] ^ date;
        return differ == 0;
    }

    struct YearCounts {
        int Year;
        std::array<std::uint32_t, 13> Months;
    };
    std::vector<YearCounts> m_years;
    std::size_t m_last = 0;
};

// A bill's hash as the duplicate search sorts it: the top 48 bits of the hash
// above the entry's position. The sort takes the top 24 bits in two digits.
constexpr int kHashDigitBits = 12;
constexpr int kHashLowShift = 64 - 2 * kHashDigitBits;
constexpr std::uint64_t kHashDigitMask = (std::uint64_t{1} << kHashDigitBits) - 1;

// What one pass over a list's records leaves for the checks, so that each
// record is read once: each bill as a key, each date, each VAT finding, and
// the bills' hashes for the duplicate search.
class ListScan final {
  public:
    // With numbered (receipts), the numbered bills go to the receipts'
    // numbering rather than to the duplicate search, which finds their
    // duplicates among equal numbers.
    void Scan(const TEntryRec* entries, std::uint16_t count, MonthCounts* months, SeriesKeys* numbered)
    {
        if (numbered != nullptr)
            numbered->Start(count);
        m_count = count;
        m_bytes.resize(count);
        m_lengths.resize(count);
        m_dates.resize(count);
        m_vat.resize(count);
        m_hashes.resize(std::size_t{count} + 8);
        BillSink sink{numbered, m_hashes.data()};
        ReadRecords(entries, count,
                    RecordColumns{m_bytes.data(), m_lengths.data(), m_dates.data(), m_vat.data()}, sink);
        m_hashes.resize(sink.Hashed);
        if (numbered != nullptr)
            numbered->Finish();
        if (months != nullptr && sink.OneDate && count != 0)
            months->AddAlike(m_dates[0], count);
        else if (months != nullptr)
            months->Add(m_dates.data(), count);
    }

    std::uint16_t Count() const { return m_count; }
    BillKey Bill(std::uint16_t position) const
    {
        return BillKey{m_bytes[position - 1u], m_lengths[position - 1u]};
    }
    // From the first entry.
    const std::uint32_t* Dates() const { return m_dates.data(); }
    const std::uint8_t* Vats() const { return m_vat.data(); }

    // For each position the earlier one with the same bill (0: none). The
    // hashes are sorted (by their top bits, keeping the list's order among
    // equals) and compared with their neighbours, as a table of the largest
    // list's bills would not stay in the cache.
    void SameBills(std::vector<std::uint16_t>& same)
    {
        same.assign(m_count + 1u, 0);
        KeepShared();
        SortHashes();
        std::vector<std::uint16_t> heads; // the first entry of each bill in a run of equal top bits
        for (std::size_t k = 0; k < m_hashes.size();) {
            std::size_t end = k + 1;
            while (end < m_hashes.size() &&
                   (m_hashes[end] >> kHashLowShift) == (m_hashes[k] >> kHashLowShift))
                ++end;
            if (end - k > 1) {
                heads.clear();
                for (; k < end; ++k) {
                    const auto position = static_cast<std::uint16_t>(m_hashes[k]);
                    const BillKey key = Bill(position);
                    std::uint16_t earlier = 0;
                    for (const std::uint16_t head : heads)
                        if (Bill(head) == key) {
                            earlier = head;
                            break;
                        }
                    if (earlier != 0)
                        same[position] = earlier;
                    else
                        heads.push_back(position);
                }
            }
            k = end;
        }
    }

  private:
    // Keeps only the hashes whose top bits another hash shares, in list
    // order: the others' bills are unique. In a book of distinct bills few
    // are left to sort. A bitmap of the top bits finds the hashes whose bits
    // were seen before; the hashes that share fewer top bits with one of
    // those (a bitmap small enough for the nearest cache) are kept.
    void KeepShared()
    {
        const std::size_t n = m_hashes.size();
        int bits = 10;
        while (bits < 20 && (std::size_t{1} << bits) < 16 * n)
            ++bits;
        m_seen.assign((std::size_t{1} << bits) / 64, 0);
        m_later.resize(n + 8);
        const std::size_t later = MarkSeen(m_hashes.data(), n, 64 - bits, m_seen.data(), m_later.data());
        const int few = std::min(bits, kFewBits);
        std::fill_n(m_seenAgain.begin(), (std::size_t{1} << few) / 64, 0);
        for (std::size_t k = 0; k < later; ++k) {
            const std::uint64_t b = m_later[k] >> (64 - few);
            m_seenAgain[b >> 6] |= std::uint64_t{1} << (b & 63);
        }
        std::size_t kept = 0;
        for (const std::uint64_t h : m_hashes) {
            const std::uint64_t b = h >> (64 - few);
            m_hashes[kept] = h;
            kept += (m_seenAgain[b >> 6] >> (b & 63)) & 1;
        }
        m_hashes.resize(kept);
    }

    void SortHashes()
    {
        m_low.fill(0);
        m_high.fill(0);
        for (const std::uint64_t h : m_hashes) {
            ++m_low[(h >> kHashLowShift) & kHashDigitMask];
            ++m_high[h >> (kHashLowShift + kHashDigitBits)];
        }
        m_spare.resize(m_hashes.size());
        auto scatter = [](const Column<std::uint64_t>& from, Column<std::uint64_t>& to,
                          std::array<std::uint32_t, 1u << kHashDigitBits>& counts, int shift) {
            std::uint32_t sum = 0;
            for (std::uint32_t& c : counts)
                sum += std::exchange(c, sum);
            for (const std::uint64_t h : from)
                to[counts[(h >> shift) & kHashDigitMask]++] = h;
        };
        scatter(m_hashes, m_spare, m_low, kHashLowShift);
        scatter(m_spare, m_hashes, m_high, kHashLowShift + kHashDigitBits);
    }

    std::uint16_t m_count = 0;
    Column<std::uint64_t> m_bytes;
    Column<std::uint8_t> m_lengths;
    Column<std::uint32_t> m_dates;
    Column<std::uint8_t> m_vat;
    Column<std::uint64_t> m_hashes; // of the bills not empty
    Column<std::uint64_t> m_spare;
    static constexpr int kFewBits = 15;
    std::vector<std::uint64_t> m_seen;                            // the hashes' top bits, seen
    Column<std::uint64_t> m_later;                                // hashes whose top bits were seen before
    std::array<std::uint64_t, (1u << kFewBits) / 64> m_seenAgain; // their fewer top bits
    std::array<std::uint32_t, 1u << kHashDigitBits> m_low{};      // counts of the first digit
    std::array<std::uint32_t, 1u << kHashDigitBits> m_high{};     // and of the second
};

// The numbering finding of each receipt, by position (each has at most one):
// its kind and the other entry, 0 for none. A numbered receipt with the bill
// of an earlier one is told in the duplicate search's list (same, by
// position), where numbered receipts have no other.
class NumberingFindings final {
  public:
    NumberingFindings(std::size_t count, std::uint16_t* same) : m_at(count + 1, 0), m_same(same) {}
    void Set(FindingKind kind, std::uint16_t position, std::uint16_t other)
    {
        m_at[position] = static_cast<std::uint32_t>(kind) << 16 | other;
    }
    // A numbered receipt's bill is that of an earlier one (other).
    void SetSame(std::uint16_t position, std::uint16_t other) { m_same[position] = other; }
    // Forgets what was found of the keys' receipts.
    void Clear(const Column<std::uint64_t>& keys)
    {
        std::fill(m_at.begin(), m_at.end(), 0);
        for (const std::uint64_t key : keys)
            m_same[PositionIn(key)] = 0;
    }
    // By position, from 0.
    const std::uint32_t* At() const { return m_at.data(); }

  private:
    std::vector<std::uint32_t> m_at;
    std::uint16_t* m_same;
};

// The other bills of the number a walk has reached: the first entry of
// each bill written otherwise than the number's first entry.
struct OtherBills {
    std::uint64_t Of = 0; // the first entry of the number (its key)
    std::array<std::uint16_t, 8> First{};
    std::size_t Count = 0;
};

// Another entry (position) of the number reached, whose first entry is first.
// The same bill written alike is told as a duplicate bill: of the first
// with that bill. A number is written at most eight ways (with leading
// zeros), so the bills are few.
void SameNumber(const ListScan& scan, std::uint64_t first, std::uint16_t position, OtherBills& others,
                NumberingFindings& out)
{
    if (others.Of != first) {
        others.Of = first;
        others.Count = 0;
    }
    const BillKey bill = scan.Bill(position);
    const std::uint16_t head = PositionIn(first);
    if (scan.Bill(head) == bill) {
        out.SetSame(position, head);
        return;
    }
    for (std::size_t h = 0; h < others.Count; ++h)
        if (scan.Bill(others.First[h]) == bill) {
            out.SetSame(position, others.First[h]);
            out.Set(FindingKind::NumberRepeat, position, head);
            return;
        }
    if (others.Count < others.First.size())
        others.First[others.Count++] = position;
    out.Set(FindingKind::NumberRepeat, position, head);
}

// One step of a walk of a series in rising order (equal numbers in list
// order): key, reached after first, the first entry of the number before (or
// of the same number). The entries of one number reach it in list order;
// those with the same bill as an earlier one are duplicates, the others
// repeats. Inline, so that a loop keeps first in a register.
inline void WalkStep(const ListScan& scan, std::uint64_t key, std::uint64_t& first, OtherBills& others,
                     NumberingFindings& out, int numberBits = kNumberBits)
{
    const std::int32_t number = NumberIn(key, numberBits);
    const std::int32_t last = NumberIn(first, numberBits);
    if (number == last) [[unlikely]] {
        SameNumber(scan, first, PositionIn(key), others, out);
        return;
    }
    if (number > last + 1)
        out.Set(FindingKind::NumberGap, PositionIn(key), PositionIn(first));
    first = key;
}

// Walks the numbers of one series in rising order.
class SeriesWalk final {
  public:
    SeriesWalk() = default;
    explicit SeriesWalk(std::uint64_t first) : m_first(first) {}
    bool Started() const { return m_first != 0; }
    std::int32_t Last() const { return NumberIn(m_first); }
    void Next(const ListScan& scan, std::uint64_t key, NumberingFindings& out)
    {
        WalkStep(scan, key, m_first, m_others, out);
    }

  private:
    std::uint64_t m_first = 0; // the first entry of the number reached
    OtherBills m_others;
};

// The numbering in list order, for a shop that enters its receipts in the
// order of their numbers (and keeps a few series). False once a number runs
// backwards or the series are many: the keys need sorting then.
constexpr std::size_t kFewSeries = 16;

bool WalkNumbering(const ListScan& scan, const Column<std::uint64_t>& keys, NumberingFindings& out)
{
    std::array<SeriesWalk, kFewSeries + 1> walks;
    for (const std::uint64_t key : keys) {
        const std::uint16_t series = SeriesOf(key);
        if (series > kFewSeries)
            return false;
        SeriesWalk& walk = walks[series];
        if (!walk.Started()) {
            walk = SeriesWalk(key);
            continue;
        }
        if (NumberIn(key) < walk.Last())
            return false;
        walk.Next(scan, key, out);
    }
    return true;
}

// Sorts keys by series, then number (keys equal in both keep their order):
// a radix sort of digits of at most 12 bits, all counted in one pass. The
// numbers have numberBits bits, the fewest that hold the largest, and the
// series seriesBits. The digits are taken from the keys as they are when
// that needs no more passes; else the keys are rewritten first, series and
// number as one number of numberBits + seriesBits bits. Gives the bits the
// sorted keys give their numbers.
int RadixSort(Column<std::uint64_t>& keys, int numberBits, int seriesBits)
{
    constexpr int kMostDigit = 12;
    constexpr int kMostPasses = 4; // 16 series bits and 27 number bits
    static_assert(kMostPasses * kMostDigit >= 16 + kNumberBits);
    auto passesFor = [](int bits) { return (bits + kMostDigit - 1) / kMostDigit; };
    std::array<int, kMostPasses + 1> shift{};
    std::array<int, kMostPasses + 1> width{};
    int passes = 0;
    auto digits = [&](int from, int bits) {
        const int n = passesFor(bits);
        for (int d = 0; d < n; ++d) {
            width[passes] = (bits + n - 1) / n;
            shift[passes] = from + d * width[passes];
            ++passes;
        }
    };
    const int compact = passesFor(numberBits + seriesBits);
    int sortedNumberBits = kNumberBits;
    if (passesFor(numberBits) + passesFor(seriesBits) == compact) {
        digits(kPositionBits, numberBits);
        digits(kSeriesShift, seriesBits);
    } else {
        for (std::uint64_t& k : keys) {
            const std::uint64_t value = static_cast<std::uint64_t>(SeriesOf(k)) << numberBits |
                                        static_cast<std::uint64_t>(NumberIn(k));
            k = value << kPositionBits | PositionIn(k);
        }
        digits(kPositionBits, numberBits + seriesBits);
        sortedNumberBits = numberBits;
    }
    if (passes == 0)
        return sortedNumberBits;
    std::array<std::vector<std::uint32_t>, kMostPasses> counts;
    std::array<std::uint32_t*, kMostPasses> count{};
    std::array<std::uint64_t, kMostPasses> mask{};
    for (int p = 0; p < passes; ++p) {
        counts[p].assign(std::size_t{1} << width[p], 0);
        count[p] = counts[p].data();
        mask[p] = (std::uint64_t{1} << width[p]) - 1;
    }
    // The passes' digits counted together, the number of passes known to
    // the compiler.
    auto countDigits = [&]<int Passes>() {
        for (const std::uint64_t k : keys)
            for (int p = 0; p < Passes; ++p)
                ++count[p][(k >> shift[p]) & mask[p]];
    };
    switch (passes) {
    case 1:
        countDigits.operator()<1>();
        break;
    case 2:
        countDigits.operator()<2>();
        break;
    case 3:
        countDigits.operator()<3>();
        break;
    default:
        countDigits.operator()<4>();
        break;
    }
    Column<std::uint64_t> spare(keys.size());
    for (int p = 0; p < passes; ++p) {
        std::uint32_t* c = count[p];
        std::uint32_t sum = 0;
        for (std::size_t d = 0; d <= mask[p]; ++d)
            sum += std::exchange(c[d], sum);
        const int at = shift[p];
        const std::uint64_t m = mask[p];
        for (const std::uint64_t k : keys)
            spare[c[(k >> at) & m]++] = k;
        keys.swap(spare);
    }
    return sortedNumberBits;
}

int BitWidth(std::uint64_t value)
{
    return value == 0 ? 0 : 64 - __builtin_clzll(value);
}

// The numbering findings of the receipts; their duplicates in same.
NumberingFindings ReceiptNumbering(const ListScan& scan, SeriesKeys& numbered,
                                   std::vector<std::uint16_t>& same)
{
    NumberingFindings out(scan.Count(), same.data());
    Column<std::uint64_t>& keys = numbered.Keys();
    const bool few = numbered.Series() <= kFewSeries;
    if (few && WalkNumbering(scan, keys, out))
        return out;
    if (few)
        out.Clear(keys);
    const int numberBits =
        RadixSort(keys, BitWidth(static_cast<std::uint64_t>(numbered.Most())), BitWidth(numbered.Series()));
    if (keys.size() == 0)
        return out;
    // Each series in the order of its numbers, the entry reached kept in a
    // register rather than in a walk object.
    const int seriesShift = kPositionBits + numberBits;
    std::uint64_t first = keys[0];
    OtherBills others;
    for (std::size_t k = 1; k < keys.size(); ++k) {
        const std::uint64_t key = keys[k];
        if (((key ^ first) >> seriesShift) != 0)
            first = key; // the next series
        else
            WalkStep(scan, key, first, others, out, numberBits);
    }
    return out;
}

// The document's months as a mask, when they lie in one year (or any year):
// an empty mask for no months.
std::optional<MonthMask> MaskOf(const std::vector<BookMonth>& months)
{
    MonthMask mask;
    mask.Empty = months.empty();
    for (const BookMonth& m : months) {
        if (m.Year != months.front().Year)
            return std::nullopt;
        mask.Months |= static_cast<std::uint16_t>(1u << m.Month);
    }
    if (!months.empty()) {
        mask.AnyYear = months.front().Year == 0;
        mask.Year = static_cast<std::uint16_t>(months.front().Year);
    }
    return mask;
}

// Whether a date (DateOf) lies outside months of several years.
bool OutsideMonths(const std::vector<BookMonth>& months, std::uint32_t date)
{
    const int year = static_cast<std::int16_t>(date >> 8);
    const int month = static_cast<int>(date & 0xFF);
    return std::none_of(months.begin(), months.end(), [&](const BookMonth& m) {
        return m.Month == month && (m.Year == 0 || m.Year == year);
    });
}

// One list's check in three steps: its scan (counting its dates by month
// when the document's months are to be counted), its search of bills (and
// the receipts' numbering), and its findings written, which need the
// document's months. Not moved: the numbering points into same.
class ListCheck final {
  public:
    ListCheck(const TVrkObj& doc, TEntryKind kind)
        : m_kind(kind), m_count(doc.Count(kind)), m_entries(m_count ? doc.Entry(kind, 1) : nullptr)
    {
        if (kind == ekRcp)
            m_numbered.emplace();
    }
    ListCheck(const ListCheck&) = delete;
    ListCheck& operator=(const ListCheck&) = delete;

    void Scan(bool countMonths)
    {
        m_scan.Scan(m_entries, m_count, countMonths ? &m_months : nullptr,
                    m_numbered ? &*m_numbered : nullptr);
    }
    const MonthCounts& Months() const { return m_months; }

    void Search()
    {
        if (m_count == 0)
            return;
        m_scan.SameBills(m_same);
        if (m_numbered)
            m_numbering = ReceiptNumbering(m_scan, *m_numbered, m_same);
    }

    // In the order of the entries, each entry's in the order of their kinds.
    // Each possible finding is written and kept only when found, so that no
    // branch waits on what an entry holds.
    void Write(const std::vector<BookMonth>& months)
    {
        if (m_count == 0)
            return;
        const std::optional<MonthMask> mask = MaskOf(months);
        // Months of several years are tested one date at a time.
        std::vector<std::uint8_t> outside;
        if (!mask) {
            outside.resize(m_count);
            for (std::size_t k = 0; k < m_count; ++k)
                outside[k] = OutsideMonths(months, m_scan.Dates()[k]);
        }
        const EntryFindings found{m_same.data() + 1,
                                  m_numbered ? m_numbering.At() + 1 : nullptr,
                                  outside.empty() ? nullptr : outside.data(),
                                  m_scan.Dates(),
                                  mask.value_or(MonthMask{}),
                                  m_scan.Vats()};
        m_written = std::make_unique_for_overwrite<std::uint64_t[]>(FindingsRoom(m_count));
        m_found = WriteFindings(m_kind, m_count, found, m_written.get());
    }
    void AppendTo(std::vector<Finding>& out) const
    {
        const std::size_t begin = out.size();
        out.resize(begin + m_found);
        if (m_found != 0)
            std::memcpy(static_cast<void*>(out.data() + begin), m_written.get(), m_found * sizeof(Finding));
    }

  private:
    TEntryKind m_kind;
    std::uint16_t m_count;
    const TEntryRec* m_entries;
    ListScan m_scan;
    MonthCounts m_months;
    std::optional<SeriesKeys> m_numbered; // the receipts' numbered bills
    std::vector<std::uint16_t> m_same;
    NumberingFindings m_numbering{0, nullptr};
    std::unique_ptr<std::uint64_t[]> m_written;
    std::size_t m_found = 0;
};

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
    // An int: a list of 65,535 entries would wrap a 16-bit position back to 0.
    for (int n = 1; n <= count; ++n) {
        const auto position = static_cast<std::uint16_t>(n);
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

// Both lists have enough entries that checking the payments on a second
// thread gains more than handing them over costs.
bool TwoAtOnce(const TVrkObj& doc)
{
    constexpr std::uint16_t kEnough = 16384;
    return doc.CountRcp() >= kEnough && doc.CountPmt() >= kEnough;
}

// The months the findings are written with: those given (named in the
// header), or else those most entries fall in, counted in both lists' scans.
std::vector<BookMonth> WrittenMonths(const std::vector<BookMonth>& given, const ListCheck& receipts,
                                     const ListCheck& payments)
{
    if (!given.empty())
        return given;
    MonthCounts counts = receipts.Months();
    counts.Add(payments.Months());
    return counts.Most();
}

void CheckOneAfterOther(ListCheck& receipts, ListCheck& payments, const std::vector<BookMonth>& given)
{
    const bool countMonths = given.empty();
    receipts.Scan(countMonths);
    payments.Scan(countMonths);
    const std::vector<BookMonth> months = WrittenMonths(given, receipts, payments);
    for (ListCheck* list : {&receipts, &payments}) {
        list->Search();
        list->Write(months);
    }
}

// Runs work, then tells done; or tells done what work threw, and throws it.
template <class Work> void Tell(std::promise<void>& done, Work work)
{
    try {
        work();
    } catch (...) {
        done.set_exception(std::current_exception());
        throw;
    }
    done.set_value();
}

// The payments checked on a second thread while this one checks the
// receipts. Each thread writes its list's findings once both lists are
// scanned: the findings need the document's months, which may be counted
// from both lists' dates. False, with nothing done, when no second thread
// can be had.
bool CheckBothAtOnce(ListCheck& receipts, ListCheck& payments, const std::vector<BookMonth>& given)
{
    const bool countMonths = given.empty();
    std::promise<void> paymentsScanned;
    std::future<void> paymentsScannedFuture = paymentsScanned.get_future();
    std::future<void> receiptsScannedFuture;
    std::future<void> paymentsDone;
    // However this function is left, it waits for the second thread, which
    // uses what is declared above. receiptsScanned is declared after: on an
    // exception here it is broken first, which ends the second thread's work.
    struct Wait {
        std::future<void>& done;
        ~Wait()
        {
            if (done.valid())
                done.wait();
        }
    } waitForPayments{paymentsDone};
    std::promise<void> receiptsScanned;
    receiptsScannedFuture = receiptsScanned.get_future();
    try {
        paymentsDone = SecondThread::Start([&] {
            Tell(paymentsScanned, [&] { payments.Scan(countMonths); });
            payments.Search();
            receiptsScannedFuture.get();
            payments.Write(WrittenMonths(given, receipts, payments));
        });
    } catch (const std::system_error&) {
        return false; // no thread could be started
    }
    if (!paymentsDone.valid())
        return false;
    Tell(receiptsScanned, [&] { receipts.Scan(countMonths); });
    receipts.Search();
    paymentsScannedFuture.get();
    receipts.Write(WrittenMonths(given, receipts, payments));
    paymentsDone.get();
    return true;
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
    MonthCounts counts;
    for (const TEntryKind kind : {ekRcp, ekPmt}) {
        const std::uint16_t count = doc.Count(kind);
        const TEntryRec* entries = count ? doc.Entry(kind, 1) : nullptr;
        for (std::uint16_t i = 0; i < count; ++i)
            if (entries[i].Month >= 1 && entries[i].Month <= 12)
                counts.Add(entries[i].Year, entries[i].Month);
    }
    return counts.Most();
}

std::vector<Finding> CheckBook(const TVrkObj& doc, const TaxDetails* tax)
{
    return CheckBook(doc, tax, TwoAtOnce(doc));
}

std::vector<Finding> CheckBook(const TVrkObj& doc, const TaxDetails* tax, bool twoAtOnce)
{
    const std::vector<BookMonth> months = HeaderMonths(doc);
    ListCheck receipts(doc, ekRcp);
    ListCheck payments(doc, ekPmt);
    if (!twoAtOnce || !CheckBothAtOnce(receipts, payments, months))
        CheckOneAfterOther(receipts, payments, months);

    std::vector<Finding> findings;
    findings.reserve(std::size_t{doc.CountRcp()} + doc.CountPmt() + 1);
    if (tax != nullptr && tax->Shop && !tax->Shop->Tin.empty() && !CheckTaxNumber(tax->Shop->Tin).Ok())
        findings.push_back(Finding{FindingKind::BadTin, ekRcp, 0});
    for (const TEntryKind kind : {ekRcp, ekPmt}) {
        const auto begin = static_cast<std::ptrdiff_t>(findings.size());
        (kind == ekRcp ? receipts : payments).AppendTo(findings);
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
        const std::optional<Numbered> after = NumberOf(*doc.Entry(f.List, f.Other));
        const std::optional<Numbered> before = NumberOf(*doc.Entry(f.List, f.Position));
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
