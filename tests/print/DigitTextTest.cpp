// Amounts, dates and bills composed from their glyphs' advances are laid out
// exactly as shaping lays them out, and only faces that allow it compose.
#include "support/AppFixture.h"

#include "app/MainWindow.h"
#include "model/Records.h"
#include "platform/DigitText.h"
#include "platform/TextFit.h"
#include "print/ReportJob.h"

#include <QGlyphRun>
#include <QPageSize>
#include <QPrinter>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace vrk {
namespace {

using testing_support::AppFixture;

class DigitTextTest : public AppFixture {};

// Every report font size the report tests print at (0: the default).
TEST_F(DigitTextTest, ComposedTextsAreTheShapedOnes)
{
    const QString texts[] = {"0",          "7.00 ",    "1,234.56 ",   "-99,999,999.99 ",
                             "86,259.01 ", "-0.01 ",   "522,123.00 ", " 1- 3-2543",
                             "28-12-2569", "123-4567", "91/27556",    "9628985",
                             "888-8888",   "1 / 1772", "12 / 55",     "10/10/2569",
                             "---",        "  ",       ",./-",        "2543"};
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    for (const int pixelSize : {0, 16, 26, 32, 40, 300, 400}) {
        SCOPED_TRACE(pixelSize);
        ReportFont font = frmMain->CurrentReportFont();
        if (pixelSize > 0)
            font.Font.setPixelSize(pixelSize);
        const ReportJob job = PrepareReport(printer, TVrkObj(), font, 96);
        const QFont printerFont(job.PrinterFont.Font, &printer);
        const DigitComposer composer(printerFont);
        ASSERT_TRUE(composer.Usable());
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString());
            ComposedLine composed;
            ASSERT_TRUE(composer.Compose(text, composed));
            const std::unique_ptr<QTextLayout> layout = LayOutLine(printerFont, text);
            ASSERT_EQ(layout->lineCount(), 1);
            EXPECT_EQ(composed.Width, layout->lineAt(0).horizontalAdvance());
            EXPECT_EQ(composed.Height, layout->lineAt(0).ascent() + layout->lineAt(0).descent());
            // Each face's glyphs and their places, as the layout gives them.
            const QList<QGlyphRun> runs = layout->glyphRuns();
            ASSERT_EQ(composed.Runs.size(), std::size_t(runs.size()));
            for (const ComposedRun& run : composed.Runs) {
                const auto same = std::find_if(runs.begin(), runs.end(),
                                               [&](const QGlyphRun& r) { return r.rawFont() == run.Font; });
                ASSERT_NE(same, runs.end());
                const QList<quint32> ids = same->glyphIndexes();
                const QList<QPointF> at = same->positions();
                EXPECT_EQ(run.Glyphs, std::vector<quint32>(ids.begin(), ids.end()));
                EXPECT_EQ(run.Positions, std::vector<QPointF>(at.begin(), at.end()));
            }
        }
        ComposedLine line;
        EXPECT_FALSE(composer.Compose(QStringLiteral("12 บาท"), line));
        EXPECT_FALSE(composer.Compose(QStringLiteral("1e5"), line));
        EXPECT_FALSE(composer.Compose(QString(), line));
    }
}

// A GSUB or GPOS table of one feature whose one lookup of type starts at glyph:
// its subtable is format 1, the coverage's offset, more, then the coverage.
QByteArray LayoutTable(const char* feature, quint16 type, quint16 glyph,
                       std::initializer_list<quint16> more = {})
{
    std::vector<quint16> words = {1,
                                  0,
                                  0,
                                  10,
                                  24, // header: scripts unread, features, lookups
                                  1,
                                  quint16(feature[0] << 8 | feature[1]),
                                  quint16(feature[2] << 8 | feature[3]),
                                  8, // one feature
                                  0,
                                  1,
                                  0, // its one lookup: number 0
                                  1,
                                  4, // the lookup list: one, at 4
                                  type,
                                  0,
                                  1,
                                  8}; // the lookup: one subtable, at 8
    words.push_back(1);
    words.push_back(quint16(4 + 2 * more.size()));
    words.insert(words.end(), more.begin(), more.end());
    words.insert(words.end(), {1, 1, glyph}); // coverage: the one glyph
    QByteArray bytes;
    for (const quint16 w : words)
        bytes.append(char(w >> 8)).append(char(w & 0xFF));
    return bytes;
}

// A classic kern table of one pair.
QByteArray KernTable(quint16 left, quint16 right, qint16 value)
{
    const quint16 words[] = {0, 1, 0, 20, 0x0001, 1, 6, 0, 0, left, right, quint16(value)};
    QByteArray bytes;
    for (const quint16 w : words)
        bytes.append(char(w >> 8)).append(char(w & 0xFF));
    return bytes;
}

TEST(DigitTablesTest, OnlyDefaultFeaturesAmongTheGlyphsForbidComposing)
{
    const std::vector<quint32> digits = {17, 18, 19};
    struct Case {
        const char* Name;
        QByteArray Gsub, Gpos, Kern;
        bool Changes;
    };
    const Case cases[] = {
        {"no tables", {}, {}, {}, false},
        // One pair set at 12 of one pair: the second glyph, its advance -50.
        {"kerning a digit", {}, LayoutTable("kern", 2, 17, {4, 0, 1, 12, 1, 18, 0xFFCE}), {}, true},
        {"kerning a digit before another glyph",
         {},
         LayoutTable("kern", 2, 17, {4, 0, 1, 12, 1, 40, 0xFFCE}),
         {},
         false},
        {"kerning other glyphs", {}, LayoutTable("kern", 2, 40, {4, 0, 1, 12, 1, 18, 0xFFCE}), {}, false},
        // One set at 8 of one ligature at 4: glyph 99 of 17 and the second.
        {"a ligature of digits", LayoutTable("liga", 4, 17, {1, 8, 1, 4, 99, 2, 18}), {}, {}, true},
        {"a ligature with another glyph", LayoutTable("liga", 4, 17, {1, 8, 1, 4, 99, 2, 40}), {}, {}, false},
        {"a contextual alternate", LayoutTable("calt", 6, 19), {}, {}, true},
        {"fractions, asked for only", LayoutTable("frac", 1, 17), {}, {}, false},
        {"tabular figures, asked for only", LayoutTable("tnum", 1, 17), {}, {}, false},
        {"a kern pair of digits", {}, {}, KernTable(17, 19, -40), true},
        {"a kern pair with another glyph", {}, {}, KernTable(17, 40, -40), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TablesChangeGlyphsInContext(c.Gsub, c.Gpos, c.Kern, digits), c.Changes) << c.Name;
}

} // namespace
} // namespace vrk
