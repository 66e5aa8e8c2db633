#include "model/BookCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace vrk {
namespace {

constexpr Currency S(std::int64_t satang)
{
    return Currency::FromRaw(satang * 100);
}

TEntryRec Separate(int day, const char* bill, std::int64_t satang, Currency vat)
{
    return MakeEntry(day, 3, 2567, bill, "ขายสินค้า", S(satang), vat, S(satang) + vat, Currency::FromUnits(7),
                     false);
}

TEntryRec Included(int day, const char* bill, std::int64_t satang, Currency vat = Currency())
{
    return MakeEntry(day, 3, 2567, bill, "ค่าไฟฟ้า", S(satang), vat, S(satang) + vat, Currency::FromUnits(7),
                     true);
}

// March 2567 as a shop keeps it: its own numbering without holes, VAT as worked
// out (one VAT off by exactly half a satang, which is no fault), bills apart.
TVrkObj CleanMonth()
{
    TVrkObj doc;
    doc.AddRcp(Separate(1, "R-0001", 10000, S(700)));
    doc.AddRcp(Separate(2, "R-0002", 10055, Currency::FromRaw(70385)));
    doc.AddRcp(Separate(3, "R-0003", 10000, Currency::FromRaw(70050)));
    doc.AddRcp(Included(3, "", 5000));
    doc.AddRcp(Included(4, "", 5000)); // bills left empty are not duplicates
    doc.AddPmt(Included(5, "7731", 120000));
    doc.AddPmt(Separate(6, "A-17", 3000, S(210)));
    return doc;
}

TaxParty Party(const char* name, const char* tin)
{
    TaxParty party;
    party.Name = name;
    party.Tin = tin;
    return party;
}

TaxDetail Detail(const char* name, const char* tin)
{
    TaxDetail detail;
    detail.Party = Party(name, tin);
    return detail;
}

// The month's tax details, sound: the shop's number, a buyer, a seller with its
// number, and a purchase claiming no input credit (so it needs no number).
TaxDetails CleanTax(const TVrkObj& doc)
{
    TaxDetails tax;
    tax.Fit(doc);
    tax.Shop = ShopProfile{};
    tax.Shop->Tin = "0105550001232";
    tax.Lists[ekRcp][0] = Detail("บริษัท ข้าวดี จำกัด", "3101700012341");
    tax.Lists[ekRcp][1] = Detail("บริษัท ข้าวดี จำกัด", "3101700012341");
    tax.Lists[ekPmt][0] = Detail("การไฟฟ้านครหลวง", "0994000165510");
    TaxDetail noCredit = Detail("ร้านป้าแดง", "");
    noCredit.InputCredit = false;
    tax.Lists[ekPmt][1] = noCredit;
    return tax;
}

TEST(BookCheck, CleanMonthHasNoFinding)
{
    const TVrkObj doc = CleanMonth();
    const TaxDetails tax = CleanTax(doc);
    for (const Finding& f : CheckBook(doc))
        ADD_FAILURE() << FindingText(doc, f);
    for (const Finding& f : CheckBook(doc, &tax))
        ADD_FAILURE() << FindingText(doc, f, &tax);
}

TEST(BookCheck, FindsOnePlantedFaultOfEachKind)
{
    TVrkObj doc = CleanMonth();
    doc.AddRcp(Separate(7, "R-0006", 10000, S(700))); // rcp 6: R-0004 and R-0005 missing
    doc.AddRcp(Separate(8, "R-02", 10000, S(700)));   // rcp 7: number 2 again, written otherwise
    doc.AddRcp(Separate(9, "R-0003", 10000, S(701))); // rcp 8: bill of rcp 3; VAT 7.01 ≠ 7.00
    doc.AddPmt(Included(10, "7731", 500, S(35)));     // pmt 3: bill of pmt 1; included with VAT
    doc.AddPmt(MakeEntry(1, 4, 2567, "B-1", "ค่าเช่า", S(100), S(7), S(107), Currency::FromUnits(7), false));

    const std::vector<std::string> expected = {
        "รายรับ ลำดับที่ 6: เลขที่บิลขาดช่วงก่อน R-0006: ไม่มี R-0004 ถึง R-0005",
        "รายรับ ลำดับที่ 7: เลขที่บิล R-02 ซ้ำเลขที่กับลำดับที่ 2 (R-0002)",
        "รายรับ ลำดับที่ 8: เลขที่บิล R-0003 ซ้ำกับลำดับที่ 3",
        "รายรับ ลำดับที่ 8: ภาษี 7.01 ไม่ตรงกับ 100.00 × 7.00% = 7.00",
        "รายจ่าย ลำดับที่ 3: เลขที่บิล 7731 ซ้ำกับลำดับที่ 1",
        "รายจ่าย ลำดับที่ 3: รายการรวมภาษีแต่มีภาษี 0.35",
        "รายจ่าย ลำดับที่ 4: วันที่ 1-4-2567 อยู่นอกเดือนของสมุด",
    };
    std::vector<std::string> found;
    for (const Finding& f : CheckBook(doc))
        found.push_back(FindingText(doc, f));
    EXPECT_EQ(found, expected);

    // With the tax details: the same invoice twice from one seller (bills
    // apart), a claim without the seller's number, bad check digits.
    doc.AddPmt(Separate(11, "A-18", 3000, S(210)));
    doc.AddPmt(Separate(12, "A-19", 3000, S(210)));
    doc.AddPmt(Separate(13, "", 3000, S(210)));
    TaxDetails tax = CleanTax(doc);
    tax.Shop->Tin = "0105550001239";
    tax.Lists[ekRcp][1]->Party.Tin = "0105550001231";
    TaxDetail paper = Detail("ร้านกระดาษไทย", "0105550001232");
    paper.Invoice = "T-100";
    tax.Lists[ekPmt][4] = paper;
    tax.Lists[ekPmt][5] = paper;
    tax.Lists[ekPmt][6] = Detail("ร้านป้าแดง", "");
    // The same invoice number from another party is no fault.
    tax.Lists[ekPmt][1]->Invoice = "T-100";
    std::vector<std::string> withTax = {
        "ข้อมูลร้าน: เลขประจำตัวผู้เสียภาษีของร้าน 0105550001239: เลขประจำตัวผู้เสียภาษีไม่ถูกต้อง: "
        "หลักที่ 13 (หลักตรวจสอบ) เป็น 9 แต่ตามหลักที่ 1 ถึง 12 ต้องเป็น 2",
        "รายรับ ลำดับที่ 2: เลขประจำตัวผู้เสียภาษีของ บริษัท ข้าวดี จำกัด 0105550001231: "
        "เลขประจำตัวผู้เสียภาษีไม่ถูกต้อง: หลักที่ 13 (หลักตรวจสอบ) เป็น 1 แต่ตามหลักที่ 1 ถึง 12 ต้องเป็น 2",
    };
    withTax.insert(withTax.end(), expected.begin(), expected.end());
    withTax.push_back("รายจ่าย ลำดับที่ 6: ใบกำกับภาษีเลขที่ T-100 ของ ร้านกระดาษไทย ซ้ำกับลำดับที่ 5");
    withTax.push_back("รายจ่าย ลำดับที่ 7: ขอเครดิตภาษีซื้อแต่ไม่มีเลขประจำตัวผู้เสียภาษีของผู้ขาย (ร้านป้าแดง)");
    found.clear();
    for (const Finding& f : CheckBook(doc, &tax))
        found.push_back(FindingText(doc, f, &tax));
    EXPECT_EQ(found, withTax);
}

TEST(BookCheck, AnInvoiceRepeatedWithItsBillIsToldOnce)
{
    // The invoice number defaults to the bill: the duplicate bill says it all.
    TVrkObj doc;
    doc.AddPmt(Included(1, "7731", 1000));
    doc.AddPmt(Included(2, "7731", 1000));
    TaxDetails tax;
    tax.Fit(doc);
    tax.Lists[ekPmt][0] = tax.Lists[ekPmt][1] = Detail("การประปา", "0994000165510");
    std::vector<std::string> found;
    for (const Finding& f : CheckBook(doc, &tax))
        found.push_back(FindingText(doc, f, &tax));
    EXPECT_EQ(found, std::vector<std::string>{"รายจ่าย ลำดับที่ 2: เลขที่บิล 7731 ซ้ำกับลำดับที่ 1"});
}

TEST(BookCheck, FullListWithTaxDetailsEnds)
{
    // The last position of a full list is the largest a 16-bit position holds.
    TVrkObj doc;
    for (int n = 1; n <= 65535; ++n)
        doc.AddPmt(Included(1, "", 1000));
    TaxDetails tax;
    tax.Fit(doc);
    tax.Lists[ekPmt][65534] = Detail("ร้านป้าแดง", "");
    const std::vector<Finding> found = CheckBook(doc, &tax);
    EXPECT_EQ(found, (std::vector<Finding>{Finding{FindingKind::NoSellerTin, ekPmt, 65535}}));
}

TEST(BookCheck, NumberingInListOrderAndOutOfIt)
{
    // Entered in the order of their numbers, two series apart; then one entered late.
    TVrkObj doc;
    for (const char* bill : {"R-1", "C9", "R-2", "C10", "R-4", "C12"})
        doc.AddRcp(Separate(1, bill, 100, S(7)));
    std::vector<std::string> found;
    for (const Finding& f : CheckBook(doc))
        found.push_back(FindingText(doc, f));
    const std::vector<std::string> inOrder = {"รายรับ ลำดับที่ 5: เลขที่บิลขาดช่วงก่อน R-4: ไม่มี R-3",
                                              "รายรับ ลำดับที่ 6: เลขที่บิลขาดช่วงก่อน C12: ไม่มี C11"};
    EXPECT_EQ(found, inOrder);

    doc.AddRcp(Separate(2, "R-3", 100, S(7)));
    doc.AddRcp(Separate(2, "C11", 100, S(8)));
    found.clear();
    for (const Finding& f : CheckBook(doc))
        found.push_back(FindingText(doc, f));
    EXPECT_EQ(found, std::vector<std::string>{"รายรับ ลำดับที่ 8: ภาษี 0.08 ไม่ตรงกับ 1.00 × 7.00% = 0.07"});
}

// Receipts of many series, their numbers out of order, so that the
// numbering is sorted: each gap is told at the receipt after it, naming the
// receipt before it; a number entered again is a duplicate bill when written
// alike and a repeat when written otherwise, as a plain walk of each series
// in the order of its numbers finds them. The shapes take the sort's
// different ways: the number's bits (the largest number) and the series' bits.
TEST(BookCheck, SortedNumberingOfManySeriesFindsEachGap)
{
    struct Case {
        const char* name;
        int series;         // the prefixes: "", then "A", "B"... "AA"...
        std::int32_t most;  // numbers from 1 up to this
        int perSeries;      // numbers of each series
        std::int32_t empty; // numbers up to this in the series without prefix
        int again;          // every again-th number entered twice (0: none)
    };
    const Case cases[] = {
        {"three series entered out of order", 3, 60, 20, 0, 3},
        {"24-bit numbers, 400 series", 400, 99, 4, 9'999'999, 5},
        {"13-bit numbers, 1,500 series", 1500, 8000, 3, 0, 0},
        {"27-bit numbers, 300 series", 300, 500, 5, 99'999'999, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 random(7);
        std::vector<std::pair<std::string, std::int32_t>> bills; // prefix, number
        std::map<std::string, std::string> written;              // a bill as entered again
        for (int s = 0; s < c.series; ++s) {
            std::string prefix;
            for (int left = s; left > 0; left = (left - 1) / 26)
                prefix.insert(prefix.begin(), static_cast<char>('A' + (left - 1) % 26));
            const std::int32_t most = s == 0 && c.empty > 0 ? c.empty : c.most;
            std::set<std::int32_t> numbers;
            while (static_cast<int>(numbers.size()) < c.perSeries)
                numbers.insert(static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(most)) + 1);
            for (const std::int32_t n : numbers) {
                bills.emplace_back(prefix, n);
                if (c.again > 0 && bills.size() % static_cast<std::size_t>(c.again) == 0) {
                    bills.emplace_back(prefix, n);
                    const std::string bill = prefix + std::to_string(n);
                    // Alternately alike and with a leading zero (where it fits).
                    written[bill] =
                        bills.size() % 2 == 0 && bill.size() < 8 ? prefix + "0" + std::to_string(n) : bill;
                }
            }
        }
        std::shuffle(bills.begin(), bills.end(), random);
        TVrkObj doc;
        std::map<std::string, std::map<std::int32_t, std::vector<std::uint16_t>>> walk;
        std::set<std::string> entered;
        for (const auto& [prefix, number] : bills) {
            std::string bill = prefix + std::to_string(number);
            if (!entered.insert(bill).second)
                bill = written[bill];
            doc.AddRcp(Separate(1, bill.c_str(), 100, S(7)));
            walk[prefix][number].push_back(doc.CountRcp());
        }
        std::vector<Finding> expected;
        for (const auto& [prefix, numbers] : walk) {
            const std::vector<std::uint16_t>* before = nullptr;
            for (const auto& [number, entries] : numbers) {
                const std::uint16_t first = entries.front();
                if (before != nullptr && number > std::prev(numbers.find(number))->first + 1)
                    expected.push_back(Finding{FindingKind::NumberGap, ekRcp, first, before->front()});
                for (std::size_t e = 1; e < entries.size(); ++e)
                    expected.push_back(Finding{doc.GetBill(ekRcp, entries[e]) == doc.GetBill(ekRcp, first)
                                                   ? FindingKind::SameBill
                                                   : FindingKind::NumberRepeat,
                                               ekRcp, entries[e], first});
                before = &entries;
            }
        }
        std::sort(expected.begin(), expected.end(),
                  [](const Finding& a, const Finding& b) { return a.Position < b.Position; });
        EXPECT_EQ(CheckBook(doc), expected);
    }
}

// A large book is checked on two threads, the payments on their own: the
// findings are those of one thread. The payments outnumber the receipts in
// another month, so the document's month comes from both lists' dates.
TEST(BookCheck, TwoThreadsFindWhatOneFinds)
{
    TVrkObj doc;
    std::mt19937 random(7);
    for (int n = 0; n < 20000; ++n) {
        // Numbers out of order with a few gaps and repeats; a VAT off now and then.
        const int number = static_cast<int>(random() % 24000);
        const std::string bill = (n % 3 ? "R-" : "C") + std::to_string(number);
        doc.AddRcp(Separate(1 + n % 28, bill.c_str(), 10000, n % 97 ? S(700) : S(701)));
    }
    for (int n = 0; n < 30000; ++n) {
        const std::string bill = std::to_string(random() % 1000000);
        doc.AddPmt(MakeEntry(1 + n % 28, 2, 2567, bill, "ซื้อของ", S(5000), n % 89 ? S(0) : S(1), S(5000),
                             Currency::FromUnits(7), true));
    }
    TaxDetails tax;
    tax.Fit(doc);
    tax.Lists[ekPmt][29999] = Detail("ร้านป้าแดง", "");
    tax.Lists[ekRcp][5] = Detail("บริษัท ข้าวดี จำกัด", "3101700012342");

    struct Case {
        const char* header;
        const TaxDetails* tax;
        std::size_t outside; // entries dated outside the document's month
    } cases[] = {
        {"", nullptr, 20000},
        {"", &tax, 20000},
        {"มีนาคม 2567", nullptr, 30000},
    };
    for (const Case& c : cases) {
        doc.SetHeaderCenter(c.header);
        const std::vector<Finding> two = CheckBook(doc, c.tax, true);
        EXPECT_EQ(two, CheckBook(doc, c.tax, false)) << c.header;
        EXPECT_EQ(std::count_if(two.begin(), two.end(),
                                [](const Finding& f) { return f.Kind == FindingKind::OutsideMonth; }),
                  c.outside)
            << c.header;
        for (const FindingKind kind : {FindingKind::SameBill, FindingKind::NumberGap, FindingKind::VatNotRate,
                                       FindingKind::IncludedWithVat})
            EXPECT_TRUE(
                std::any_of(two.begin(), two.end(), [&](const Finding& f) { return f.Kind == kind; }));
    }
}

TEST(BookCheck, VatTooFarToShowInTwoDecimalsShowsFour)
{
    TVrkObj doc;
    doc.AddRcp(Separate(1, "", 10055, Currency::FromRaw(70440))); // 7.0385 expected
    const std::vector<Finding> findings = CheckBook(doc);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(FindingText(doc, findings[0]), "รายรับ ลำดับที่ 1: ภาษี 7.0440 ไม่ตรงกับ 100.55 × 7.00% = 7.0385");
}

TEST(BookCheck, VatAtTheEndsOfTheRange)
{
    // A VAT too large to work out, and one as far from its worked-out value as can be.
    TVrkObj doc;
    const Currency most = Currency::FromRaw(INT64_MAX);
    doc.AddRcp(MakeEntry(1, 3, 2567, "", "", most, Currency(), most, Currency::FromUnits(200), false));
    doc.AddRcp(MakeEntry(1, 3, 2567, "", "", -most, most, most, Currency::FromUnits(100), false));
    std::vector<std::string> found;
    for (const Finding& f : CheckBook(doc))
        found.push_back(FindingText(doc, f));
    EXPECT_EQ(found,
              (std::vector<std::string>{
                  "รายรับ ลำดับที่ 1: ภาษีแยกคำนวณจากจำนวนเงินและอัตราไม่ได้ (เกินขนาดตัวเลข)",
                  "รายรับ ลำดับที่ 2: ภาษี 922,337,203,685,477.58 ไม่ตรงกับ -922,337,203,685,477.58 × 100.00% "
                  "= -922,337,203,685,477.58"}));
}

TEST(BookCheck, DocumentMonthsFromHeaderOrEntries)
{
    struct Case {
        const char* name;
        const char* header;
        std::vector<BookMonth> months;
    } cases[] = {
        {"most entries fall in March", "", {{2567, 3}}},
        {"the header names a month", "ประจำเดือน เมษายน 2567", {{2567, 4}}},
        {"short names and a range", "ม.ค. - มี.ค. 2567", {{2567, 1}, {2567, 2}, {2567, 3}}},
        {"a range across a new year", "พฤศจิกายน 2566 ถึง มกราคม 2567", {{2566, 11}, {2566, 12}, {2567, 1}}},
        {"two months apart", "มกราคม และ มีนาคม 2567", {{2567, 1}, {2567, 3}}},
        {"a month without a year", "เดือนกุมภาพันธ์", {{0, 2}}},
    };
    for (const Case& c : cases) {
        TVrkObj doc;
        doc.AddRcp(MakeEntry(1, 2, 2567, "", "", S(1), S(0), S(1), S(0), true));
        doc.AddRcp(MakeEntry(1, 3, 2567, "", "", S(1), S(0), S(1), S(0), true));
        doc.AddPmt(MakeEntry(2, 3, 2567, "", "", S(1), S(0), S(1), S(0), true));
        doc.SetHeaderCenter(c.header);
        EXPECT_EQ(DocumentMonths(doc), c.months) << c.name;
    }
}

TEST(BookCheck, EqualCountsTakeTheEarliestMonth)
{
    TVrkObj doc;
    doc.AddRcp(MakeEntry(1, 1, 2568, "", "", S(1), S(0), S(1), S(0), true));
    doc.AddRcp(MakeEntry(1, 12, 2567, "", "", S(1), S(0), S(1), S(0), true));
    EXPECT_EQ(DocumentMonths(doc), (std::vector<BookMonth>{{2567, 12}}));
    EXPECT_TRUE(DocumentMonths(TVrkObj()).empty());
}

} // namespace
} // namespace vrk
