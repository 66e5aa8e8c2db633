// The tax side file: the tax number check, reading side files against the
// document, and saving both files under failure and kill.
#include "model/TaxFile.h"
#include "model/Sha256.h"
#include "model/TaxNumber.h"

#include "FileHelpers.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace vrk {
namespace {

namespace fs = std::filesystem;
using testing_model::ReadAll;
using testing_model::WriteAll;

TEST(Sha256Test, KnownDigests)
{
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the length no longer fits the first padded block.
    EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(TaxNumberTest, Table)
{
    struct Case {
        const char* typed;
        const char* digits; // nullptr: refused
        const char* inMessage;
    };
    const Case cases[] = {
        {"0105551234562", nullptr, "หลักที่ 13 (หลักตรวจสอบ) เป็น 2 แต่ตามหลักที่ 1 ถึง 12 ต้องเป็น 7"},
        {"0105551234567", "0105551234567", ""},
        {"0-1055-51234-56-7", "0105551234567", ""},
        {" 0105 5512 34567 ", "0105551234567", ""},
        {"3101234567890", nullptr, "ต้องเป็น 3"},
        {"3101234567893", "3101234567893", ""},
        {"1234567890121", "1234567890121", ""},
        {"010555123456", nullptr, "13 หลัก แต่พิมพ์มา 12 หลัก"},
        {"01055512345670", nullptr, "พิมพ์มา 14 หลัก"},
        {"", nullptr, "พิมพ์มา 0 หลัก"},
        {"0105551234S67", nullptr, "ต้องเป็นตัวเลข"},
        {"๐105551234567", nullptr, "ต้องเป็นตัวเลข"}, // Thai digits are not taken as the number
    };
    for (const Case& c : cases) {
        const TaxNumberCheck check = CheckTaxNumber(c.typed);
        if (c.digits != nullptr) {
            EXPECT_TRUE(check.Ok()) << c.typed << ": " << check.Error;
            EXPECT_EQ(check.Digits, c.digits) << c.typed;
        } else {
            EXPECT_FALSE(check.Ok()) << c.typed;
            EXPECT_NE(check.Error.find(c.inMessage), std::string::npos) << c.typed << ": " << check.Error;
        }
    }
}

TEST(TaxNumberTest, ClaimMonthIsTheInvoiceMonthUpToSixAfter)
{
    EXPECT_EQ(ClaimMonthError(12, 2569, "12/2569"), "");
    EXPECT_EQ(ClaimMonthError(12, 2569, "06/2570"), "");
    EXPECT_NE(ClaimMonthError(12, 2569, "07/2570").find("หกเดือน"), std::string::npos);
    EXPECT_NE(ClaimMonthError(12, 2569, "11/2569"), "");
    EXPECT_NE(ClaimMonthError(12, 2569, "13/2569").find("ดด/ปปปป"), std::string::npos);
    EXPECT_EQ(BranchError("00012"), "");
    EXPECT_NE(BranchError("12"), "");
}

TEntryRec Sale(int day, const char* bill, int amount)
{
    return MakeEntry(day, 12, 2569, bill, "sale", Currency::FromUnits(amount),
                     Currency::FromRaw(amount * 700), Currency::FromRaw(amount * 10700),
                     Currency::FromUnits(7), false);
}

// Receipts 1 "A", 2 "B", 3 "C"; payment 1 "P".
TVrkObj Book()
{
    TVrkObj book;
    book.AddRcp(Sale(1, "A", 100));
    book.AddRcp(Sale(2, "B", 200));
    book.AddRcp(Sale(3, "C", 300));
    book.AddPmt(Sale(5, "P", 50));
    return book;
}

std::string EntryJson(const char* list, int position, const TEntryRec& e, const char* party,
                      const std::string& extra = "")
{
    const Fingerprint fp = FingerprintOf(e);
    return std::string("{\"list\":\"") + list + "\",\"position\":" + std::to_string(position) +
           ",\"date\":\"" + fp.Date + "\",\"bill\":\"" + fp.Bill + "\",\"amount\":\"" + fp.Amount +
           "\",\"total\":\"" + fp.Total + "\",\"party\":{\"name\":\"" + party +
           "\",\"tin\":\"0105551234567\",\"branch\":\"00000\"}" + extra + "}";
}

std::string SideFile(const std::string& digest, const std::vector<std::string>& entries,
                     const std::string& extra = "", int version = 1)
{
    std::string text = "{\"format\":\"vrk-tax\",\"version\":" + std::to_string(version) +
                       ",\"document_sha256\":\"" + digest + "\"" + extra + ",\"entries\":[";
    for (std::size_t i = 0; i < entries.size(); ++i)
        text += (i ? "," : "") + entries[i];
    return text + "]}";
}

std::string PartyAt(const TaxFileRead& read, TEntryKind list, int n)
{
    const TaxDetail* d = read.Tax.At(list, n);
    return d ? d->Party.Name : "-";
}

TEST(TaxFileTest, SideFilesAgainstTheDocument)
{
    const TVrkObj book = Book();
    const std::string digest = Sha256Hex(book.FileBytes());
    const TEntryRec a = *book.Entry(ekRcp, 1), b = *book.Entry(ekRcp, 2), c = *book.Entry(ekRcp, 3);
    const TEntryRec p = *book.Entry(ekPmt, 1);
    // The document with one more receipt before the others, so that positions moved.
    TVrkObj shifted = book;
    shifted.InsertRcp(1, Sale(9, "Z", 900));
    // Two receipts with one fingerprint.
    TVrkObj twins = book;
    twins.AddRcp(a);
    TEntryRec edited = b;
    edited.Amount = Currency::FromUnits(201);

    struct Case {
        const char* name;
        const TVrkObj* doc;
        std::string text;
        std::string rcp; // parties of receipts 1.. ("-" none), payments after "|"
        int orphans;
        int problems;
        bool stale;
    };
    const std::vector<Case> cases = {
        {"matching", &book,
         SideFile(digest, {EntryJson("receipts", 2, b, "b"), EntryJson("payments", 1, p, "p")}), "-b-|p", 0,
         0, false},
        {"shifted positions", &shifted,
         SideFile(digest, {EntryJson("receipts", 1, a, "a"), EntryJson("receipts", 3, c, "c")}), "-a-c|-", 0,
         0, true},
        {"edited amount", &book, SideFile("0", {EntryJson("receipts", 2, edited, "b")}), "---|-", 1, 0, true},
        {"orphan past the end", &book, SideFile(digest, {EntryJson("receipts", 7, Sale(7, "Q", 7), "q")}),
         "---|-", 1, 0, false},
        // Positions are trusted with the digest: each twin keeps its own detail.
        {"twins, digest matches", &twins,
         SideFile(Sha256Hex(twins.FileBytes()),
                  {EntryJson("receipts", 1, a, "first"), EntryJson("receipts", 4, a, "second")}),
         "first--second|-", 0, 0, false},
        // Without it, which twin a detail was for cannot be told: both wait for the user.
        {"twins, stale", &twins,
         SideFile(digest, {EntryJson("receipts", 1, a, "first"), EntryJson("receipts", 4, a, "second")}),
         "----|-", 2, 0, true},
        {"two details for one entry", &book,
         SideFile(digest, {EntryJson("receipts", 1, a, "one"), EntryJson("receipts", 1, a, "two")}),
         "one--|-", 1, 0, false},
        {"wrong list", &book, SideFile(digest, {EntryJson("payments", 1, a, "a")}), "---|-", 1, 0, false},
        {"unknown list and bad values", &book,
         SideFile(digest,
                  {EntryJson("cash", 1, a, "a"), EntryJson("receipts", 2, b, "b", ",\"sale_kind\":\"x\""),
                   EntryJson("payments", 1, p, "p", ",\"claim_month\":\"13/2569\""),
                   EntryJson("receipts", 3, c, "c", ",\"input_credit\":\"yes\""),
                   EntryJson("receipts", 1, a, "a")}),
         "a--|-", 0, 4, false},
        {"bad tax number", &book,
         SideFile(digest,
                  {"{\"list\":\"receipts\",\"position\":1,\"date\":\"01/12/2569\",\"bill\":\"A\","
                   "\"amount\":\"100.0000\",\"total\":\"107.0000\",\"party\":{\"tin\":\"0105551234562\"}}"}),
         "---|-", 0, 1, false},
        {"broken JSON", &book, SideFile(digest, {EntryJson("receipts", 1, a, "a")}).substr(0, 60), "---|-", 0,
         1, false},
        {"another format", &book, "{\"format\":\"other\",\"version\":1}", "---|-", 0, 1, false},
        {"a later version", &book, SideFile(digest, {EntryJson("receipts", 1, a, "a")}, "", 2), "---|-", 0, 1,
         false},
        {"not an object", &book, "[1,2]", "---|-", 0, 1, false},
    };
    for (const Case& k : cases) {
        const TaxFileRead read = ReadTaxFileText(k.text, *k.doc, Sha256Hex(k.doc->FileBytes()));
        std::string seen;
        for (int n = 1; n <= k.doc->CountRcp(); ++n)
            seen += PartyAt(read, ekRcp, n);
        seen += "|";
        for (int n = 1; n <= k.doc->CountPmt(); ++n)
            seen += PartyAt(read, ekPmt, n);
        EXPECT_EQ(seen, k.rcp) << k.name;
        EXPECT_EQ(read.Orphans(), k.orphans) << k.name;
        EXPECT_EQ(static_cast<int>(read.Problems.size()), k.problems) << k.name;
        if (k.problems == 0) {
            EXPECT_EQ(read.Stale, k.stale) << k.name;
        }
    }
}

TEST(TaxFileTest, WrittenFileReadsBackWithUnknownKeysAndOrphansKept)
{
    const TVrkObj book = Book();
    const std::string digest = Sha256Hex(book.FileBytes());
    const TEntryRec a = *book.Entry(ekRcp, 1);
    const std::string text = SideFile(
        digest,
        {EntryJson("receipts", 1, a, "a", ",\"invoice\":\"IV1\",\"sale_kind\":\"exempt\",\"later\":[1,2]"),
         EntryJson("payments", 1, *book.Entry(ekPmt, 1), "p",
                   ",\"claim_month\":\"01/2570\",\"input_credit\":false,\"vat\":\"3.49\""),
         EntryJson("receipts", 9, Sale(9, "Q", 1), "lost")},
        ",\"shop\":{\"name\":\"ร้าน\",\"tin\":\"0105551234567\",\"branch\":\"00001\",\"carried_excess\":"
        "{\"11/2569\":\"1234.56\"},\"logo\":\"x\"},\"future\":{\"k\":true}");
    const TaxFileRead read = ReadTaxFileText(text, book, digest);
    ASSERT_TRUE(read.Problems.empty()) << read.Problems.front();
    ASSERT_TRUE(read.Tax.Shop);
    EXPECT_EQ(read.Tax.Shop->Branch, "00001");
    EXPECT_EQ(read.Tax.Shop->Unknown.at("logo"), "\"x\"");
    ASSERT_NE(read.Tax.At(ekRcp, 1), nullptr);
    EXPECT_EQ(read.Tax.At(ekRcp, 1)->Sale, SaleKind::Exempt);
    EXPECT_EQ(read.Tax.At(ekRcp, 1)->Unknown.at("later"), "[1,2]");
    const TaxDetail* paid = read.Tax.At(ekPmt, 1);
    ASSERT_NE(paid, nullptr);
    EXPECT_FALSE(paid->InputCredit);
    EXPECT_EQ(paid->PrintedVat, Currency::FromRaw(34900));
    EXPECT_EQ(read.Orphans(), 1);

    // Written and read again, nothing is lost: the orphan stays one, the keys stay.
    const std::string again = TaxFileText(book, read.Tax, digest);
    EXPECT_NE(again.find("\"future\""), std::string::npos);
    const TaxFileRead reread = ReadTaxFileText(again, book, digest);
    EXPECT_TRUE(reread.Problems.empty());
    EXPECT_EQ(reread.Tax, read.Tax);
}

class TaxSaveTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("vrk-tax-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        ResetServices();
        fs::remove_all(m_dir);
    }
    fs::path m_dir;
};

// Two receipts with one fingerprint whose details differ, the way a stale side
// file trusted by position would attach the wrong detail.
struct Saved {
    TVrkObj book;
    TaxDetails tax;
};

Saved Version(bool newer)
{
    Saved s;
    const TEntryRec twin = Sale(1, "A", 100);
    if (newer)
        s.book.AddRcp(Sale(2, "N", 5)); // moves the twins down one place
    s.book.AddRcp(twin);
    s.book.AddRcp(twin);
    s.tax.Fit(s.book);
    const std::size_t first = newer ? 1 : 0;
    s.tax.Lists[ekRcp][first].emplace().Party.Name = "first";
    s.tax.Lists[ekRcp][first + 1].emplace().Party.Name = "second";
    return s;
}

TEST_F(TaxSaveTest, KillAtEveryStepNeverAttachesDetailsToWrongEntries)
{
    const std::string path = (m_dir / "book.vx").string();
    Saved old = Version(false);
    ASSERT_TRUE(SaveWithTaxDetails(old.book, path, old.tax, false));
    const std::string oldVx = ReadAll(path), oldSide = ReadAll(TaxSidePath(path));
    const Saved fresh = Version(true);

    // The steps of the whole save, both files.
    std::size_t stepCount = 0;
    Services().Step = [&](FileStep) {
        ++stepCount;
        return 0;
    };
    {
        Saved s = fresh;
        s.book.SetModified(true);
        ASSERT_TRUE(SaveWithTaxDetails(s.book, path, s.tax, false));
    }
    Services().Step = [](FileStep) { return 0; };
    const std::string newVx = ReadAll(path), newSide = ReadAll(TaxSidePath(path));
    ASSERT_GE(stepCount, 8u);

    int bothOld = 0, staleSide = 0, bothNew = 0;
    for (std::size_t at = 0; at < stepCount; ++at) {
        WriteAll(path, oldVx);
        WriteAll(TaxSidePath(path), oldSide);
        std::cout.flush();
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::size_t calls = 0;
            Services().Step = [&](FileStep) {
                if (calls++ == at)
                    ::raise(SIGKILL);
                return 0;
            };
            Saved s = fresh;
            s.book.SetModified(true);
            SaveWithTaxDetails(s.book, path, s.tax, false);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "step " << at;

        TVrkObj opened;
        opened.LoadFromFile(path); // puts back what the kill left half-done
        const std::optional<TaxFileRead> read = ReadTaxSideFile(path, opened);
        ASSERT_TRUE(read) << "step " << at;
        ASSERT_TRUE(read->Problems.empty()) << "step " << at;
        const std::string vx = ReadAll(path), side = ReadAll(TaxSidePath(path));
        if (vx == oldVx) {
            EXPECT_EQ(side, oldSide) << "step " << at;
            EXPECT_EQ(PartyAt(*read, ekRcp, 1) + PartyAt(*read, ekRcp, 2), "firstsecond") << "step " << at;
            ++bothOld;
        } else {
            ASSERT_EQ(vx, newVx) << "step " << at;
            if (side == newSide) {
                EXPECT_FALSE(read->Stale);
                EXPECT_EQ(PartyAt(*read, ekRcp, 2) + PartyAt(*read, ekRcp, 3), "firstsecond")
                    << "step " << at;
                ++bothNew;
            } else {
                // The old side file against the new document: seen as stale, the
                // twins cannot be told apart, so both details wait as orphans.
                EXPECT_EQ(side, oldSide) << "step " << at;
                EXPECT_TRUE(read->Stale) << "step " << at;
                EXPECT_EQ(PartyAt(*read, ekRcp, 1) + PartyAt(*read, ekRcp, 2) + PartyAt(*read, ekRcp, 3),
                          "---")
                    << "step " << at;
                EXPECT_EQ(read->Orphans(), 2) << "step " << at;
                ++staleSide;
            }
        }
    }
    EXPECT_GT(bothOld, 0);
    EXPECT_GT(staleSide, 0);
}

TEST_F(TaxSaveTest, DocumentWithoutDetailsWritesNoSideFileAndBadOneIsKeptAsBackup)
{
    const std::string path = (m_dir / "plain.vx").string();
    Saved plain = Version(false);
    ASSERT_TRUE(SaveWithTaxDetails(plain.book, path, TaxDetails{}, false));
    EXPECT_FALSE(fs::exists(TaxSidePath(path)));
    EXPECT_EQ(fs::directory_iterator(m_dir)->path(), path);

    WriteAll(TaxSidePath(path), "not json");
    TVrkObj opened;
    opened.LoadFromFile(path);
    const std::optional<TaxFileRead> read = ReadTaxSideFile(path, opened);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Problems.size(), 1u);
    EXPECT_EQ(ReadAll(TaxSidePath(path)), "not json"); // reading leaves it alone
    opened.SetModified(true);
    ASSERT_TRUE(SaveWithTaxDetails(opened, path, read->Tax, true));
    EXPECT_EQ(ReadAll(TaxBackupPath(path)), "not json");
    const std::optional<TaxFileRead> after = ReadTaxSideFile(path, opened);
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->Problems.empty());
    EXPECT_FALSE(after->Stale);
}

} // namespace
} // namespace vrk
