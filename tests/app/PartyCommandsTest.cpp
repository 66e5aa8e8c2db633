#include "support/AppFixture.h"

#include "model/PartyDirectory.h"
#include "platform/StatusMessage.h"

#include <QFile>

#include <algorithm>
#include <tuple>

namespace vrk {
namespace {

using testing_support::AppFixture;

// The parties directory lives in a folder of the test's own ($XDG_DATA_HOME),
// moved to another one to stand for a fresh directory.
class PartyCommandsTest : public AppFixture {
  protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_oldData = qgetenv("XDG_DATA_HOME");
        UseDataFolder("first");
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", m_oldData);
        AppFixture::TearDown();
    }
    void UseDataFolder(const QString& name) { qputenv("XDG_DATA_HOME", TempPath(name).toLocal8Bit()); }
    static std::vector<TaxParty> AllParties()
    {
        const PartyDirectory dir(PartyDirectoryPath());
        return dir.Matches("", 100);
    }

    QByteArray m_oldData;
};

TEST_F(PartyCommandsTest, ExportThenImportIntoAFreshDirectoryGivesTheSameParties)
{
    {
        PartyDirectory dir(PartyDirectoryPath());
        dir.Remember({"บริษัท ก จำกัด", "0105551234567", "00000", {}});
        dir.Remember({"บริษัท ก จำกัด", "0105551234567", "00002", {}});
        dir.Remember({"ร้าน \"ข\", ตลาดเก่า", "", "", {}});
    }
    const std::vector<TaxParty> before = AllParties();
    ASSERT_EQ(before.size(), 3u);

    const QString out = TempPath("parties.csv");
    m_ui.QueueCsvName(std::nullopt); // cancelled: nothing written
    frmMain->MenuAction("ExportParties1")->trigger();
    EXPECT_FALSE(QFile::exists(out));
    m_ui.QueueCsvName(out);
    frmMain->MenuAction("ExportParties1")->trigger();
    ASSERT_TRUE(QFile::exists(out));
    EXPECT_EQ(StatusMessageText(frmMain), "เขียนแฟ้ม parties.csv เรียบร้อยแล้ว");

    UseDataFolder("second");
    ASSERT_TRUE(AllParties().empty());
    m_ui.ClearCalls();
    m_ui.QueueCsvOpenName(out);
    frmMain->MenuAction("ImportParties1")->trigger();
    ASSERT_EQ(m_ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_ui.MessageBoxes()[0], "นำเข้ารายชื่อคู่ค้า 3 รายจากแฟ้ม parties.csv แล้ว");
    auto sorted = [](std::vector<TaxParty> parties) {
        std::sort(parties.begin(), parties.end(), [](const TaxParty& a, const TaxParty& b) {
            return std::tie(a.Name, a.Tin, a.Branch) < std::tie(b.Name, b.Tin, b.Branch);
        });
        return parties;
    };
    EXPECT_EQ(sorted(AllParties()), sorted(before));
    EXPECT_TRUE(m_ui.AllAnswersUsed());
}

// A file that cannot be read or written is said so in Thai, and the
// directory stays as it was.
TEST_F(PartyCommandsTest, FailuresAreSaidAndChangeNothing)
{
    {
        PartyDirectory dir(PartyDirectoryPath());
        dir.Remember({"บริษัท ก จำกัด", "0105551234567", "00000", {}});
    }
    m_ui.QueueCsvName(TempPath("missing/parties.csv"));
    frmMain->MenuAction("ExportParties1")->trigger();
    ASSERT_EQ(m_ui.MessageBoxes().size(), 1u);
    EXPECT_TRUE(m_ui.MessageBoxes()[0].startsWith("ส่งออกรายชื่อคู่ค้าไม่สำเร็จ"));
    EXPECT_EQ(m_ui.Last().Icon, MsgIcon::Error);
    EXPECT_EQ(StatusMessageText(frmMain), "");

    m_ui.ClearCalls();
    m_ui.QueueCsvOpenName(TempPath("nothing.csv"));
    frmMain->MenuAction("ImportParties1")->trigger();
    ASSERT_EQ(m_ui.MessageBoxes().size(), 1u);
    EXPECT_TRUE(m_ui.MessageBoxes()[0].startsWith("นำเข้ารายชื่อคู่ค้าไม่สำเร็จ"));
    EXPECT_TRUE(m_ui.MessageBoxes()[0].contains("nothing.csv"));
    EXPECT_EQ(AllParties().size(), 1u);
}

} // namespace
} // namespace vrk
