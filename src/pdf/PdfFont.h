#pragma once

#include <QByteArray>
#include <QRawFont>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vrk {

// A TrueType font as a PDF file embeds it: the glyphs a document uses, their
// widths and the characters each stands for. Glyph numbers stay those of the
// font, so the page texts can name glyphs before the subset is made.
class PdfFont {
  public:
    explicit PdfFont(const QRawFont& font);

    const QRawFont& Font() const { return m_font; }
    // False for a font without TrueType outlines; its glyphs cannot be embedded.
    bool Embeddable() const { return m_embeddable; }

    void Use(std::uint32_t glyph)
    {
        if (glyph < m_used.size())
            m_used[glyph] = true;
    }
    // The advance of a glyph per pixel of font size, and its width in the
    // file (thousandths of the em), by which readers advance.
    double Advance(std::uint32_t glyph) const { return double(AdvanceOf(glyph)) / m_unitsPerEm; }
    int Width(std::uint32_t glyph) const { return Units(AdvanceOf(glyph)); }

    // The PostScript name of the subset, with its six-letter tag.
    std::string SubsetName(int index) const;
    // The TrueType file holding only the used glyphs (and the parts they are
    // made of) at their own numbers.
    QByteArray Subset() const;
    // The /W array of the used glyphs, in thousandths of the em.
    std::string Widths() const;
    // A ToUnicode CMap from the used glyphs to the characters they show.
    std::string ToUnicode() const;
    // /FontBBox, /Ascent, /Descent and the rest of the descriptor's figures.
    std::string DescriptorMetrics() const;

  private:
    int Units(int fontUnits) const; // in thousandths of the em
    std::uint16_t AdvanceOf(std::uint32_t glyph) const;
    // Where a glyph's outline lies in the glyf table: [first, last).
    std::pair<qsizetype, qsizetype> GlyphSpan(std::uint32_t glyph) const;
    // The used glyphs, .notdef and the parts of composite glyphs.
    std::vector<bool> GlyphsWithComponents() const;
    std::vector<std::uint32_t> UsedGlyphs() const; // in order

    QRawFont m_font;
    QByteArray m_head, m_hhea, m_hmtx, m_maxp, m_loca, m_glyf;
    std::vector<bool> m_used; // by glyph number: set each time a text is shaped, so kept cheap
    std::map<std::uint32_t, char32_t> m_characters; // glyph to the character it stands for
    int m_unitsPerEm = 1000;
    bool m_longLoca = false;
    bool m_embeddable = false;
};

} // namespace vrk
