#pragma once

#include <QFont>
#include <QRawFont>
#include <QString>

#include <vector>

namespace vrk {

// The glyphs of one face on a composed line, in the order of the text, each
// at its place (the line's top at y = 0).
struct ComposedRun {
    QRawFont Font;
    std::vector<quint32> Glyphs;
    std::vector<QPointF> Positions;
};

// A text laid out on one line as LayOutLine lays it out: a run for each face
// (the characters a face lacks come from another), as QTextLayout::glyphRuns.
struct ComposedLine {
    std::vector<ComposedRun> Runs;
    double Width = 0;
    double Height = 0; // ascent + descent
};

// Lays out texts made only of digits, spaces and ", . - /" (amounts, dates,
// bills, page numbers) from each glyph's advance, without shaping: the same
// glyphs at the same places as shaping gives, far faster. Only where that
// holds: each character is one glyph, and its face neither substitutes nor
// positions any of those glyphs by their neighbours (the GSUB, GPOS and kern
// tables, read once).
class DigitComposer final {
  public:
    explicit DigitComposer(const QFont& font);

    // Whether the face allows composing at all.
    bool Usable() const { return m_usable; }
    // text laid out into line; false when text has other characters or the
    // face does not allow composing (then shape it).
    bool Compose(const QString& text, ComposedLine& line) const;

    // The characters composed.
    static bool Composable(QChar c);

  private:
    static int Slot(QChar c); // index into the tables below, -1 if none

    bool m_usable = false;
    std::vector<QRawFont> m_faces; // the faces the characters come from
    int m_face[15] = {};           // each character's, in m_faces
    quint32 m_glyph[15] = {};
    double m_advance[15] = {};
    double m_ascent[15] = {};
    double m_descent[15] = {};
};

// Whether a face's tables let any of glyphs be substituted or positioned by
// its neighbours through the features a shaper applies by default (GSUB and
// GPOS lookups that start at one of them, kern pairs among them).
bool FaceChangesGlyphsInContext(const QRawFont& font, const std::vector<quint32>& glyphs);
// The same over the tables' bytes (an empty table changes nothing).
bool TablesChangeGlyphsInContext(const QByteArray& gsub, const QByteArray& gpos, const QByteArray& kern,
                                 const std::vector<quint32>& glyphs);

} // namespace vrk
