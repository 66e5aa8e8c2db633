// Thai as typed, through vrk --print-pdf: the words that other programs
// shape wrongly or give back broken are drawn as HarfBuzz shapes them with
// the whole font, look the same in the preview, and come back from the
// PDF's text character for character.
#include "support/ChildProgram.h"

#include "model/Book.h"
#include "model/Records.h"
#include "print/DailyReport.h"
#include "print/PainterCanvas.h"
#include "print/ReportJob.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace vrk {
namespace {

using testing_support::Outcome;
using testing_support::Program;

// Marks above and below, sara am, ญ and ฐ that lose their lower stroke over
// a lower vowel, ฎ and ฏ whose tails meet one, Latin and digits beside Thai,
// and a description of the field's 25 characters with a mark on every letter.
const char* const kWords[] = {
    "หนี้", "ที่", "นั้น", "น้ำ", "จ่ำ", "ประจำวัน", "ญูปู", "ฐุ", "ฎุ", "ฏู", "กำไร", "A วันที่", "5 ชิ้น", "ปู่ผู้ญี่ฝั่ฟ้ชื่ทิ้กุ้ฐิ",
};

QString Bill(std::size_t i)
{
    return QStringLiteral("100-%1").arg(i + 1, 4, 10, QLatin1Char('0'));
}

TVrkObj Fixture()
{
    TVrkObj doc;
    for (std::size_t i = 0; i < std::size(kWords); ++i)
        doc.AddRcp(MakeEntry(int(i) + 1, 12, 2569, Bill(i).toStdString(), kWords[i], Currency::FromUnits(100),
                             Currency::FromUnits(7), Currency::FromUnits(107), Currency::FromUnits(7),
                             false));
    return doc;
}

// One text as the PDF draws it: its /ActualText and the glyphs shown inside
// its span, as (font's name without the subset tag, glyph number).
struct DrawnText {
    QString Text;
    std::vector<std::pair<QString, int>> Glyphs;
};

// The operands and operators of a content stream, enough of them for text:
// strings (literal and hex) as their bytes, names, arrays' brackets.
struct Token {
    enum Kind { String, Name, Open, Close, Other } What;
    QByteArray Bytes;
};

std::vector<DrawnText> TextsOfContent(const QByteArray& s, const std::map<QString, QString>& fonts)
{
    std::vector<DrawnText> texts;
    std::vector<Token> operands;
    QString font;
    bool inSpan = false;
    const auto isDelimiter = [](char c) { return QByteArray(" \t\r\n\f()<>[]{}/%").contains(c); };
    for (qsizetype i = 0; i < s.size();) {
        const char c = s[i];
        if (QByteArray(" \t\r\n\f").contains(c)) {
            ++i;
        } else if (c == '(') {
            QByteArray bytes;
            int depth = 1;
            for (++i; i < s.size() && depth > 0; ++i) {
                char b = s[i];
                if (b == '\\' && i + 1 < s.size()) {
                    const char e = s[++i];
                    if (e >= '0' && e <= '7') {
                        int value = 0;
                        for (int k = 0; k < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++k, ++i)
                            value = value * 8 + (s[i] - '0');
                        --i;
                        b = char(value);
                    } else {
                        b = e == 'n'   ? '\n'
                            : e == 'r' ? '\r'
                            : e == 't' ? '\t'
                            : e == 'b' ? '\b'
                            : e == 'f' ? '\f'
                                       : e;
                    }
                } else if (b == '(') {
                    ++depth;
                } else if (b == ')' && --depth == 0) {
                    continue;
                }
                bytes += b;
            }
            operands.push_back({Token::String, bytes});
        } else if (c == '<' && i + 1 < s.size() && s[i + 1] == '<') {
            i += 2;
            operands.push_back({Token::Other, "<<"});
        } else if (c == '>' && i + 1 < s.size() && s[i + 1] == '>') {
            i += 2;
            operands.push_back({Token::Other, ">>"});
        } else if (c == '<') {
            const qsizetype end = s.indexOf('>', i);
            operands.push_back({Token::String, QByteArray::fromHex(s.mid(i + 1, end - i - 1))});
            i = end + 1;
        } else if (c == '[' || c == ']') {
            operands.push_back({c == '[' ? Token::Open : Token::Close, {}});
            ++i;
        } else {
            const qsizetype start = i++;
            while (i < s.size() && !isDelimiter(s[i]))
                ++i;
            const QByteArray word = s.mid(start, i - start);
            if (c == '/' || (c >= '0' && c <= '9') || c == '-' || c == '.') {
                operands.push_back({c == '/' ? Token::Name : Token::Other, word});
                continue;
            }
            if (word == "Tf" && operands.size() >= 2)
                font = fonts.count(QString::fromLatin1(operands[operands.size() - 2].Bytes))
                           ? fonts.at(QString::fromLatin1(operands[operands.size() - 2].Bytes))
                           : QString();
            if (word == "BDC") {
                for (std::size_t k = 0; k + 1 < operands.size(); ++k)
                    if (operands[k].Bytes == "/ActualText" && operands[k + 1].What == Token::String) {
                        const QByteArray& utf16 = operands[k + 1].Bytes;
                        QString text;
                        for (qsizetype b = 2; b + 1 < utf16.size(); b += 2)
                            text += QChar(char16_t(uchar(utf16[b]) << 8 | uchar(utf16[b + 1])));
                        EXPECT_EQ(utf16.left(2), QByteArray("\xFE\xFF"));
                        texts.push_back({text, {}});
                        inSpan = true;
                    }
            }
            if (word == "EMC")
                inSpan = false;
            if ((word == "Tj" || word == "TJ") && inSpan)
                for (const Token& t : operands)
                    if (t.What == Token::String)
                        for (qsizetype b = 0; b + 1 < t.Bytes.size(); b += 2)
                            texts.back().Glyphs.emplace_back(font,
                                                             uchar(t.Bytes[b]) << 8 | uchar(t.Bytes[b + 1]));
            operands.clear();
        }
    }
    return texts;
}

// Every text drawn in the file, read from its (deflated) page streams.
std::vector<DrawnText> DrawnTexts(const QString& pdf)
{
    QFile file(pdf);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    // Font resources by name, then each one's base font.
    std::map<QString, QString> fonts;
    static const QRegularExpression resource(QStringLiteral(R"(/(F\d+) (\d+) 0 R)"));
    static const QRegularExpression baseFont(QStringLiteral(R"(/BaseFont/(?:[A-Z]{6}\+)?([A-Za-z0-9-]+))"));
    const QString latin = QString::fromLatin1(data);
    for (auto it = resource.globalMatch(latin); it.hasNext();) {
        const auto m = it.next();
        const qsizetype at = latin.indexOf(QStringLiteral("\n%1 0 obj").arg(m.captured(2)));
        const auto name = baseFont.match(latin, at);
        if (at >= 0 && name.hasMatch())
            fonts["/" + m.captured(1)] = name.captured(1);
        // The program's print face is Noto Sans Thai under a name of its own.
        for (auto& [resourceName, face] : fonts)
            if (face.startsWith(QLatin1String("VRKPrintThai-")))
                face.replace(QLatin1String("VRKPrintThai-"), QLatin1String("NotoSansThai-"));
    }
    std::vector<DrawnText> texts;
    static const QRegularExpression stream(QStringLiteral(R"(/Length (\d+)/Filter/FlateDecode>>stream\n)"));
    for (auto it = stream.globalMatch(latin); it.hasNext();) {
        const auto m = it.next();
        const qsizetype length = m.captured(1).toLongLong();
        QByteArray packed = data.mid(m.capturedEnd(), length);
        packed.prepend(QByteArray("\x01\x00\x00\x00", 4)); // qUncompress's size hint; it grows as needed
        const QByteArray content = qUncompress(packed);
        if (content.contains("BDC")) {
            const std::vector<DrawnText> page = TextsOfContent(content, fonts);
            texts.insert(texts.end(), page.begin(), page.end());
        }
    }
    return texts;
}

// HarfBuzz's shaping of text with the face of fonts-noto-core that the
// report draws it in: Noto Sans Thai, and Noto Sans for what it lacks.
std::vector<std::pair<QString, int>> HarfBuzzGlyphs(const QString& text)
{
    // The Thai face shapes as Thai whatever the text begins with, as the
    // font engine itemises a line by script (HarfBuzz alone would guess
    // Latin from "A วันที่" and skip the Thai mark positioning).
    const auto shape = [](const QString& face, const QString& part) {
        QStringList args = {QStringLiteral("--no-glyph-names"), QStringLiteral("--no-positions")};
        if (face.startsWith(QLatin1String("NotoSansThai")))
            args << QStringLiteral("--script=thai");
        const Outcome run = Program(
            QStringLiteral("hb-shape"),
            args + QStringList{QStringLiteral("/usr/share/fonts/truetype/noto/%1.ttf").arg(face), part});
        EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
        std::vector<std::pair<int, int>> glyphs; // glyph, cluster (a character index)
        static const QRegularExpression glyph(QStringLiteral(R"((\d+)=(\d+))"));
        for (auto it = glyph.globalMatch(run.Out); it.hasNext();) {
            const auto m = it.next();
            glyphs.emplace_back(m.captured(1).toInt(), m.captured(2).toInt());
        }
        return glyphs;
    };
    const QString thai = QStringLiteral("NotoSansThai-Regular");
    const QString latin = QStringLiteral("NotoSans-Regular");
    const auto shaped = shape(thai, text);
    std::vector<std::pair<QString, int>> out;
    for (std::size_t i = 0; i < shaped.size();) {
        if (shaped[i].first != 0) {
            out.emplace_back(thai, shaped[i++].first);
            continue;
        }
        std::size_t j = i;
        while (j < shaped.size() && shaped[j].first == 0)
            ++j;
        const int from = shaped[i].second;
        const int to = j < shaped.size() ? shaped[j].second : int(text.size());
        for (const auto& g : shape(latin, text.mid(from, to - from)))
            out.emplace_back(latin, g.first);
        i = j;
    }
    return out;
}

class ThaiTextTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_vx = m_dir.filePath(QStringLiteral("thai.vx"));
        m_pdf = m_dir.filePath(QStringLiteral("thai.pdf"));
        m_doc = Fixture();
        ASSERT_TRUE(m_doc.SaveToFile(m_vx.toStdString()));
        const Outcome run = Program(QStringLiteral(VRK_BINARY), {QStringLiteral("--print-pdf"), m_vx, m_pdf});
        ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    }

    QTemporaryDir m_dir;
    QString m_vx, m_pdf;
    TVrkObj m_doc;
};

// pdftotext gives back every word as typed (no folding, no reordering), and
// the glyphs drawn for it are HarfBuzz's for the same text and font.
TEST_F(ThaiTextTest, TextComesBackAsTypedAndGlyphsAreHarfBuzzs)
{
    const QString text =
        Program(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), m_pdf, QStringLiteral("-")}).Out;
    const std::vector<DrawnText> drawn = DrawnTexts(m_pdf);
    for (std::size_t i = 0; i < std::size(kWords); ++i) {
        const QString word = QString::fromUtf8(kWords[i]);
        SCOPED_TRACE(kWords[i]);
        EXPECT_TRUE(text.contains(Bill(i) + ' ' + word + ' ')) << text.toStdString();
        const auto it =
            std::find_if(drawn.begin(), drawn.end(), [&](const DrawnText& d) { return d.Text == word; });
        ASSERT_NE(it, drawn.end());
        const std::vector<std::pair<QString, int>> expected = HarfBuzzGlyphs(word);
        ASSERT_EQ(it->Glyphs.size(), expected.size());
        for (std::size_t g = 0; g < expected.size(); ++g) {
            EXPECT_EQ(it->Glyphs[g].first.toStdString(), expected[g].first.toStdString()) << g;
            EXPECT_EQ(it->Glyphs[g].second, expected[g].second) << g;
        }
    }
}

// The preview's sheet and the PDF's page, rendered at the same size, differ
// only at the edges of glyphs: every mark is where the preview shows it.
TEST_F(ThaiTextTest, PreviewAndPdfShowTheSameSheet)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_dir.filePath(QStringLiteral("unused.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    QFont font(QStringLiteral("BrowalliaUPC"));
    font.setPixelSize(16);
    const ReportFont reportFont{font, Qt::black};
    const ReportJob job = PrepareReport(printer, m_doc, reportFont, 96);
    const DailyReport report(m_doc, job, printer.pageLayout(), reportFont);

    QImage preview(report.ScreenSheet(), QImage::Format_RGB32);
    preview.fill(Qt::white);
    {
        QPainter painter(&preview);
        const ReportFont screen = report.Font(PageSurface::Screen);
        painter.setFont(screen.Font);
        PainterCanvas canvas(painter, screen.Color);
        report.DrawPage(canvas, PageSurface::Screen, 1);
    }
    const QImage a = preview.convertToFormat(QImage::Format_Grayscale8);
    const QString base = m_dir.filePath(QStringLiteral("sheet"));
    Program(QStringLiteral("pdftoppm"), {"-gray", "-singlefile", "-scale-to-x", QString::number(a.width()),
                                         "-scale-to-y", QString::number(a.height()), m_pdf, base});
    const QImage b = QImage(base + ".pgm").convertToFormat(QImage::Format_Grayscale8);
    ASSERT_EQ(a.size(), b.size());
    // The screen's layout rounds line heights to its own pixels, so a row
    // may sit a pixel or two from the paper's: each inked pixel of one must
    // have ink within two pixels in the other. A mark in another place, a
    // missing or extra glyph, or a lower stroke kept or lost does not: the
    // bound, one in 2500 inked pixels (about ten), is less than one mark.
    const auto unmatched = [](const QImage& from, const QImage& in, long& inked) {
        long misses = 0;
        for (int y = 0; y < from.height(); ++y)
            for (int x = 0; x < from.width(); ++x) {
                if (from.constScanLine(y)[x] >= 128)
                    continue;
                ++inked;
                bool found = false;
                for (int v = std::max(0, y - 2); v <= std::min(in.height() - 1, y + 2) && !found; ++v)
                    for (int u = std::max(0, x - 2); u <= std::min(in.width() - 1, x + 2) && !found; ++u)
                        found = in.constScanLine(v)[u] < 160;
                misses += !found;
            }
        return misses;
    };
    long inkedA = 0, inkedB = 0;
    const long missesA = unmatched(a, b, inkedA);
    const long missesB = unmatched(b, a, inkedB);
    EXPECT_GT(inkedB, 2000);
    EXPECT_LE(missesA, inkedA / 2500)
        << missesA << " of " << inkedA << " preview pixels have no ink near in the PDF";
    EXPECT_LE(missesB, inkedB / 2500)
        << missesB << " of " << inkedB << " PDF pixels have no ink near in the preview";
}

} // namespace
} // namespace vrk
