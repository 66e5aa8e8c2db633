// What the document says when it changes: each change, its undo and its redo
// tell the views once, with the list, the kind of change and the position.
#include "docwin/Document.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <QUndoStack>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vrk {
namespace {

TEntryRec Entry(int day, const char* desc)
{
    const Currency amount = Currency::FromUnits(100);
    return MakeEntry(day, 3, 2543, "123-4567", desc, amount, Currency::FromUnits(7),
                     amount + Currency::FromUnits(7), Currency::FromUnits(7), false);
}

// Every signal of a document, as text, in the order it came.
class Heard final {
  public:
    explicit Heard(Document& doc)
    {
        QObject::connect(&doc, &Document::listChanged, &m_context,
                         [this](TEntryKind kind, ListChange change, int n) {
                             static const char* const kChanges[] = {"added",   "inserted", "replaced",
                                                                    "deleted", "appended", "removed"};
                             m_seen.push_back(std::string(kind == ekRcp ? "receipts " : "payments ") +
                                              kChanges[static_cast<int>(change)] + " " + std::to_string(n));
                         });
        QObject::connect(&doc, &Document::headerChanged, &m_context, [this] { m_seen.push_back("header"); });
        QObject::connect(&doc, &Document::reloaded, &m_context, [this] { m_seen.push_back("reloaded"); });
        QObject::connect(&doc, &Document::modifiedChanged, &m_context,
                         [this](bool modified) { m_seen.push_back(modified ? "modified" : "unmodified"); });
        QObject::connect(&doc, &Document::fileNameChanged, &m_context, [this](const QString& title) {
            m_seen.push_back("title " + QFileInfo(title).fileName().toStdString());
        });
    }
    std::vector<std::string> Take() { return std::exchange(m_seen, {}); }

  private:
    QObject m_context;
    std::vector<std::string> m_seen;
};

// Three receipts a, b, c and one payment p, unmodified.
void ThreeAndOne(Document& doc)
{
    TVrkObj book;
    for (const char* desc : {"a", "b", "c"})
        book.AddRcp(Entry(1, desc));
    book.AddPmt(Entry(2, "p"));
    book.SetModified(false);
    doc.Adopt(std::move(book));
}

using Said = std::vector<std::string>;

struct SignalCase {
    const char* Name;
    std::function<void(Document&)> Change;
    Said Done;   // after the change (and after its redo)
    Said Undone; // after its undo
};

void PrintTo(const SignalCase& c, std::ostream* os)
{
    *os << c.Name;
}

class DocumentSignals : public testing::TestWithParam<SignalCase> {};

TEST_P(DocumentSignals, ChangeUndoAndRedoEachSayOnceWhatChanged)
{
    const SignalCase& c = GetParam();
    Document doc;
    ThreeAndOne(doc);
    Heard heard(doc);
    c.Change(doc);
    EXPECT_EQ(heard.Take(), c.Done);
    doc.UndoStack()->undo();
    EXPECT_EQ(heard.Take(), c.Undone);
    doc.UndoStack()->redo();
    EXPECT_EQ(heard.Take(), c.Done);
}

const SignalCase kSignalCases[] = {
    {"AddReceipt",
     [](Document& d) { d.Add(ekRcp, Entry(5, "x")); },
     {"receipts added 4", "modified"},
     {"receipts deleted 4", "unmodified"}},
    {"AddPayment",
     [](Document& d) { d.Add(ekPmt, Entry(5, "y")); },
     {"payments added 2", "modified"},
     {"payments deleted 2", "unmodified"}},
    {"InsertFirst",
     [](Document& d) { d.Insert(ekRcp, EntryPosition(1), Entry(5, "i")); },
     {"receipts inserted 1", "modified"},
     {"receipts deleted 1", "unmodified"}},
    {"InsertAfterTheLast",
     [](Document& d) { d.Insert(ekRcp, EntryPosition(4), Entry(5, "i")); },
     {"receipts inserted 4", "modified"},
     {"receipts deleted 4", "unmodified"}},
    {"ReplaceInTheMiddle",
     [](Document& d) { d.Replace(ekRcp, EntryPosition(2), Entry(5, "r")); },
     {"receipts replaced 2", "modified"},
     {"receipts replaced 2", "unmodified"}},
    {"DeleteTheLastReceipt",
     [](Document& d) { d.Delete(ekRcp, EntryPosition(3)); },
     {"receipts deleted 3", "modified"},
     {"receipts inserted 3", "unmodified"}},
    {"DeleteTheOnlyPayment",
     [](Document& d) { d.Delete(ekPmt, EntryPosition(1)); },
     {"payments deleted 1", "modified"},
     {"payments inserted 1", "unmodified"}},
    {"ImportIntoBothLists",
     [](Document& d) {
         d.Append({{ekRcp, Entry(5, "x"), {}}, {ekPmt, Entry(6, "y"), {}}, {ekRcp, Entry(7, "z"), {}}},
                  "import");
     },
     {"receipts appended 4", "payments appended 2", "modified"},
     {"receipts removed 4", "payments removed 2", "unmodified"}},
    {"PageHeader",
     [](Document& d) { d.ChangePageHeader(d.Book().Header()); },
     {"header", "modified"},
     {"header", "unmodified"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, DocumentSignals, testing::ValuesIn(kSignalCases),
                         [](const testing::TestParamInfo<SignalCase>& info) {
                             return std::string(info.param.Name);
                         });

// A refused change says nothing and leaves no history.
TEST(DocumentTest, RefusedChangeSaysNothing)
{
    const std::pair<const char*, std::function<void(Document&)>> refused[] = {
        {"insert beyond", [](Document& d) { d.Insert(ekRcp, EntryPosition(5), Entry(1, "x")); }},
        {"replace none", [](Document& d) { d.Replace(ekPmt, EntryPosition(), Entry(1, "x")); }},
        {"delete beyond", [](Document& d) { d.Delete(ekPmt, EntryPosition(2)); }},
    };
    for (const auto& [name, change] : refused) {
        Document doc;
        ThreeAndOne(doc);
        Heard heard(doc);
        EXPECT_THROW(change(doc), std::out_of_range) << name;
        EXPECT_EQ(heard.Take(), Said{}) << name;
        EXPECT_EQ(doc.UndoStack()->count(), 0) << name;
        EXPECT_FALSE(doc.Modified()) << name;
    }
}

// An import appends its entries with their tax details as one change; its
// undo puts back the very bytes and details, and one that would overflow a
// list is refused whole.
TEST(DocumentTest, ImportIsOneChangeThatUndoTakesBackExactly)
{
    Document doc;
    ThreeAndOne(doc);
    TaxDetail held;
    held.Party.Name = "เดิม";
    doc.SetTaxDetail(ekRcp, EntryPosition(2), held);
    const std::string bytesBefore = doc.Book().FileBytes();
    const TaxDetails taxBefore = doc.Tax();
    TaxDetail brought;
    brought.Party.Name = "ลูกค้า ก";
    brought.Invoice = "INV-1";
    doc.Append({{ekRcp, Entry(5, "x"), brought}, {ekRcp, Entry(6, "y"), {}}, {ekPmt, Entry(7, "z"), brought}},
               "import");
    EXPECT_EQ(doc.UndoStack()->count(), 2);
    EXPECT_EQ(doc.Book().CountRcp(), 5);
    EXPECT_EQ(doc.Book().GetDesc(ekRcp, 4), "x");
    EXPECT_EQ(doc.Book().GetDesc(ekPmt, 2), "z");
    ASSERT_NE(doc.Tax().At(ekRcp, 4), nullptr);
    EXPECT_EQ(*doc.Tax().At(ekRcp, 4), brought);
    EXPECT_EQ(doc.Tax().At(ekRcp, 5), nullptr);
    EXPECT_EQ(*doc.Tax().At(ekRcp, 2), held);
    ASSERT_NE(doc.Tax().At(ekPmt, 2), nullptr);
    const std::string bytesAfter = doc.Book().FileBytes();
    const TaxDetails taxAfter = doc.Tax();

    doc.UndoStack()->undo();
    EXPECT_EQ(doc.Book().FileBytes(), bytesBefore);
    EXPECT_EQ(doc.Tax(), taxBefore);
    doc.UndoStack()->redo();
    EXPECT_EQ(doc.Book().FileBytes(), bytesAfter);
    EXPECT_EQ(doc.Tax(), taxAfter);

    // Room for one more receipt: two are refused together, and nothing is said.
    TVrkObj full;
    for (std::size_t n = 0; n + 1 < kMaxEntries; ++n)
        full.AddRcp(Entry(1, "f"));
    full.SetModified(false);
    doc.Adopt(std::move(full));
    Heard heard(doc);
    EXPECT_THROW(
        doc.Append({{ekPmt, Entry(1, "p"), {}}, {ekRcp, Entry(2, "a"), {}}, {ekRcp, Entry(3, "b"), {}}},
                   "import"),
        ListFullError);
    EXPECT_EQ(heard.Take(), Said{});
    EXPECT_EQ(doc.UndoStack()->count(), 0);
    EXPECT_EQ(doc.Book().CountRcp(), kMaxEntries - 1);
    EXPECT_EQ(doc.Book().CountPmt(), 0);
}

// Saving says the document is unmodified and, under a new name, what it is
// called now; reading a file says the whole document changed.
TEST(DocumentTest, SaveAndLoadSayWhatChanged)
{
    QTemporaryDir dir;
    Document doc;
    doc.SetUntitledName("Untitled - 1");
    EXPECT_EQ(doc.Title(), "Untitled - 1");
    Heard heard(doc);
    doc.Add(ekRcp, Entry(1, "a"));
    heard.Take();
    ASSERT_TRUE(doc.SaveTo(dir.filePath("book.vx")));
    EXPECT_EQ(heard.Take(), (Said{"unmodified", "title book.vx"}));
    doc.Add(ekRcp, Entry(2, "b"));
    heard.Take();
    ASSERT_TRUE(doc.SaveTo(dir.filePath("book.vx")));
    EXPECT_EQ(heard.Take(), Said{"unmodified"});

    Document other;
    Heard otherHeard(other);
    other.Load(dir.filePath("book.vx"));
    EXPECT_EQ(otherHeard.Take(), (Said{"reloaded", "title book.vx"}));
    EXPECT_EQ(other.Book().CountRcp(), 2);
    EXPECT_FALSE(other.Modified());
    EXPECT_EQ(other.UndoStack()->count(), 0);
}

} // namespace
} // namespace vrk
