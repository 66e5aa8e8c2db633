#include "EntryTestSupport.h"

#include "model/Vat.h"

#include <cmath>

namespace vrk {
namespace {

using testing_support::EntryFixture;
using testing_support::Raw;

// ---- the arithmetic ----

struct VatCase {
    const char* name;
    std::int64_t amount; // ten-thousandths
    std::int64_t rate;
    bool included;
    std::int64_t vat;
    std::int64_t total;
};

void PrintTo(const VatCase& c, std::ostream* os)
{
    *os << c.name;
}

class VatArithmetic : public testing::TestWithParam<VatCase> {};

TEST_P(VatArithmetic, WorksInTenThousandthsRoundingHalfToEven)
{
    const VatCase& c = GetParam();
    const auto result = WorkOutVat(Raw(c.amount), Raw(c.rate), c.included);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->Vat, Raw(c.vat));
    EXPECT_EQ(result->Total, Raw(c.total));
}

const VatCase kVatCases[] = {
    {"Exclusive10PercentOf1234_56", 12345600, 100000, false, 1234560, 13580160},
    {"Exclusive7PercentOf100_55KeepsFourDecimals", 1005500, 70000, false, 70385, 1075885},
    {"Inclusive500At7", 5000000, 70000, true, 0, 5000000},
    {"Inclusive500At10", 5000000, 100000, true, 0, 5000000},
    {"Exclusive500At7", 5000000, 70000, false, 350000, 5350000},
    {"ExclusiveNegative100At10", -1000000, 100000, false, -100000, -1100000},
    {"ExclusiveAtRate0", 2000000, 0, false, 0, 2000000},
    // 0.05 × 7.5% = 0.00375 and 0.07 × 7.5% = 0.00525: halves go to the even digit.
    {"HalfGoesUpToEven", 500, 75000, false, 38, 538},
    {"HalfGoesDownToEven", 700, 75000, false, 52, 752},
    {"NegativeHalfGoesToEven", -500, 75000, false, -38, -538},
    // 3,074,890,252.01 × 7.5% = 230,616,768.900750 exactly: a half, to even.
    {"LargeAmountHalfToEven", 30748902520100, 75000, false, 2306167689008, 33055070209108},
};

INSTANTIATE_TEST_SUITE_P(Cases, VatArithmetic, testing::ValuesIn(kVatCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same sum worked in double lands one ten-thousandth off: its 53-bit
// mantissa cannot hold the product A × R, so the exact half is lost.
TEST(VatArithmeticPrecision, LargeAmountWhereADoubleRoundsTheOtherWay)
{
    const std::int64_t amount = 30748902520100; // 3,074,890,252.01
    const std::int64_t rate = 75000;            // 7.5%
    // Exactly, in integers: A × R = 2,306,167,689,007,500,000 millionths of a ten-thousandth.
    const __int128 product = static_cast<__int128>(amount) * rate;
    ASSERT_EQ(static_cast<std::int64_t>(product % 1000000), 500000); // a half
    ASSERT_EQ(static_cast<std::int64_t>(product / 1000000), 2306167689007);

    const double inDouble = std::nearbyint(static_cast<double>(amount) * rate / 100 / 10000);
    EXPECT_EQ(static_cast<std::int64_t>(inDouble), 2306167689007);
    EXPECT_EQ(ExclusiveVat(Raw(amount), Raw(rate)), Raw(2306167689008));
}

TEST(VatArithmeticPrecision, ResultsBeyondACurrencyValueGiveNothing)
{
    const Currency huge = Raw(9000000000000000000); // 900,000,000,000,000
    EXPECT_FALSE(ExclusiveVat(huge, Currency::FromUnits(200)).has_value());
    EXPECT_FALSE(WorkOutVat(huge, Currency::FromUnits(10), false).has_value()); // the total overflows
    EXPECT_TRUE(WorkOutVat(huge, Currency::FromUnits(10), true).has_value());
    EXPECT_FALSE(ToCurrency(1e30L).has_value());
    EXPECT_FALSE(AddExact(huge, huge).has_value());
}

// ---- the same rules live in the dialog ----

enum class Then { Nothing, SwitchToExclusive, TypeRate, EmptyRate };

struct FieldCase {
    const char* name;
    bool included;
    const char* rate;
    const char* amount;
    bool checkWhileTyping; // the amount as typed, before it is rounded to cents
    std::int64_t vatTyping, totalTyping;
    std::int64_t vat, total; // once the amount is committed
    Then then;
    const char* rateTyped;
    std::int64_t vatAfter, totalAfter;
    const char* vatShown;
    const char* totalShown;
};

void PrintTo(const FieldCase& c, std::ostream* os)
{
    *os << c.name;
}

class VatFields : public EntryFixture, public testing::WithParamInterface<FieldCase> {};

TEST_P(VatFields, FollowAmountRateAndKindAsTheUserTypes)
{
    const FieldCase& c = GetParam();
    NewDocument();
    ASSERT_TRUE(InDialog([] { ClickTool("spbAdd"); },
                         [&](TfrmVrkWork& d) {
                             QTest::mouseClick(c.included ? d.rdoInc : d.rdoExc, Qt::LeftButton);
                             TypeInto(d.cedtRate, c.rate);
                             TypeInto(d.cedtAmo, c.amount);
                             if (c.checkWhileTyping) {
                                 EXPECT_EQ(d.cedtVat->Value(), Raw(c.vatTyping));
                                 EXPECT_EQ(d.cedtTotal->Value(), Raw(c.totalTyping));
                             }
                             Press(Qt::Key_Tab);
                             EXPECT_EQ(d.cedtVat->Value(), Raw(c.vat));
                             EXPECT_EQ(d.cedtTotal->Value(), Raw(c.total));

                             switch (c.then) {
                             case Then::Nothing:
                                 break;
                             case Then::SwitchToExclusive:
                                 QTest::mouseClick(d.rdoExc, Qt::LeftButton);
                                 break;
                             case Then::TypeRate:
                                 TypeInto(d.cedtRate, c.rateTyped);
                                 break;
                             case Then::EmptyRate:
                                 d.cedtRate->setFocus(Qt::TabFocusReason);
                                 Press(Qt::Key_Backspace);
                                 EXPECT_EQ(d.cedtRate->text(), "");
                                 break;
                             }
                             EXPECT_EQ(d.cedtVat->Value(), Raw(c.vatAfter));
                             EXPECT_EQ(d.cedtTotal->Value(), Raw(c.totalAfter));
                             d.btnOK->setFocus(Qt::TabFocusReason);
                             EXPECT_EQ(d.cedtVat->text(), c.vatShown);
                             EXPECT_EQ(d.cedtTotal->text(), c.totalShown);
                             if (c.then == Then::EmptyRate) {
                                 EXPECT_EQ(d.cedtRate->text(), "0.00");
                             }
                             if (c.amount[0] == '-') {
                                 EXPECT_EQ(d.cedtAmo->palette().color(QPalette::Text), QColor(Qt::red));
                             }
                             Close(d);
                         }));
    // A minus typed first is, for a moment, no number.
    const std::vector<QString> reports = c.amount[0] == '-'
                                             ? std::vector<QString>{"'-' is not a valid floating point value"}
                                             : std::vector<QString>{};
    EXPECT_EQ(m_ui.ErrorReports(), reports);
    EXPECT_EQ(m_ui.Calls().size(), reports.size());
}

const FieldCase kFieldCases[] = {
    {"Exclusive10PercentOf1234_56", false, "10", "1234.56", true, 1234560, 13580160, 1234560, 13580160,
     Then::Nothing, nullptr, 1234560, 13580160, "123.46", "1,358.02"},
    {"Exclusive7PercentOf100_55", false, "7", "100.55", true, 70385, 1075885, 70385, 1075885, Then::Nothing,
     nullptr, 70385, 1075885, "7.04", "107.59"},
    {"InclusiveIgnoresTheRate", true, "10", "500", true, 0, 5000000, 0, 5000000, Then::TypeRate, "7", 0,
     5000000, "0.00", "500.00"},
    {"InclusiveThenExclusiveAt7", true, "7", "500", true, 0, 5000000, 0, 5000000, Then::SwitchToExclusive,
     nullptr, 350000, 5350000, "35.00", "535.00"},
    {"ExclusiveNegativeAmount", false, "10", "-100", true, -100000, -1100000, -100000, -1100000,
     Then::Nothing, nullptr, -100000, -1100000, "-10.00", "-110.00"},
    {"RateEmptiedWhileExclusive", false, "10", "200", true, 200000, 2200000, 200000, 2200000, Then::EmptyRate,
     nullptr, 0, 2000000, "0.00", "200.00"},
    {"RateTypedWhileExclusive", false, "10", "200", true, 200000, 2200000, 200000, 2200000, Then::TypeRate,
     "7.5", 150000, 2150000, "15.00", "215.00"},
    // While typing, the third decimal counts; leaving the field rounds the
    // amount to cents and works VAT and total out again.
    {"TypedDigitsBeyondCents", false, "10", "100.555", true, 100555, 1106105, 100560, 1106160, Then::Nothing,
     nullptr, 100560, 1106160, "10.06", "110.62"},
    {"LargeAmountHalfToEven", false, "7.5", "3074890252.01", false, 0, 0, 2306167689008, 33055070209108,
     Then::Nothing, nullptr, 2306167689008, 33055070209108, "230,616,768.90", "3,305,507,020.91"},
};

INSTANTIATE_TEST_SUITE_P(Cases, VatFields, testing::ValuesIn(kFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A typed amount or rate that is no number goes to the default error report
// with the platform's conversion message; VAT and total stay as they were.
TEST_F(EntryFixture, TextThatIsNoNumberIsReportedAndChangesNothing)
{
    NewDocument();
    ASSERT_TRUE(InDialog(
        [] { ClickTool("spbAdd"); },
        [&](TfrmVrkWork& d) {
            TypeInto(d.cedtAmo, "50");
            Press(Qt::Key_Backspace);
            EXPECT_EQ(d.cedtVat->Value(), Raw(5000)); // 5 at 10%
            EXPECT_EQ(d.cedtTotal->Value(), Raw(55000));
            Press(Qt::Key_Backspace);
            Type("-");
            EXPECT_EQ(m_ui.ErrorReports(), (std::vector<QString>{"'' is not a valid floating point value",
                                                                 "'-' is not a valid floating point value"}));
            EXPECT_EQ(d.cedtVat->Value(), Raw(5000));
            EXPECT_EQ(d.cedtTotal->Value(), Raw(55000));
            Press(Qt::Key_Backspace);
            m_ui.ClearCalls();
            Type("."); // a lone point reads as 0
            EXPECT_EQ(m_ui.Calls().size(), 0u);
            EXPECT_EQ(d.cedtVat->Value(), Currency());
            EXPECT_EQ(d.cedtTotal->Value(), Currency());
            Press(Qt::Key_Tab);
            EXPECT_EQ(d.cedtAmo->text(), "0.00");

            TypeInto(d.cedtAmo, "100");
            Press(Qt::Key_Tab);
            TypeInto(d.cedtRate, "-");
            EXPECT_EQ(m_ui.ErrorReports(), (std::vector<QString>{"'-' is not a valid floating point value"}));
            EXPECT_EQ(d.cedtVat->Value(), Raw(100000));
            EXPECT_EQ(d.cedtTotal->Value(), Raw(1100000));
            Type("5");
            EXPECT_EQ(d.cedtVat->Value(), Raw(-50000));
            EXPECT_EQ(d.cedtTotal->Value(), Raw(950000));

            // Inclusive ignores the rate, typed or not.
            QTest::mouseClick(d.rdoInc, Qt::LeftButton);
            m_ui.ClearCalls();
            TypeInto(d.cedtRate, "-");
            EXPECT_EQ(m_ui.Calls().size(), 0u);
            EXPECT_EQ(d.cedtTotal->Value(), Currency::FromUnits(100));
            Close(d);
        }));
}

} // namespace
} // namespace vrk
