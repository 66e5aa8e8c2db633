#include "model/Book.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vrk {
namespace {

TEntryRec Entry(int day, const char* desc, std::int64_t amountUnits = 0)
{
    return MakeEntry(day, 1, 2543, "001-0001", desc, Currency::FromUnits(amountUnits), Currency(),
                     Currency::FromUnits(amountUnits), Currency::FromUnits(7), false);
}

std::vector<int> Days(const TVrkObj& doc, TEntryKind kind)
{
    std::vector<int> days;
    const int count = doc.Count(kind);
    for (int n = 1; n <= count; ++n)
        days.push_back(doc.GetDay(kind, n));
    return days;
}

TEST(Document, NewDocumentHasDefaults)
{
    const TVrkObj doc;
    EXPECT_EQ(doc.CountRcp(), 0);
    EXPECT_EQ(doc.CountPmt(), 0);
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(doc.FileName(), "");
    EXPECT_EQ(doc.GetHeaderLeft(), "เดือน");
    EXPECT_EQ(doc.GetHeaderCenter(), "บันทึกรายรับ-รายจ่ายประจำวัน");
    EXPECT_EQ(doc.GetHeaderRight(), "แผ่นที่");
    EXPECT_TRUE(doc.GetPrintPageNo());
    const TFileHeader& h = doc.Header();
    EXPECT_EQ(h.Signature.Bytes(), "VRK");
    EXPECT_EQ(h.Version, 32109);
    EXPECT_EQ(h.CreatorTag.Length, 7);
    EXPECT_EQ(h.CreatorTag.Bytes(), "wtm4826");
    for (int i = 7; i < 11; ++i)
        EXPECT_EQ(h.CreatorTag.Chars[i], 0);
}

TEST(Document, OverlongTextsAreCutWhenCopiedIn)
{
    TEntryRec e = Entry(1, "x");
    e.Bill.Length = 12; // claims more than the field holds
    std::memcpy(e.Bill.Chars, "12345678", 8);
    e.Desc.Length = 30;
    std::memset(e.Desc.Chars, 'd', 25);
    TVrkObj doc;
    doc.AddRcp(e);
    EXPECT_EQ(doc.GetBill(ekRcp, 1), "12345678");
    EXPECT_EQ(doc.GetDesc(ekRcp, 1), std::string(25, 'd'));
    EXPECT_EQ(doc.Entry(ekRcp, 1)->Bill.Length, 8);
    EXPECT_EQ(doc.Entry(ekRcp, 1)->Desc.Length, 25);
}

TEST(Document, InsertDeleteAndReplaceKeepOrder)
{
    TVrkObj doc;
    doc.AddPmt(Entry(1, "a"));
    doc.AddPmt(Entry(2, "b"));
    doc.InsertPmt(3, Entry(3, "c")); // count + 1 appends
    doc.InsertPmt(1, Entry(4, "d")); // 1 puts it first
    EXPECT_EQ(Days(doc, ekPmt), (std::vector<int>{4, 1, 2, 3}));
    doc.DeletePmt(2);
    EXPECT_EQ(Days(doc, ekPmt), (std::vector<int>{4, 2, 3}));
    doc.ReplacePmt(3, Entry(9, "z"));
    EXPECT_EQ(Days(doc, ekPmt), (std::vector<int>{4, 2, 9}));
    EXPECT_EQ(doc.GetDesc(ekPmt, 3), "z");
    EXPECT_EQ(doc.CountRcp(), 0);
}

TEST(Document, EveryChangeMarksModifiedAndClearResetsIt)
{
    TVrkObj doc;
    doc.AddRcp(Entry(1, "a"));
    EXPECT_TRUE(doc.Modified());
    doc.SetModified(false);
    doc.ReplaceRcp(1, *doc.Entry(ekRcp, 1)); // a copy of itself still counts
    EXPECT_TRUE(doc.Modified());
    doc.SetModified(false);
    doc.InsertRcp(1, Entry(2, "b"));
    EXPECT_TRUE(doc.Modified());
    doc.SetModified(false);
    doc.DeleteRcp(1);
    EXPECT_TRUE(doc.Modified());

    doc.SetHeaderLeft("มกราคม");
    doc.Clear();
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(doc.CountRcp(), 0);
    EXPECT_EQ(doc.GetHeaderLeft(), "มกราคม");
}

TEST(Document, PositionsOutOfRangeThrowAndChangeNothing)
{
    TVrkObj doc;
    doc.AddRcp(Entry(1, "a"));
    doc.SetModified(false);
    EXPECT_THROW(doc.InsertRcp(0, Entry(2, "b")), std::out_of_range);
    EXPECT_THROW(doc.InsertRcp(3, Entry(2, "b")), std::out_of_range);
    EXPECT_THROW(doc.ReplaceRcp(2, Entry(2, "b")), std::out_of_range);
    EXPECT_THROW(doc.DeleteRcp(0), std::out_of_range);
    EXPECT_THROW(doc.DeletePmt(1), std::out_of_range);
    EXPECT_EQ(Days(doc, ekRcp), std::vector<int>{1});
    EXPECT_FALSE(doc.Modified());
}

TEST(Document, FullListRefusesMoreEntries)
{
    TVrkObj doc;
    for (std::size_t i = 0; i < kMaxEntries; ++i)
        doc.AddRcp(Entry(1, "a"));
    doc.SetModified(false);
    EXPECT_THROW(doc.AddRcp(Entry(2, "b")), ListFullError);
    EXPECT_THROW(doc.InsertRcp(1, Entry(2, "b")), ListFullError);
    EXPECT_EQ(doc.CountRcp(), 65535);
    EXPECT_EQ(doc.GetDay(ekRcp, 1), 1);
    EXPECT_FALSE(doc.Modified());
    doc.AddPmt(Entry(3, "c")); // the other list is not affected
    EXPECT_EQ(doc.CountPmt(), 1);
}

TEST(Document, GettersOutOfRangeGiveZeroValues)
{
    TVrkObj doc;
    doc.AddRcp(MakeEntry(5, 3, 2543, "123-4567", "ขาย", Currency::FromUnits(10), Currency::FromUnits(1),
                         Currency::FromUnits(11), Currency::FromUnits(10), true));
    for (int n : {0, 2, -1}) {
        EXPECT_EQ(doc.GetAmount(ekRcp, n), Currency()) << n;
        EXPECT_EQ(doc.GetDay(ekRcp, n), 0) << n;
        EXPECT_EQ(doc.GetYear(ekRcp, n), 0) << n;
        EXPECT_EQ(doc.GetBill(ekRcp, n), "") << n;
        EXPECT_EQ(doc.GetDesc(ekRcp, n), "") << n;
        EXPECT_FALSE(doc.GetVatIncluded(ekRcp, n)) << n;
    }
    EXPECT_EQ(doc.GetAmount(ekPmt, 1), Currency());
    EXPECT_EQ(doc.GetYear(ekRcp, 1), 2543);
    EXPECT_EQ(doc.GetBill(ekRcp, 1), "123-4567");
    EXPECT_EQ(doc.GetDesc(ekRcp, 1), "ขาย");
    EXPECT_TRUE(doc.GetVatIncluded(ekRcp, 1));
    EXPECT_EQ(doc.GetRate(ekRcp, 1), Currency::FromUnits(10));
}

TEST(Document, HeaderSettersKeepFiftyCharactersAndLeaveModifiedAlone)
{
    TVrkObj doc;
    std::string seventy;
    for (int i = 0; i < 70; ++i)
        seventy += "ก";
    doc.SetHeaderCenter(seventy);
    EXPECT_EQ(doc.GetHeaderCenter().size(), 50u * 3); // 50 Thai characters in UTF-8
    doc.SetPrintPageNo(false);
    EXPECT_FALSE(doc.GetPrintPageNo());
    EXPECT_FALSE(doc.Modified());
}

} // namespace
} // namespace vrk
