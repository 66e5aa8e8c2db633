// Tax details kept beside a document's entries: they move with their entries
// through every change, undo and redo, and reach the side file and back.
#include "docwin/Document.h"

#include "model/TaxFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>

#include <string>

namespace vrk {
namespace {

TEntryRec Entry(int day, const char* bill)
{
    const Currency amount = Currency::FromUnits(100 + day);
    return MakeEntry(day, 3, 2569, bill, "sale", amount, Currency::FromUnits(7),
                     amount + Currency::FromUnits(7), Currency::FromUnits(7), false);
}

TaxDetail Named(const char* name)
{
    TaxDetail d;
    d.Party.Name = name;
    d.Party.Tin = "0105551234567";
    return d;
}

// The parties of the receipts in order, "-" for an entry without details.
std::string Parties(const Document& doc)
{
    std::string seen;
    for (int n = 1; n <= doc.Book().CountRcp(); ++n) {
        const TaxDetail* d = doc.Tax().At(ekRcp, n);
        seen += d ? d->Party.Name : "-";
    }
    return seen;
}

void ThreeReceipts(Document& doc)
{
    TVrkObj book;
    for (int day : {1, 2, 3})
        book.AddRcp(Entry(day, "B"));
    book.SetModified(false);
    doc.Adopt(std::move(book));
}

TEST(TaxDetailsTest, DetailsMoveWithTheirEntriesThroughChangesAndUndo)
{
    Document doc;
    ThreeReceipts(doc);
    QSignalSpy said(&doc, &Document::taxChanged);
    doc.SetTaxDetail(ekRcp, EntryPosition(2), Named("b"));
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said.front().at(1).toInt(), 2);
    EXPECT_TRUE(doc.Modified());
    doc.Insert(ekRcp, EntryPosition(1), Entry(9, "N"));
    EXPECT_EQ(Parties(doc), "--b-");
    doc.Replace(ekRcp, EntryPosition(3), Entry(8, "E")); // an edited entry keeps its details
    EXPECT_EQ(Parties(doc), "--b-");
    doc.Delete(ekRcp, EntryPosition(3));
    EXPECT_EQ(Parties(doc), "---");
    doc.Add(ekRcp, Entry(7, "A"));
    EXPECT_EQ(Parties(doc), "----");

    QUndoStack& undo = *doc.UndoStack();
    const std::vector<std::string> back = {"---", "--b-", "--b-", "-b-", "---"};
    for (const std::string& expected : back) {
        undo.undo();
        EXPECT_EQ(Parties(doc), expected) << undo.index();
    }
    EXPECT_FALSE(doc.Modified());
    while (undo.canRedo())
        undo.redo();
    EXPECT_EQ(Parties(doc), "----");
    undo.undo();
    undo.undo();
    EXPECT_EQ(Parties(doc), "--b-");
}

TEST(TaxDetailsTest, SavedDetailsComeBackAndABrokenSideFileIsKeptUntilSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("book.vx");
    Document doc;
    ThreeReceipts(doc);
    ShopProfile shop;
    shop.Name = "ร้านทดสอบ";
    doc.SetShop(shop);
    doc.SetTaxDetail(ekRcp, EntryPosition(3), Named("c"));
    ASSERT_TRUE(doc.SaveTo(path));
    EXPECT_TRUE(QFile::exists(path + ".tax"));

    Document opened;
    opened.Load(path);
    EXPECT_TRUE(opened.TaxProblems().isEmpty());
    EXPECT_EQ(Parties(opened), "--c");
    ASSERT_TRUE(opened.Tax().Shop);
    EXPECT_EQ(opened.Tax().Shop->Name, "ร้านทดสอบ");

    // The recovery file's text brings the same details back.
    Document recovered;
    TVrkObj book = opened.Book();
    book.SetModified(true);
    recovered.Adopt(std::move(book), opened.TaxText());
    EXPECT_EQ(Parties(recovered), "--c");

    QFile side(path + ".tax");
    ASSERT_TRUE(side.open(QIODevice::WriteOnly | QIODevice::Truncate));
    side.write("{ broken");
    side.close();
    Document bad;
    bad.Load(path);
    ASSERT_EQ(bad.TaxProblems().size(), 1);
    EXPECT_TRUE(bad.TaxProblems().front().contains("เสียหาย"));
    EXPECT_EQ(Parties(bad), "---");
    EXPECT_EQ(bad.Book().CountRcp(), 3);
    bad.SetTaxDetail(ekRcp, EntryPosition(1), Named("a"));
    ASSERT_TRUE(bad.SaveTo(path));
    QFile backup(path + ".tax.bak");
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), "{ broken");
    Document again;
    again.Load(path);
    EXPECT_EQ(Parties(again), "a--");
}

} // namespace
} // namespace vrk
