#pragma once

#include "model/Book.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace vrk::bench {

// Descriptions as a book holds them: varied lengths (up to the 25 characters
// a description keeps), vowels and tone marks above and below.
inline constexpr const char* kDescriptions[] = {
    "ขายสินค้า",           "ค่าไฟฟ้า",           "ค่าน้ำประปา",          "ค่าเช่าสำนักงานเดือนนี้",
    "ขายส่งเครื่องเขียน",    "ค่าบริการซ่อมบำรุง",   "รับชำระหนี้ลูกค้าเก่า",    "ซื้อวัตถุดิบ",
    "ค่าโทรศัพท์และเน็ตบ้าน", "เงินเดือนพนักงาน",    "ค่าขนส่งสินค้าต่างจังหวัด", "ดอกเบี้ยรับ",
    "ค่าที่ปรึกษาบัญชี",       "ขายเศษวัสดุ",        "ค่าน้ำมันรถบรรทุก",      "ค่าโฆษณาหนังสือพิมพ์",
    "ค่าธรรมเนียมธนาคาร",  "รายได้ค่าบริการติดตั้ง", "ซื้ออุปกรณ์สำนักงาน",     "ค่ารับรองลูกค้า",
    "ขายสินค้าเงินผ่อน",     "ค่าประกันภัยรถยนต์",   "คืนเงินมัดจำ",          "ค่าซ่อมเครื่องปรับอากาศ",
};

// The word the comparison counts in each output (it is in some descriptions).
inline constexpr const char* kCountedWord = "สินค้า";

// A small generator, so that every run makes the same rows.
class Rows {
  public:
    explicit Rows(std::uint32_t seed) : m_state(seed) {}
    std::uint32_t Next(std::uint32_t below)
    {
        m_state = m_state * 1664525u + 1013904223u;
        return (m_state >> 8) % below;
    }

  private:
    std::uint32_t m_state;
};

// One entry of a real-looking book: a date in the month, a bill of its own,
// a description from the table and an amount from a few baht to millions.
inline TEntryRec VariedEntry(Rows& rows, bool payment)
{
    const int day = static_cast<int>(rows.Next(28)) + 1;
    const std::uint32_t kind = rows.Next(4);
    std::string bill;
    if (kind == 0)
        bill = std::to_string(rows.Next(900) + 100) + "-" + std::to_string(rows.Next(9000) + 1000);
    else if (kind == 1)
        bill = std::to_string(rows.Next(9000000) + 1000000);
    else if (kind == 2)
        bill = std::to_string(rows.Next(90) + 10) + "/" + std::to_string(rows.Next(90000) + 10000);
    else
        bill = std::to_string(rows.Next(99999) + 1);
    const char* desc = kDescriptions[rows.Next(sizeof kDescriptions / sizeof *kDescriptions)];
    // Satang too, and magnitudes spread over five decades.
    static constexpr long long kScale[] = {100, 1000, 10000, 100000, 1000000};
    const long long raw = (static_cast<long long>(rows.Next(1000000)) * kScale[rows.Next(5)] / 1000) * 100 +
                          static_cast<long long>(rows.Next(100)) * 100;
    const auto amount = Currency::FromRaw(payment ? -raw : raw);
    const auto vat = payment ? Currency() : Currency::FromRaw(raw * 7 / 10000 * 100);
    return MakeEntry(day, 3, 2543, bill, desc, amount, vat, amount + vat,
                     Currency::FromUnits(payment ? 0 : 7), false);
}

// A document of count real-looking receipts and count payments (count at
// most 65,535).
inline TVrkObj MakeDocument(int count)
{
    TVrkObj doc;
    Rows rows(20260301u);
    for (int i = 0; i < count; ++i) {
        doc.AddRcp(VariedEntry(rows, false));
        doc.AddPmt(VariedEntry(rows, true));
    }
    return doc;
}

// The rows the benchmarks used before, for comparison: every receipt the
// same description and bill, every payment too, amounts in one step.
inline TVrkObj MakeUniformDocument(int count)
{
    TVrkObj doc;
    for (int i = 0; i < count; ++i) {
        const auto amount = Currency::FromRaw(1000000 + i * 137);
        const auto vat = Currency::FromRaw((1000000 + i * 137) / 10);
        doc.AddRcp(MakeEntry(i % 28 + 1, i % 12 + 1, 2543, "123-4567", "ขายสินค้า", amount, vat, amount + vat,
                             Currency::FromUnits(10), false));
        doc.AddPmt(MakeEntry(i % 28 + 1, i % 12 + 1, 2543, "765-4321", "ค่าไฟฟ้า", -amount, Currency(), -amount,
                             Currency::FromUnits(7), true));
    }
    return doc;
}
// The largest document the format allows: 65,535 receipts and 65,535 payments.
inline TVrkObj MakeMaxDocument()
{
    return MakeDocument(65535);
}

// A file path in the temporary folder that is unique to this process.
inline std::string TempPath(const char* name)
{
    return "/tmp/vrk-bench-" + std::to_string(::getpid()) + "-" + name;
}

// The largest document, written once to a temporary file that is removed at exit.
inline const std::string& MaxDocumentFile()
{
    static const std::string path = TempPath("max.vx");
    static const bool written = [] {
        MakeMaxDocument().SaveToFile(path);
        std::atexit([] { ::unlink(path.c_str()); });
        return true;
    }();
    (void)written;
    return path;
}

} // namespace vrk::bench
