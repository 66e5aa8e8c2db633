#include "support/AppFixture.h"

#include "docwin/TotalsStrip.h"

#include <QTabWidget>

namespace vrk {
namespace {

using testing_support::AppFixture;
using testing_support::SampleEntry;

int RedPixels(QWidget& widget)
{
    const QImage image = widget.grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 200 && c.green() < 80 && c.blue() < 80;
        }
    return count;
}

using Texts = std::array<QString, 3>;

class TotalsStripTest : public AppFixture {};

TEST_F(TotalsStripTest, FollowsEveryChangeAndTheListShown)
{
    const Currency minus = Currency::FromUnits(-250);
    TfrmChild* child = DocumentWith(
        {SampleEntry(1, "ขาย", 100), SampleEntry(2, "ขาย", 200)},
        {MakeEntry(1, 3, 2543, "", "คืนเงิน", minus, Currency(), minus, Currency::FromUnits(7), true)});
    TTotalsStrip& strip = *child->Totals;
    EXPECT_EQ(strip.Texts(), (Texts{"300.00", "21.00", "321.00"}));
    EXPECT_EQ(strip.font(), child->dgdRcp->font());
    EXPECT_EQ(RedPixels(strip), 0);

    child->Doc().Add(ekRcp, SampleEntry(3, "ขาย", 50));
    EXPECT_EQ(strip.Texts(), (Texts{"350.00", "24.50", "374.50"}));
    child->Doc().Replace(ekRcp, EntryPosition(1), SampleEntry(1, "ขาย", 1000));
    EXPECT_EQ(strip.Texts(), (Texts{"1,250.00", "87.50", "1,337.50"}));
    child->Doc().Delete(ekRcp, EntryPosition(1));
    EXPECT_EQ(strip.Texts(), (Texts{"250.00", "17.50", "267.50"}));

    child->PageCtrl->setCurrentWidget(child->tabPmt);
    EXPECT_EQ(strip.Texts(), (Texts{"-250.00", "0.00", "-250.00"}));
    EXPECT_GT(RedPixels(strip), 10);

    Rewrite(child, [](TVrkObj& book) { book.Clear(); });
    EXPECT_EQ(strip.Texts(), (Texts{"0.00", "0.00", "0.00"}));
}

} // namespace
} // namespace vrk
