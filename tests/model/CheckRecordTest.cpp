#include "model/CheckRecord.h"
#include "model/CheckFindings.h"
#include "model/CheckSeries.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace vrk::bookcheck {
namespace {

// What one reading gives for a run of records: the columns, and the bills
// sent to the numbering (receipts) or the duplicate search.
struct Read {
    Read(std::size_t count, bool receipts)
        : Bill(count), Length(count), Date(count), Vat(count), Hashes(count + 8), Receipts(receipts)
    {
        Numbered.Start(static_cast<std::uint16_t>(count));
    }
    RecordColumns Columns() { return {Bill.data(), Length.data(), Date.data(), Vat.data()}; }
    std::vector<std::uint64_t> Bill;
    std::vector<std::uint8_t> Length;
    std::vector<std::uint32_t> Date;
    std::vector<std::uint8_t> Vat;
    std::vector<std::uint64_t> Hashes;
    bool Receipts;
    SeriesKeys Numbered;
    BillSink Sink{Receipts ? &Numbered : nullptr, Hashes.data()};
    std::vector<std::uint64_t> Sent() const { return {Hashes.begin(), Hashes.begin() + Sink.Hashed}; }
    std::vector<std::uint64_t> Keys()
    {
        Numbered.Finish();
        return {Numbered.Keys().begin(), Numbered.Keys().end()};
    }
};

// Records of every shape a file may hold: random bytes, with fields set to
// the values where the reading changes its way (spaces around a bill,
// lengths beyond the field, digits, figures at the 64-bit bounds, VAT at
// the half-satang limit).
std::vector<TEntryRec> Records(std::size_t count, std::uint32_t seed)
{
    std::mt19937_64 random(seed);
    auto pick = [&](std::uint64_t below) { return random() % below; };
    const std::array<std::string, 12> bills = {"",         " ",   "A-07",   " 12", "12 ", "00000000",
                                               "12345678", "ABC", "ก-0042", "9",   "1 2", "INV12345"};
    const std::array<std::int64_t, 13> large = {std::numeric_limits<std::int64_t>::min(),
                                                std::numeric_limits<std::int64_t>::max(),
                                                std::int64_t{1} << 40,
                                                (std::int64_t{1} << 40) + 1,
                                                -(std::int64_t{1} << 40),
                                                std::int64_t{1} << 42,
                                                (std::int64_t{1} << 42) + 1,
                                                std::int64_t{1} << 22,
                                                (std::int64_t{1} << 22) + 1,
                                                std::int64_t{1} << 44,
                                                -(std::int64_t{1} << 43) - 7,
                                                (std::int64_t{1} << 41) * 3,
                                                0};
    std::vector<TEntryRec> records(count);
    for (TEntryRec& e : records) {
        auto* bytes = reinterpret_cast<unsigned char*>(&e);
        for (std::size_t b = 0; b < sizeof e; ++b)
            bytes[b] = static_cast<unsigned char>(random());
        if (pick(4) != 0) {
            // Bills of a few series, and of more series than the numbering keeps at hand.
            std::string bill = bills[pick(bills.size())];
            if (pick(3) == 0) {
                bill.assign(1, 'X');
                bill += std::to_string(pick(6000));
                bill += '-';
                bill += std::to_string(pick(99));
            }
            e.Bill.AssignBytes(bill);
            if (pick(8) == 0)
                e.Bill.Length = static_cast<std::uint8_t>(pick(256));
        }
        if (pick(3) != 0) {
            // An amount and rate of a real book, and VAT near amount × rate.
            const auto amount = static_cast<std::int64_t>(pick(2000000000)) - 1000000000;
            const auto rate = static_cast<std::int64_t>(pick(200000));
            const __int128 exact = static_cast<__int128>(amount) * rate;
            const auto vat =
                static_cast<std::int64_t>(exact / 1000000) + static_cast<std::int64_t>(pick(121)) - 60;
            e.Amount = Currency::FromRaw(amount);
            e.Rate = Currency::FromRaw(rate);
            e.Vat = Currency::FromRaw(vat);
        }
        if (pick(6) == 0)
            e.Amount = Currency::FromRaw(large[pick(large.size())]);
        if (pick(6) == 0)
            e.Rate = Currency::FromRaw(large[pick(large.size())]);
        if (pick(6) == 0)
            e.Vat = Currency::FromRaw(large[pick(large.size())]);
        if (pick(2) == 0)
            e.VatIncluded = static_cast<std::uint8_t>(pick(3));
    }
    return records;
}

TEST(CheckRecord, EightAtOnceReadsAsOneAtATime)
{
    // 8 k + 3 records: the last three are read one at a time.
    const std::vector<TEntryRec> records = Records(20003, 7);
    for (const bool receipts : {true, false}) {
        SCOPED_TRACE(receipts ? "receipts" : "payments");
        Read wide(records.size(), receipts);
        if (!ReadRecordsWide(records.data(), records.size(), wide.Columns(), wide.Sink))
            GTEST_SKIP() << "this processor has no 512-bit vectors";
        Read one(records.size(), receipts);
        for (std::size_t k = 0; k < records.size(); ++k) {
            ReadRecord(records[k], one.Columns(), k);
            SendBill(BillKey{one.Bill[k], one.Length[k]}, static_cast<std::uint16_t>(k + 1), one.Sink);
        }
        EXPECT_EQ(wide.Bill, one.Bill);
        EXPECT_EQ(wide.Length, one.Length);
        EXPECT_EQ(wide.Date, one.Date);
        EXPECT_EQ(wide.Vat, one.Vat);
        EXPECT_EQ(wide.Sent(), one.Sent());
        one.Numbered.NumberEach(); // the series too, one key at a time
        EXPECT_EQ(wide.Keys(), one.Keys());
        EXPECT_EQ(wide.Numbered.Most(), one.Numbered.Most());
        EXPECT_EQ(wide.Numbered.Series(), one.Numbered.Series());
        EXPECT_FALSE(wide.Sink.OneDate);
        // Both ways send bills both ways.
        EXPECT_GT(one.Sent().size(), records.size() / 4);
        if (receipts) {
            EXPECT_GT(one.Keys().size(), records.size() / 4);
        }
    }
}

TEST(CheckRecord, EightAtOnceMarkAsOneAtATime)
{
    // 8 k + 6 hashes, with bills entered again: some far apart, some in the
    // same eight, and top bits in one bitmap word.
    std::mt19937_64 random(5);
    std::vector<std::uint64_t> hashes;
    for (std::size_t k = 0; k < 20006; ++k) {
        const std::uint64_t kind = random() % 8;
        std::uint64_t h = random();
        if (kind == 0 && !hashes.empty())
            h = hashes[random() % hashes.size()];
        else if (kind == 1 && !hashes.empty())
            h = hashes.back();
        else if (kind == 2 && !hashes.empty())
            h = hashes.back() ^ (std::uint64_t{1} << (44 + random() % 6)); // another bit of the word
        hashes.push_back((h & kHashKept) | (k + 1));
    }
    constexpr int kShift = 64 - 18;
    std::vector<std::uint64_t> wideSeen(std::size_t{1} << 12), oneSeen(wideSeen.size());
    std::vector<std::uint64_t> wideLater(hashes.size() + 8), oneLater(hashes.size() + 8);
    std::size_t wideKept = 0;
    if (!MarkSeenWide(hashes.data(), hashes.size(), kShift, wideSeen.data(), wideLater.data(), wideKept))
        GTEST_SKIP() << "this processor has no 512-bit vectors";
    std::size_t oneKept = 0;
    for (const std::uint64_t h : hashes)
        MarkOne(h, kShift, oneSeen.data(), oneLater.data(), oneKept);
    ASSERT_GT(oneKept, hashes.size() / 4);
    EXPECT_EQ(wideSeen, oneSeen);
    wideLater.resize(wideKept);
    oneLater.resize(oneKept);
    EXPECT_EQ(wideLater, oneLater);
}

TEST(CheckRecord, OneDateIsToldOnlyWhenEveryRecordHasIt)
{
    // 8 k + 3 records of one month, then one of another day of it, then one
    // of another month: in the eights and among the last three.
    std::vector<TEntryRec> records(
        8 * 50 + 3, MakeEntry(5, 3, 2567, "A-1", "x", Currency(), Currency(), Currency(), Currency(), false));
    for (const std::size_t other : {std::size_t{0}, std::size_t{203}, records.size() - 1})
        for (const int month : {3, 4}) {
            std::vector<TEntryRec> book = records;
            book[other].Day = 9;
            book[other].Month = static_cast<std::uint8_t>(month);
            for (const bool wide : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << "record " << other << ", month " << month << (wide ? ", wide" : ""));
                Read read(book.size(), false);
                if (wide ? !ReadRecordsWide(book.data(), book.size(), read.Columns(), read.Sink) : false)
                    GTEST_SKIP() << "this processor has no 512-bit vectors";
                if (!wide)
                    ReadRecords(book.data(), book.size(), read.Columns(), read.Sink);
                EXPECT_EQ(read.Sink.OneDate, month == 3);
            }
        }
}

// Findings as written: each of the eight bytes a Finding.
std::vector<Finding> AsFindings(const std::vector<std::uint64_t>& written, std::size_t count)
{
    std::vector<Finding> findings(count);
    std::memcpy(static_cast<void*>(findings.data()), written.data(), count * sizeof(Finding));
    return findings;
}

TEST(CheckFindings, EightAtOnceWriteAsOneAtATime)
{
    std::mt19937 random(11);
    auto pick = [&](std::uint32_t below) { return random() % below; };
    // A list of 8 k + 5 entries: the last five are written one at a time.
    constexpr std::size_t kCount = 4005;
    std::vector<std::uint16_t> same(kCount);
    std::vector<std::uint32_t> numbering(kCount), dates(kCount);
    std::vector<std::uint8_t> outside(kCount), vat(kCount);
    for (std::size_t k = 0; k < kCount; ++k) {
        // Runs of 16 entries, each run with findings of some kinds only:
        // every set of kinds in turn, from none to all four.
        const std::size_t kinds = (k / 16) % 16;
        const bool withSame = (kinds & 1) != 0, withNumbering = (kinds & 2) != 0;
        const bool dated = (kinds & 4) != 0, taxed = (kinds & 8) != 0;
        same[k] = !withSame || pick(3) ? 0 : static_cast<std::uint16_t>(pick(65536));
        const auto kind = pick(2) ? FindingKind::NumberGap : FindingKind::NumberRepeat;
        numbering[k] = !withNumbering || pick(2) ? 0 : static_cast<std::uint32_t>(kind) << 16 | pick(65536);
        outside[k] = dated ? static_cast<std::uint8_t>(pick(2)) : 0;
        vat[k] = taxed ? static_cast<std::uint8_t>(pick(3)) : 0;
        // Years 2566 to 2568 (and one stored negative), months 0 to 15; in
        // a run without dates outside, January 2567, within every case's months.
        const std::int16_t year =
            pick(50) == 0 ? std::int16_t{-2567} : static_cast<std::int16_t>(2566 + pick(3));
        dates[k] = dated ? static_cast<std::uint32_t>(static_cast<std::uint16_t>(year)) << 8 | pick(16)
                         : std::uint32_t{2567} << 8 | 1;
    }
    struct Case {
        const char* Name;
        TEntryKind List;
        bool Receipts;
        bool OutsideGiven;
        MonthMask Months;
    };
    const Case cases[] = {
        {"receipts, months of one year", ekRcp, true, false,
         MonthMask{false, false, 2567, 0b0000'0000'0000'1110}},
        {"payments, months of any year", ekPmt, false, false,
         MonthMask{false, true, 0, 0b0001'0000'0000'0010}},
        {"payments, no months", ekPmt, false, false, MonthMask{}},
        {"receipts, months of several years", ekRcp, true, true, MonthMask{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const EntryFindings in{same.data(),
                               c.Receipts ? numbering.data() : nullptr,
                               c.OutsideGiven ? outside.data() : nullptr,
                               dates.data(),
                               c.Months,
                               vat.data()};
        std::vector<std::uint64_t> wide(FindingsRoom(kCount));
        std::size_t wideCount = 0;
        if (!WriteFindingsWide(c.List, kCount, in, wide.data(), wideCount))
            GTEST_SKIP() << "this processor has no 512-bit vectors";
        std::vector<std::uint64_t> one(FindingsRoom(kCount));
        const std::size_t oneCount = WriteFindingsFrom(c.List, 0, kCount, in, one.data());
        ASSERT_GT(oneCount, kCount / 4);
        EXPECT_EQ(AsFindings(wide, wideCount), AsFindings(one, oneCount));
    }
}

} // namespace
} // namespace vrk::bookcheck
