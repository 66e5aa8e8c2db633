#include "support/AppFixture.h"
#include "support/ModalDriver.h"

#include "help/AboutBox.h"
#include "help/UsageGuide.h"
#include "platform/FontFaces.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace vrk {
namespace {

using testing_support::AppFixture;

const QColor kGuideBackground(235, 236, 202);

// The rows of the guide that show a tool button's picture, top to bottom.
struct ButtonRow {
    const char* Button;
    int Y;
};
const ButtonRow kButtonRows[] = {
    {"spbNew", 60},         {"spbOpen", 84},  {"spbSave", 108},   {"spbPrint", 132}, {"spbPreview", 156},
    {"spbPrintSetup", 180}, {"spbExit", 204}, {"spbOption", 228}, {"spbFont", 252},  {"spbCascade", 276},
    {"spbTile", 300},       {"spbAdd", 324},  {"spbInsert", 348}, {"spbEdit", 372},  {"spbDelete", 396},
};

QImage Image(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
}

// True when every pixel of the area is the colour.
bool AllPixels(const QImage& image, const QRect& area, const QColor& colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != colour.rgb())
                return false;
    return true;
}

class HelpTest : public AppFixture {
  protected:
    // A guide shown without its modal loop, so that a test can look at it.
    std::unique_ptr<TfrmVrkHelp2> ShownGuide()
    {
        auto guide = std::make_unique<TfrmVrkHelp2>(frmMain);
        guide->show();
        QApplication::processEvents();
        return guide;
    }

    static QImage GuidePicture()
    {
        auto guide = std::make_unique<TfrmVrkHelp2>(frmMain);
        return Image(guide->pbx->grab());
    }
};

TEST_F(HelpTest, ContentCommandShowsTheGuideAndFreesItWhenClosed)
{
    int result = -1;
    ModalDriver d([&result](QWidget* w) {
        auto* guide = qobject_cast<TfrmVrkHelp2*>(w);
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ(frmVrkHelp2, guide);
        EXPECT_EQ(guide->windowTitle(), "แนะนำการใช้โปรแกรม VRK");
        EXPECT_EQ(guide->size(), QSize(580, 469));
        EXPECT_EQ(guide->ScrollBox1->geometry(), QRect(0, 33, 580, 436));
        EXPECT_EQ(guide->pbx->size(), QSize(560, 1672));
        EXPECT_EQ(guide->pbx->pos(), QPoint(0, 0));
        QObject::connect(guide, &QDialog::finished, [&result](int r) { result = r; });
        // The page keys scroll it wherever the focus is.
        QScrollBar* bar = guide->ScrollBox1->verticalScrollBar();
        QTest::keyClick(guide->focusWidget() ? guide->focusWidget() : guide, Qt::Key_End);
        EXPECT_EQ(bar->value(), bar->maximum());
        QTest::keyClick(guide->focusWidget() ? guide->focusWidget() : guide, Qt::Key_PageUp);
        EXPECT_LT(bar->value(), bar->maximum());
        QTest::keyClick(guide->focusWidget() ? guide->focusWidget() : guide, Qt::Key_Home);
        EXPECT_EQ(bar->value(), 0);
        EXPECT_TRUE(ClickButton(guide, "ปิดแนะนำ"));
    });
    frmMain->MenuAction("Content1")->trigger();
    EXPECT_TRUE(d.Ran());
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(frmVrkHelp2, nullptr);
    EXPECT_TRUE(frmMain->findChildren<TfrmVrkHelp2*>().isEmpty());
}

TEST_F(HelpTest, EscapeClosesTheGuide)
{
    int result = -1;
    ModalDriver d([&result](QWidget* w) {
        auto* guide = qobject_cast<TfrmVrkHelp2*>(w);
        ASSERT_NE(guide, nullptr);
        QObject::connect(guide, &QDialog::finished, [&result](int r) { result = r; });
        QTest::keyClick(guide->focusWidget() ? guide->focusWidget() : guide, Qt::Key_Escape);
    });
    frmMain->MenuAction("Content1")->trigger();
    EXPECT_TRUE(d.Ran());
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(frmVrkHelp2, nullptr);
}

TEST_F(HelpTest, GuideScrollsToItsLastLine)
{
    auto guide = ShownGuide();
    const QRect lastLine(44, 1648, 400, 17);
    QScrollBar* bar = guide->ScrollBox1->verticalScrollBar();
    const auto shows = [&guide](const QRect& area) {
        return (guide->pbx->visibleRegion() & area) == QRegion(area);
    };
    EXPECT_FALSE(shows(lastLine));

    bar->setValue(bar->maximum());
    QApplication::processEvents();
    EXPECT_EQ(bar->maximum(), 1672 - guide->ScrollBox1->viewport()->height());
    EXPECT_TRUE(shows(lastLine));

    // At the scrolled position the viewport shows the last line's text.
    QWidget* viewport = guide->ScrollBox1->viewport();
    const QRect onScreen(guide->pbx->mapTo(viewport, lastLine.topLeft()), lastLine.size());
    ASSERT_TRUE(viewport->rect().contains(onScreen));
    EXPECT_FALSE(AllPixels(Image(viewport->grab()), onScreen, kGuideBackground));
}

// No line runs past the page's right edge, where it would be cut off.
TEST_F(HelpTest, EveryLineEndsInsideThePage)
{
    auto guide = ShownGuide();
    const QImage page = Image(guide->pbx->grab());
    const QRect rightMargin(page.width() - 12, 0, 12, page.height());
    EXPECT_TRUE(AllPixels(page, rightMargin, kGuideBackground));
}

TEST_F(HelpTest, ButtonPicturesAreTheToolBarsAsPainted)
{
    // The guide shows the tool bar's pictures as they are now, not copies.
    for (int i = 0; i < std::ssize(kButtonRows); ++i) {
        QPixmap solid(24, 24);
        solid.fill(QColor::fromHsv(i * 20, 255, 200));
        frmMain->ToolButton(kButtonRows[i].Button)->setIcon(QIcon(solid));
    }
    const QImage painted = GuidePicture();
    for (int i = 0; i < std::ssize(kButtonRows); ++i) {
        SCOPED_TRACE(kButtonRows[i].Button);
        EXPECT_TRUE(
            AllPixels(painted, QRect(24, kButtonRows[i].Y, 24, 24), QColor::fromHsv(i * 20, 255, 200)));
    }
    // The two arrow rows draw pictures of the guide's own.
    for (int y : {420, 444}) {
        SCOPED_TRACE(y);
        EXPECT_FALSE(AllPixels(painted, QRect(24, y, 21, 20), kGuideBackground));
    }
}

TEST_F(HelpTest, NewButtonPictureMatchesTheIconOverTheGuideBackground)
{
    const QIcon icon = frmMain->ToolButton("spbNew")->icon();
    QPixmap expected(24, 24);
    expected.fill(kGuideBackground);
    QPainter painter(&expected);
    painter.drawPixmap(0, 0, icon.pixmap(QSize(24, 24)));
    painter.end();
    EXPECT_EQ(GuidePicture().copy(24, 60, 24, 24), Image(expected));
}

TEST_F(HelpTest, GuideKeepsItsOwnFontAfterTheReportFontChanged)
{
    const QImage before = GuidePicture();
    QFont report("AngsanaUPC");
    report.setPointSize(20);
    report.setBold(true);
    report.setUnderline(true);
    frmMain->SetReportFont({report, Qt::red});

    ModalDriver d([](QWidget* w) {
        auto* guide = qobject_cast<TfrmVrkHelp2*>(w);
        ASSERT_NE(guide, nullptr);
        for (const QWidget* widget : {static_cast<QWidget*>(guide), guide->pbx}) {
            const QFont own = SpecifiedPointFont(QStringLiteral("MS Sans Serif"), 8);
            EXPECT_EQ(widget->font().family(), own.family());
            EXPECT_EQ(widget->font().pointSizeF(), own.pointSizeF());
            EXPECT_FALSE(widget->font().bold());
            EXPECT_FALSE(widget->font().underline());
        }
        guide->accept();
    });
    frmMain->Content1Click();
    EXPECT_TRUE(d.Ran());
    EXPECT_EQ(GuidePicture(), before);
}

TEST_F(HelpTest, AboutBoxLayout)
{
    TfrmVrkAbout about(frmMain);
    EXPECT_EQ(about.windowTitle(), "เกี่ยวกับ VRK");
    EXPECT_EQ(about.size(), QSize(313, 219));
    // The white title lies 4 pixels up and left of its grey shadow, above it.
    EXPECT_EQ(about.Label1->text(), about.Label2->text());
    EXPECT_EQ(about.Label1->pos(), about.Label2->pos() + QPoint(4, 4));
    EXPECT_EQ(about.childAt(about.Label2->geometry().topLeft() + QPoint(30, 10)), about.Label2);
    EXPECT_EQ(about.Label2->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(about.Label1->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_EQ(about.Button1->geometry(), QRect(244, 176, 53, 25));
    // The close button is the only control that takes the focus.
    for (const QWidget* child : about.findChildren<QWidget*>()) {
        SCOPED_TRACE(child->objectName().toStdString());
        EXPECT_EQ(child->focusPolicy() != Qt::NoFocus, child == about.Button1);
    }
}

TEST_F(HelpTest, KeysAndCloseBoxThatEndTheAboutBox)
{
    struct Case {
        const char* Name;
        std::function<void(TfrmVrkAbout&)> Act;
        bool Closes;
        int Result;
    };
    const auto key = [](Qt::Key k) {
        return [k](TfrmVrkAbout& about) { QTest::keyClick(about.focusWidget(), k); };
    };
    const Case cases[] = {
        {"Enter on the button", key(Qt::Key_Return), true, QDialog::Accepted},
        {"keypad Enter on the button", key(Qt::Key_Enter), true, QDialog::Accepted},
        {"Escape", key(Qt::Key_Escape), false, -1},
        {"click on Close", [](TfrmVrkAbout& about) { about.Button1->click(); }, true, QDialog::Accepted},
        {"close box", [](TfrmVrkAbout& about) { about.close(); }, true, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        bool closed = false;
        int result = -1;
        ModalDriver d([&](QWidget* w) {
            auto* about = qobject_cast<TfrmVrkAbout*>(w);
            ASSERT_NE(about, nullptr);
            EXPECT_EQ(frmVrkAbout, about);
            ASSERT_EQ(about->focusWidget(), about->Button1);
            QObject::connect(about, &QDialog::finished, [&result](int r) { result = r; });
            c.Act(*about);
            closed = !about->isVisible();
            if (!closed)
                about->Button1->click();
        });
        frmMain->MenuAction("About1")->trigger();
        EXPECT_TRUE(d.Ran());
        EXPECT_EQ(closed, c.Closes);
        if (c.Closes) {
            EXPECT_EQ(result, c.Result);
        }
        EXPECT_EQ(frmVrkAbout, nullptr);
        EXPECT_TRUE(frmMain->findChildren<TfrmVrkAbout*>().isEmpty());
        EXPECT_TRUE(frmMain->isVisible());
        EXPECT_EQ(frmMain->windowTitle(), "VRK 1 ");
    }
}

} // namespace
} // namespace vrk
