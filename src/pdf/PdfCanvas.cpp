#include "pdf/PdfCanvas.h"

#include "pdf/PdfFile.h"
#include "pdf/PdfFont.h"
#include "platform/TextFit.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vrk {
namespace {

// Distinct texts kept shaped at most; a report's repeated texts are far fewer.
constexpr std::size_t kMaxShaped = 1 << 16;

// A number with at most the given decimals, the way PDF operands are written.
void AppendNumber(std::string& out, double value, int decimals = 2)
{
    long long unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    long long scaled = std::llround(value * double(unit));
    if (scaled < 0) {
        out += '-';
        scaled = -scaled;
    }
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, scaled / unit).ptr);
    long long fraction = scaled % unit;
    if (fraction == 0)
        return;
    out += '.';
    for (long long place = unit / 10; place > 0 && fraction > 0; place /= 10) {
        out += char('0' + fraction / place);
        fraction %= place;
    }
}

void AppendInt(std::string& out, long long value)
{
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// A glyph number as two bytes of a literal string.
void AppendGlyph(std::string& out, std::uint32_t glyph)
{
    for (const char byte : {char(glyph >> 8 & 0xFF), char(glyph & 0xFF)}) {
        switch (byte) {
        case '(':
        case ')':
        case '\\':
            out += '\\';
            out += byte;
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += byte;
        }
    }
}

void AppendColour(std::string& out, const QColor& colour)
{
    for (const double part : {colour.redF(), colour.greenF(), colour.blueF()}) {
        AppendNumber(out, part);
        out += ' ';
    }
    out += "rg\n";
}

} // namespace

PdfCanvas::PdfCanvas(PdfFile& file, const QFont& font, const QColor& textColour,
                     const std::string& pageTransform, int dpi)
    : m_file(file), m_font(font), m_textColour(textColour), m_pageTransform(pageTransform),
      // As on paper through Qt: a rule of one pixel is at least one pixel of
      // a 300 dpi printer wide.
      m_ruleScale(std::max(1, (dpi + 299) / 300))
{
    // Lines the font engine would draw or styles it would make up.
    if (font.underline() || font.overline() || font.strikeOut())
        throw PdfFontUnsupported{};
}

PdfCanvas::~PdfCanvas() = default;

int PdfCanvas::FontIndex(const QRawFont& raw)
{
    for (std::size_t i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i].Pdf->Font() == raw)
            return static_cast<int>(i);
    const bool madeBold = m_font.weight() >= QFont::Bold && raw.weight() < QFont::Bold;
    const bool madeSlanted = m_font.style() != QFont::StyleNormal && raw.style() == QFont::StyleNormal;
    auto font = std::make_unique<PdfFont>(raw);
    if (madeBold || madeSlanted || !font->Embeddable())
        throw PdfFontUnsupported{};
    m_fonts.push_back({std::move(font), raw.pixelSize(), 0});
    return static_cast<int>(m_fonts.size() - 1);
}

void PdfCanvas::AppendSelectFont(std::string& out, int font) const
{
    out += "/F";
    AppendInt(out, font);
    out += ' ';
    AppendNumber(out, m_fonts[static_cast<std::size_t>(font)].Size);
    out += " Tf\n";
}

const PdfCanvas::Shaped& PdfCanvas::ShapedText(const QString& text)
{
    if (m_shaped.size() >= kMaxShaped)
        m_shaped.clear();
    auto [it, added] = m_shaped.try_emplace(text);
    Shaped& shaped = it->second;
    if (!added)
        return shaped;
    const std::unique_ptr<QTextLayout> layout = LayOutLine(m_font, text);
    if (layout->lineCount() < 1)
        return shaped;
    const QTextLine line = layout->lineAt(0);
    shaped.Width = line.horizontalAdvance();
    shaped.Height = line.ascent() + line.descent();

    // The layout gives the glyphs by font; put them back in the order of the
    // text: each glyph that advances, with the marks that follow it, by its
    // place on the line (the texts run left to right).
    struct Glyph {
        int Font;
        quint32 Id;
        QPointF At;
    };
    struct Cluster {
        double X;
        std::size_t Begin, End;
    };
    std::vector<Glyph> glyphs;
    std::vector<Cluster> clusters;
    for (const QGlyphRun& run : layout->glyphRuns()) {
        const int f = FontIndex(run.rawFont());
        FontInUse& font = m_fonts[static_cast<std::size_t>(f)];
        const QList<quint32> ids = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < ids.size() && i < positions.size(); ++i) {
            const double natural = font.Pdf->Advance(ids[i]) * font.Size;
            double& stretch = font.Stretch;
            if (stretch == 0 && natural > 0) {
                const QList<QPointF> engine = run.rawFont().advancesForGlyphIndexes(
                    QList<quint32>{ids[i]}, QRawFont::UseDesignMetrics | QRawFont::KernedAdvances);
                // The engine's stretch is a whole percentage.
                stretch = std::round(engine.value(0).x() / natural * 100) / 100;
                if (stretch <= 0)
                    throw PdfFontUnsupported{};
            }
            if (natural > 0 || i == 0)
                clusters.push_back({positions[i].x(), glyphs.size(), glyphs.size()});
            glyphs.push_back({f, ids[i], positions[i]});
            clusters.back().End = glyphs.size();
        }
    }
    if (glyphs.empty())
        return shaped;
    std::stable_sort(clusters.begin(), clusters.end(),
                     [](const Cluster& a, const Cluster& b) { return a.X < b.X; });

    const auto stretchOf = [this](int f) { return m_fonts[static_cast<std::size_t>(f)].Scale(); };
    shaped.Stretch = stretchOf(glyphs[clusters.front().Begin].Font);
    shaped.FirstFont = glyphs[clusters.front().Begin].Font;
    std::string& ops = shaped.Ops;
    int font = shaped.FirstFont;
    double lineU = 0, lineV = 0, penU = 0;
    bool open = false;
    for (const Cluster& cluster : clusters) {
        for (std::size_t k = cluster.Begin; k < cluster.End; ++k) {
            const Glyph& g = glyphs[k];
            PdfFont& pdfFont = *m_fonts[static_cast<std::size_t>(g.Font)].Pdf;
            const double size = m_fonts[static_cast<std::size_t>(g.Font)].Size;
            // One scale for the whole text: fonts the engine stretches
            // differently are left to Qt's writer.
            if (stretchOf(g.Font) != shaped.Stretch)
                throw PdfFontUnsupported{};
            pdfFont.Use(g.Id);
            if (g.Font != font) {
                if (open)
                    ops += ")]TJ\n";
                open = false;
                AppendSelectFont(ops, g.Font);
                font = g.Font;
            }
            const double u = g.At.x() / shaped.Stretch;
            const double v = -g.At.y();
            if (std::abs(v - lineV) > 0.01) {
                if (open)
                    ops += ")]TJ\n";
                AppendNumber(ops, u - lineU);
                ops += ' ';
                AppendNumber(ops, v - lineV);
                ops += " Td[(";
                lineU = penU = u;
                lineV = v;
                open = true;
            } else {
                if (!open) {
                    ops += "[(";
                    open = true;
                }
                if (std::abs(u - penU) > 0.05) {
                    // Kerning or a mark placed over its base: in thousandths of the em.
                    const double adjust = std::round((penU - u) * 10000 / size) / 10;
                    ops += ')';
                    AppendNumber(ops, adjust);
                    ops += '(';
                    penU -= adjust * size / 1000;
                }
            }
            AppendGlyph(ops, g.Id);
            penU += pdfFont.Width(g.Id) * size / 1000;
        }
    }
    if (open)
        ops += ")]TJ\n";
    shaped.LastFont = font;
    return shaped;
}

void PdfCanvas::BeginPage()
{
    m_page.clear();
    m_page += "q ";
    m_page += m_pageTransform;
    m_page += " cm\n2 J 2 j\n";
    m_pageFont = -1;
    m_pageLineWidth = -1;
    m_pageColour = QColor(Qt::black);
}

void PdfCanvas::EndPage()
{
    m_page += "Q\n";
    m_file.AddPage(std::move(m_page));
    m_page = std::string();
    m_page.reserve(1 << 16);
}

void PdfCanvas::DrawText(const QRect& r, int alignment, const QString& text)
{
    if (text.isEmpty())
        return;
    const Shaped& shaped = ShapedText(text);
    if (shaped.FirstFont < 0)
        return;
    const TextPlacement place = PlaceText(r, alignment | Qt::AlignVCenter, shaped.Width, shaped.Height);
    if (m_textColour != m_pageColour) {
        AppendColour(m_page, m_textColour);
        m_pageColour = m_textColour;
    }
    // A condensed text is scaled by the page's matrix, as Qt's writer does,
    // so that readers measure its letters and gaps as they look.
    const bool condensed = place.ScaleX != 1.0 || place.ScaleY != 1.0;
    const int fontBefore = m_pageFont;
    if (condensed) {
        m_page += "q ";
        AppendNumber(m_page, place.ScaleX, 6);
        m_page += " 0 0 ";
        AppendNumber(m_page, place.ScaleY, 6);
        m_page += ' ';
        AppendNumber(m_page, place.Origin.x());
        m_page += ' ';
        AppendNumber(m_page, place.Origin.y());
        m_page += " cm\n";
    }
    m_page += "BT\n";
    if (shaped.FirstFont != m_pageFont)
        AppendSelectFont(m_page, shaped.FirstFont);
    m_pageFont = shaped.LastFont;
    AppendNumber(m_page, shaped.Stretch, 6);
    m_page += " 0 0 -1 ";
    AppendNumber(m_page, condensed ? 0.0 : place.Origin.x());
    m_page += ' ';
    AppendNumber(m_page, condensed ? 0.0 : place.Origin.y());
    m_page += " Tm\n";
    m_page += shaped.Ops;
    m_page += "ET\n";
    if (condensed) {
        m_page += "Q\n";
        m_pageFont = fontBefore; // the text state went with the matrix
    }
}

void PdfCanvas::DrawLine(QPoint a, QPoint b)
{
    const int width = m_penWidth * m_ruleScale;
    if (width != m_pageLineWidth) {
        AppendInt(m_page, width);
        m_page += " w\n";
        m_pageLineWidth = width;
    }
    AppendInt(m_page, a.x());
    m_page += ' ';
    AppendInt(m_page, a.y());
    m_page += " m ";
    AppendInt(m_page, b.x());
    m_page += ' ';
    AppendInt(m_page, b.y());
    m_page += " l S\n";
}

void PdfCanvas::WriteFonts()
{
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        const PdfFont& font = *m_fonts[i].Pdf;
        const std::string name = std::string(1, '/').append(font.SubsetName(static_cast<int>(i)));
        const int program = m_file.NewObject();
        const QByteArray subset = font.Subset();
        m_file.WriteStream(program, "/Length1 " + std::to_string(subset.size()), subset.constData(),
                           static_cast<std::size_t>(subset.size()));
        const int descriptor = m_file.NewObject();
        m_file.WriteObject(descriptor, "/Type/FontDescriptor/FontName" + name + " " +
                                           font.DescriptorMetrics() + "/FontFile2 " +
                                           std::to_string(program) + " 0 R");
        const int cidFont = m_file.NewObject();
        m_file.WriteObject(cidFont, "/Type/Font/Subtype/CIDFontType2/BaseFont" + name +
                                        "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>"
                                        "/FontDescriptor " +
                                        std::to_string(descriptor) + " 0 R/CIDToGIDMap/Identity/W" +
                                        font.Widths());
        const int toUnicode = m_file.NewObject();
        const std::string cmap = font.ToUnicode();
        m_file.WriteStream(toUnicode, "", cmap.data(), cmap.size());
        const int type0 = m_file.NewObject();
        m_file.WriteObject(type0, "/Type/Font/Subtype/Type0/BaseFont" + name +
                                      "/Encoding/Identity-H/DescendantFonts[" + std::to_string(cidFont) +
                                      " 0 R]/ToUnicode " + std::to_string(toUnicode) + " 0 R");
        m_file.AddFont(std::string(1, 'F').append(std::to_string(i)), type0);
    }
}

} // namespace vrk
