#include "model/CheckRecord.h"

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

// What one reading gives for a run of records, column by column.
struct Read {
    explicit Read(std::size_t count)
        : Bill(count), Length(count), Date(count), Vat(count), Hash(count), Series(count), Number(count)
    {
    }
    RecordColumns Columns()
    {
        return {Bill.data(), Length.data(), Date.data(),  Vat.data(),
                Hash.data(), Series.data(), Number.data()};
    }
    std::vector<std::uint64_t> Bill;
    std::vector<std::uint8_t> Length;
    std::vector<std::uint32_t> Date;
    std::vector<std::uint8_t> Vat;
    std::vector<std::uint64_t> Hash;
    std::vector<std::uint64_t> Series;
    std::vector<std::int32_t> Number;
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
            const std::string& bill = bills[pick(bills.size())];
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
    const std::vector<TEntryRec> records = Records(20003, 7);
    Read wide(records.size());
    if (!ReadRecordsWide(records.data(), records.size(), wide.Columns()))
        GTEST_SKIP() << "this processor has no 512-bit vectors";
    Read one(records.size());
    for (std::size_t k = 0; k < records.size(); ++k)
        ReadRecord(records[k], one.Columns(), k);
    for (std::size_t k = 0; k < records.size(); ++k) {
        SCOPED_TRACE("record " + std::to_string(k));
        EXPECT_EQ(wide.Bill[k], one.Bill[k]);
        EXPECT_EQ(wide.Length[k], one.Length[k]);
        EXPECT_EQ(wide.Date[k], one.Date[k]);
        EXPECT_EQ(wide.Vat[k], one.Vat[k]);
        EXPECT_EQ(wide.Hash[k], one.Hash[k]);
        EXPECT_EQ(wide.Series[k], one.Series[k]);
        EXPECT_EQ(wide.Number[k], one.Number[k]);
        if (HasFailure())
            break;
    }
}

} // namespace
} // namespace vrk::bookcheck
