#include "model/BahtText.h"

#include <gtest/gtest.h>

namespace vrk {
namespace {

struct BahtCase {
    const char* name;
    std::int64_t raw; // ten-thousandths
    const char* text;
};

class BahtTextTest : public testing::TestWithParam<BahtCase> {};

TEST_P(BahtTextTest, Reads)
{
    EXPECT_EQ(BahtText(Currency::FromRaw(GetParam().raw)), GetParam().text);
}

constexpr std::int64_t kBaht = 10000;

INSTANTIATE_TEST_SUITE_P(
    Amounts, BahtTextTest,
    testing::Values(
        BahtCase{"zero", 0, "ศูนย์บาทถ้วน"}, BahtCase{"one", 1 * kBaht, "หนึ่งบาทถ้วน"},
        BahtCase{"ten", 10 * kBaht, "สิบบาทถ้วน"}, BahtCase{"eleven", 11 * kBaht, "สิบเอ็ดบาทถ้วน"},
        BahtCase{"twenty", 20 * kBaht, "ยี่สิบบาทถ้วน"}, BahtCase{"twentyOne", 21 * kBaht, "ยี่สิบเอ็ดบาทถ้วน"},
        BahtCase{"hundredOne", 101 * kBaht, "หนึ่งร้อยเอ็ดบาทถ้วน"},
        BahtCase{"hundredTen", 110 * kBaht, "หนึ่งร้อยสิบบาทถ้วน"},
        BahtCase{"taxToPay", 188747000, "หนึ่งหมื่นแปดพันแปดร้อยเจ็ดสิบสี่บาทเจ็ดสิบสตางค์"},
        BahtCase{"satangOnly", 5000, "ห้าสิบสตางค์"}, BahtCase{"oneSatang", 100, "หนึ่งสตางค์"},
        BahtCase{"satangReadOnTheirOwn", 1 * kBaht + 100, "หนึ่งบาทหนึ่งสตางค์"},
        BahtCase{"twentyOneSatang", 2100, "ยี่สิบเอ็ดสตางค์"},
        BahtCase{"allPlaces", 987654 * kBaht, "เก้าแสนแปดหมื่นเจ็ดพันหกร้อยห้าสิบสี่บาทถ้วน"},
        BahtCase{"million", 1000000 * kBaht, "หนึ่งล้านบาทถ้วน"},
        BahtCase{"millionOne", 1000001 * kBaht, "หนึ่งล้านเอ็ดบาทถ้วน"},
        BahtCase{"tenMillion", 10000000 * kBaht, "สิบล้านบาทถ้วน"},
        BahtCase{"twentyOneMillion", 21000000 * kBaht, "ยี่สิบเอ็ดล้านบาทถ้วน"},
        BahtCase{"millionMillion", 1000000000000 * kBaht, "หนึ่งล้านล้านบาทถ้วน"},
        BahtCase{"millionMillionOne", 1000000000001 * kBaht, "หนึ่งล้านล้านเอ็ดบาทถ้วน"},
        BahtCase{"largest", INT64_MAX,
                 "เก้าร้อยยี่สิบสองล้านสามแสนสามหมื่นเจ็ดพันสองร้อยสามล้านหกแสนแปดหมื่นห้าพันสี่ร้อยเจ็ดสิบเจ็ด"
                 "บาทห้าสิบแปดสตางค์"},
        BahtCase{"negative", -10 * kBaht, "ลบสิบบาทถ้วน"}, BahtCase{"negativeSatang", -5000, "ลบห้าสิบสตางค์"},
        BahtCase{"smallest", INT64_MIN,
                 "ลบเก้าร้อยยี่สิบสองล้านสามแสนสามหมื่นเจ็ดพันสองร้อยสามล้านหกแสนแปดหมื่นห้าพันสี่ร้อยเจ็ดสิบเจ็ด"
                 "บาทห้าสิบแปดสตางค์"},
        BahtCase{"halfSatangToEvenDown", 50, "ศูนย์บาทถ้วน"}, BahtCase{"halfSatangToEvenUp", 150, "สองสตางค์"},
        BahtCase{"roundsUpToABaht", 9950, "หนึ่งบาทถ้วน"},
        BahtCase{"negativeRoundingToZeroHasNoMinus", -40, "ศูนย์บาทถ้วน"}),
    [](const testing::TestParamInfo<BahtCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace vrk
