#include "BahtText.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vrk {
namespace {

constexpr std::array<std::string_view, 10> kDigits = {"ศูนย์", "หนึ่ง", "สอง", "สาม", "สี่",
                                                      "ห้า",  "หก",  "เจ็ด", "แปด", "เก้า"};
// The place names of a group of six digits, from its units up; tens are read apart.
constexpr std::array<std::string_view, 6> kPlaces = {"", "สิบ", "ร้อย", "พัน", "หมื่น", "แสน"};

// Reads 0..999,999; nothing for 0. A one in the units place is "เอ็ด" when any
// digit stands before it, in this group or (numberBefore) a higher one.
void AppendGroup(std::string& out, std::uint32_t group, bool numberBefore)
{
    std::array<unsigned, 6> digit{};
    for (unsigned& d : digit) {
        d = group % 10;
        group /= 10;
    }
    bool before = numberBefore;
    for (int place = 5; place >= 0; --place) {
        const unsigned d = digit[static_cast<std::size_t>(place)];
        if (d == 0)
            continue;
        if (place == 1) {
            if (d == 2)
                out += "ยี่";
            else if (d != 1)
                out += kDigits[d];
        } else if (place == 0 && d == 1 && before) {
            out += "เอ็ด";
        } else {
            out += kDigits[d];
        }
        out += kPlaces[static_cast<std::size_t>(place)];
        before = true;
    }
}

// Reads a whole number of any size: groups of six digits joined by "ล้าน".
void AppendNumber(std::string& out, std::uint64_t number)
{
    std::vector<std::uint32_t> groups; // lowest first
    do {
        groups.push_back(static_cast<std::uint32_t>(number % 1000000));
        number /= 1000000;
    } while (number != 0);
    bool before = false;
    for (std::size_t i = groups.size(); i-- > 0;) {
        AppendGroup(out, groups[i], before);
        before = before || groups[i] != 0;
        if (i > 0)
            out += "ล้าน";
    }
}

} // namespace

std::string BahtText(Currency value)
{
    const std::int64_t raw = value.Raw();
    const std::uint64_t cents = SatangMagnitude(value);
    const std::uint64_t baht = cents / 100;
    const auto satang = static_cast<std::uint32_t>(cents % 100);

    std::string out;
    if (cents == 0)
        return "ศูนย์บาทถ้วน";
    if (raw < 0)
        out += "ลบ";
    if (baht != 0) {
        AppendNumber(out, baht);
        out += "บาท";
    }
    if (satang == 0) {
        out += "ถ้วน";
    } else {
        AppendGroup(out, satang, false);
        out += "สตางค์";
    }
    return out;
}

} // namespace vrk
