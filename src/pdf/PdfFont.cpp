#include "pdf/PdfFont.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace vrk {
namespace {

std::uint32_t U16(const QByteArray& t, qsizetype at)
{
    if (at < 0 || at + 2 > t.size())
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(t.constData()) + at;
    return std::uint32_t(p[0]) << 8 | p[1];
}

std::uint32_t U32(const QByteArray& t, qsizetype at)
{
    return U16(t, at) << 16 | U16(t, at + 2);
}

int S16(const QByteArray& t, qsizetype at)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(U16(t, at)));
}

void Put16(QByteArray& t, std::uint32_t v)
{
    t.append(char(v >> 8 & 0xFF)).append(char(v & 0xFF));
}

void Put32(QByteArray& t, std::uint32_t v)
{
    Put16(t, v >> 16);
    Put16(t, v & 0xFFFF);
}

void Set32(QByteArray& t, qsizetype at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        t[at + i] = char(v >> (24 - 8 * i) & 0xFF);
}

std::uint32_t CheckSum(const QByteArray& t)
{
    std::uint32_t sum = 0;
    for (qsizetype i = 0; i < t.size(); i += 4) {
        std::uint32_t word = 0;
        for (int k = 0; k < 4; ++k)
            word = word << 8 | (i + k < t.size() ? static_cast<unsigned char>(t[i + k]) : 0u);
        sum += word;
    }
    return sum;
}

// The glyph each character of the font's Unicode cmap shows, reversed; the
// lowest character wins where several show one glyph.
std::map<std::uint32_t, char32_t> CharactersOf(const QByteArray& cmap)
{
    std::map<std::uint32_t, char32_t> characters;
    auto note = [&](char32_t c, std::uint32_t glyph) {
        if (glyph != 0)
            characters.emplace(glyph, c);
    };
    qsizetype format4 = -1, format12 = -1;
    const std::uint32_t tables = U16(cmap, 2);
    for (std::uint32_t i = 0; i < tables; ++i) {
        const std::uint32_t platform = U16(cmap, 4 + 8 * i), encoding = U16(cmap, 6 + 8 * i);
        const qsizetype at = U32(cmap, 8 + 8 * i);
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (!unicode)
            continue;
        if (U16(cmap, at) == 4 && format4 < 0)
            format4 = at;
        if (U16(cmap, at) == 12 && format12 < 0)
            format12 = at;
    }
    if (format12 >= 0) {
        const std::uint32_t groups = U32(cmap, format12 + 12);
        for (std::uint32_t g = 0; g < groups && g < 0x10000; ++g) {
            const qsizetype at = format12 + 16 + 12 * qsizetype(g);
            const std::uint32_t first = U32(cmap, at), last = U32(cmap, at + 4), glyph = U32(cmap, at + 8);
            for (std::uint32_t c = first; c <= last && c <= 0x10FFFF && c - first < 0x10000; ++c)
                note(char32_t(c), glyph + (c - first));
        }
    } else if (format4 >= 0) {
        const std::uint32_t segments = U16(cmap, format4 + 6) / 2;
        const qsizetype ends = format4 + 14, starts = ends + 2 * segments + 2;
        const qsizetype deltas = starts + 2 * segments, offsets = deltas + 2 * segments;
        for (std::uint32_t s = 0; s < segments; ++s) {
            const std::uint32_t end = U16(cmap, ends + 2 * s), start = U16(cmap, starts + 2 * s);
            const std::uint32_t delta = U16(cmap, deltas + 2 * s), offset = U16(cmap, offsets + 2 * s);
            for (std::uint32_t c = start; c <= end && c != 0xFFFF; ++c) {
                std::uint32_t glyph = 0;
                if (offset == 0) {
                    glyph = (c + delta) & 0xFFFF;
                } else {
                    glyph = U16(cmap, offsets + 2 * s + offset + 2 * (c - start));
                    if (glyph != 0)
                        glyph = (glyph + delta) & 0xFFFF;
                }
                note(char32_t(c), glyph);
            }
        }
    }
    return characters;
}

void AppendHex4(std::string& out, std::uint32_t v)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", v & 0xFFFF);
    out += text;
}

} // namespace

PdfFont::PdfFont(const QRawFont& font)
    : m_font(font), m_head(font.fontTable("head")), m_hhea(font.fontTable("hhea")),
      m_hmtx(font.fontTable("hmtx")), m_maxp(font.fontTable("maxp")), m_loca(font.fontTable("loca")),
      m_glyf(font.fontTable("glyf"))
{
    m_embeddable = m_head.size() >= 54 && m_hhea.size() >= 36 && !m_hmtx.isEmpty() && m_maxp.size() >= 6 &&
                   !m_loca.isEmpty() && !m_glyf.isEmpty();
    if (!m_embeddable)
        return;
    m_unitsPerEm = std::max<int>(16, int(U16(m_head, 18)));
    m_longLoca = S16(m_head, 50) != 0;
    m_characters = CharactersOf(font.fontTable("cmap"));
    m_used.assign(U16(m_maxp, 4), false);
}

std::vector<std::uint32_t> PdfFont::UsedGlyphs() const
{
    std::vector<std::uint32_t> glyphs;
    for (std::size_t g = 0; g < m_used.size(); ++g)
        if (m_used[g])
            glyphs.push_back(static_cast<std::uint32_t>(g));
    return glyphs;
}

int PdfFont::Units(int fontUnits) const
{
    const long scaled = long(fontUnits) * 1000;
    return int(scaled >= 0 ? (scaled + m_unitsPerEm / 2) / m_unitsPerEm
                           : -((-scaled + m_unitsPerEm / 2) / m_unitsPerEm));
}

std::uint16_t PdfFont::AdvanceOf(std::uint32_t glyph) const
{
    const std::uint32_t metrics = std::max<std::uint32_t>(1, U16(m_hhea, 34));
    return static_cast<std::uint16_t>(U16(m_hmtx, 4 * qsizetype(std::min(glyph, metrics - 1))));
}

std::string PdfFont::SubsetName(int index) const
{
    // The tag only has to differ between the document's subsets.
    std::string tag = "VRKAAA+";
    for (int i = 5; i >= 3 && index > 0; --i, index /= 26)
        tag[static_cast<std::size_t>(i)] = char('A' + index % 26);
    std::string name;
    for (QChar c : m_font.familyName() + QLatin1Char('-') + m_font.styleName())
        if (c.unicode() > 32 && c.unicode() < 127 && QStringLiteral("()<>[]{}/%#").indexOf(c) < 0)
            name += char(c.unicode());
    return tag + name;
}

std::pair<qsizetype, qsizetype> PdfFont::GlyphSpan(std::uint32_t glyph) const
{
    if (glyph >= U16(m_maxp, 4))
        return {0, 0};
    const auto g = qsizetype(glyph);
    if (m_longLoca)
        return {U32(m_loca, 4 * g), U32(m_loca, 4 * g + 4)};
    return {2 * qsizetype(U16(m_loca, 2 * g)), 2 * qsizetype(U16(m_loca, 2 * g + 2))};
}

std::vector<bool> PdfFont::GlyphsWithComponents() const
{
    std::vector<bool> keep = m_used;
    if (keep.empty())
        return keep;
    keep[0] = true; // .notdef, which every TrueType font has
    std::vector<std::uint32_t> pending;
    for (std::uint32_t g = 0; g < keep.size(); ++g)
        if (keep[g])
            pending.push_back(g);
    while (!pending.empty()) {
        const std::uint32_t g = pending.back();
        pending.pop_back();
        const auto [from, to] = GlyphSpan(g);
        if (to - from < 10 || S16(m_glyf, from) >= 0)
            continue;
        // A composite glyph: its parts are glyphs of their own.
        qsizetype at = from + 10;
        for (std::uint32_t flags = 0x20; (flags & 0x20) && at + 4 <= to;) {
            flags = U16(m_glyf, at);
            const std::uint32_t part = U16(m_glyf, at + 2);
            if (part < keep.size() && !keep[part]) {
                keep[part] = true;
                pending.push_back(part);
            }
            at += 4 + ((flags & 0x1) ? 4 : 2) +
                  ((flags & 0x8)    ? 2
                   : (flags & 0x40) ? 4
                   : (flags & 0x80) ? 8
                                    : 0);
        }
    }
    return keep;
}

QByteArray PdfFont::Subset() const
{
    const std::vector<bool> keep = GlyphsWithComponents();
    QByteArray glyf, loca;
    for (std::uint32_t g = 0; g < keep.size(); ++g) {
        Put32(loca, static_cast<std::uint32_t>(glyf.size()));
        if (!keep[g])
            continue;
        const auto [from, to] = GlyphSpan(g);
        if (from < to && to <= m_glyf.size())
            glyf.append(m_glyf.constData() + from, to - from);
        while (glyf.size() % 4 != 0)
            glyf.append('\0');
    }
    Put32(loca, static_cast<std::uint32_t>(glyf.size()));

    QByteArray head = m_head;
    Set32(head, 8, 0); // checkSumAdjustment, set below
    head[50] = 0;      // indexToLocFormat: long offsets
    head[51] = 1;

    std::vector<std::pair<const char*, QByteArray>> tables = {
        {"cvt ", m_font.fontTable("cvt ")},
        {"fpgm", m_font.fontTable("fpgm")},
        {"glyf", glyf},
        {"head", head},
        {"hhea", m_hhea},
        {"hmtx", m_hmtx},
        {"loca", loca},
        {"maxp", m_maxp},
        {"prep", m_font.fontTable("prep")},
    };
    tables.erase(
        std::remove_if(tables.begin(), tables.end(), [](const auto& t) { return t.second.isEmpty(); }),
        tables.end());
    const std::uint32_t n = static_cast<std::uint32_t>(tables.size());
    std::uint32_t power = 1, log = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++log;
    }
    QByteArray file;
    Put32(file, 0x00010000);
    Put16(file, n);
    Put16(file, power * 16);
    Put16(file, log);
    Put16(file, n * 16 - power * 16);
    std::uint32_t offset = 12 + 16 * n;
    qsizetype headAt = 0;
    for (const auto& [tag, data] : tables) {
        file.append(tag, 4);
        Put32(file, CheckSum(data));
        Put32(file, offset);
        Put32(file, static_cast<std::uint32_t>(data.size()));
        if (std::string(tag) == "head")
            headAt = offset;
        offset += static_cast<std::uint32_t>((data.size() + 3) & ~qsizetype(3));
    }
    for (const auto& [tag, data] : tables) {
        file.append(data);
        while (file.size() % 4 != 0)
            file.append('\0');
    }
    Set32(file, headAt + 8, 0xB1B0AFBAu - CheckSum(file));
    return file;
}

std::string PdfFont::Widths() const
{
    std::string out = "[";
    std::uint32_t previous = 0;
    bool open = false;
    char number[16];
    for (std::uint32_t g : UsedGlyphs()) {
        if (!open || g != previous + 1) {
            if (open)
                out += ']';
            std::snprintf(number, sizeof number, "%u[", g);
            out += number;
            open = true;
        } else {
            out += ' ';
        }
        std::snprintf(number, sizeof number, "%d", Units(AdvanceOf(g)));
        out += number;
        previous = g;
    }
    if (open)
        out += ']';
    return out + "]";
}

std::string PdfFont::ToUnicode() const
{
    std::vector<std::pair<std::uint32_t, char32_t>> pairs;
    for (std::uint32_t g : UsedGlyphs())
        if (const auto it = m_characters.find(g); it != m_characters.end())
            pairs.emplace_back(g, it->second);
    std::string out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    for (std::size_t i = 0; i < pairs.size(); i += 100) {
        const std::size_t block = std::min<std::size_t>(100, pairs.size() - i);
        out += std::to_string(block) + " beginbfchar\n";
        for (std::size_t k = i; k < i + block; ++k) {
            out += '<';
            AppendHex4(out, pairs[k].first);
            out += "> <";
            const char32_t c = pairs[k].second;
            if (c >= 0x10000) {
                AppendHex4(out, 0xD800 + ((c - 0x10000) >> 10));
                AppendHex4(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                AppendHex4(out, c);
            }
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    return out + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

std::string PdfFont::DescriptorMetrics() const
{
    char text[200];
    const int ascent = Units(S16(m_hhea, 4)), descent = Units(S16(m_hhea, 6));
    std::snprintf(text, sizeof text,
                  "/Flags 4 /FontBBox [%d %d %d %d] /ItalicAngle 0 /Ascent %d /Descent %d /CapHeight %d "
                  "/StemV 80",
                  Units(S16(m_head, 36)), Units(S16(m_head, 38)), Units(S16(m_head, 40)),
                  Units(S16(m_head, 42)), ascent, descent, ascent);
    return text;
}

} // namespace vrk
