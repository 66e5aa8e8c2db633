#include "platform/DigitText.h"

#include "platform/TextFit.h"

#include <QGlyphRun>
#include <QTextLayout>

#include <algorithm>
#include <bit>
#include <cstring>

namespace vrk {

namespace {

const char16_t kCharacters[] = u"0123456789,.-/ ";
constexpr int kCount = 15;

// Big-endian reads that give 0 past the end, so a damaged table reads as
// empty rather than out of bounds.
class TableReader {
  public:
    explicit TableReader(const QByteArray& data) : m_data(data) {}
    bool Has(qsizetype at, qsizetype size) const
    {
        return at >= 0 && size >= 0 && at + size <= m_data.size();
    }
    quint32 U16(qsizetype at) const
    {
        if (!Has(at, 2))
            return 0;
        return quint32(quint8(m_data[at])) << 8 | quint8(m_data[at + 1]);
    }
    quint32 U32(qsizetype at) const { return U16(at) << 16 | U16(at + 2); }
    bool Tag(qsizetype at, const char* tag) const
    {
        return Has(at, 4) && std::memcmp(m_data.constData() + at, tag, 4) == 0;
    }

  private:
    const QByteArray& m_data;
};

// Whether the coverage table at `at` lists any of glyphs.
bool Covers(const TableReader& t, qsizetype at, const std::vector<quint32>& glyphs)
{
    const quint32 format = t.U16(at);
    const quint32 count = t.U16(at + 2);
    for (quint32 i = 0; i < count; ++i) {
        if (format == 1) {
            if (std::find(glyphs.begin(), glyphs.end(), t.U16(at + 4 + 2 * i)) != glyphs.end())
                return true;
        } else if (format == 2) {
            const qsizetype range = at + 4 + 6 * qsizetype(i);
            const quint32 first = t.U16(range), last = t.U16(range + 2);
            for (quint32 g : glyphs)
                if (g >= first && g <= last)
                    return true;
        } else {
            return true; // unknown: assume the worst
        }
    }
    return false;
}

// The index of glyph in the coverage table at `at`, -1 when not listed.
int CoverageIndex(const TableReader& t, qsizetype at, quint32 glyph)
{
    const quint32 format = t.U16(at);
    const quint32 count = t.U16(at + 2);
    for (quint32 i = 0; i < count; ++i) {
        if (format == 1 && t.U16(at + 4 + 2 * i) == glyph)
            return int(i);
        if (format == 2) {
            const qsizetype range = at + 4 + 6 * qsizetype(i);
            if (glyph >= t.U16(range) && glyph <= t.U16(range + 2))
                return int(t.U16(range + 4) + glyph - t.U16(range));
        }
    }
    return -1;
}

// The class of glyph in the class definition at `at` (0 when unlisted).
quint32 GlyphClass(const TableReader& t, qsizetype at, quint32 glyph)
{
    const quint32 format = t.U16(at);
    if (format == 1) {
        const quint32 start = t.U16(at + 2);
        return glyph >= start && glyph - start < t.U16(at + 4) ? t.U16(at + 6 + 2 * (glyph - start)) : 0;
    }
    if (format == 2)
        for (quint32 i = 0, n = t.U16(at + 2); i < n; ++i) {
            const qsizetype range = at + 4 + 6 * qsizetype(i);
            if (glyph >= t.U16(range) && glyph <= t.U16(range + 2))
                return t.U16(range + 4);
        }
    return 0;
}

// Whether a pair adjustment subtable at `at` moves a pair of glyphs (both
// among glyphs): kerning elsewhere, such as a digit after a letter, does not
// touch a text of digits.
bool PairAdjustsAmong(const TableReader& t, qsizetype at, const std::vector<quint32>& glyphs)
{
    const quint32 format = t.U16(at);
    const qsizetype coverage = at + t.U16(at + 2);
    const int size1 = 2 * std::popcount(t.U16(at + 4) & 0xFF);
    const int size2 = 2 * std::popcount(t.U16(at + 6) & 0xFF);
    const auto moves = [&](qsizetype values) {
        for (int b = 0; b < size1 + size2; b += 2)
            if (t.U16(values + b) != 0)
                return true;
        return false;
    };
    for (const quint32 first : glyphs) {
        const int index = CoverageIndex(t, coverage, first);
        if (index < 0)
            continue;
        if (format == 1) {
            const qsizetype set = at + t.U16(at + 10 + 2 * index);
            const quint32 count = t.U16(set);
            for (quint32 i = 0; i < count; ++i) {
                const qsizetype record = set + 2 + qsizetype(i) * (2 + size1 + size2);
                if (std::find(glyphs.begin(), glyphs.end(), t.U16(record)) != glyphs.end() &&
                    moves(record + 2))
                    return true;
            }
        } else if (format == 2) {
            const quint32 class1 = GlyphClass(t, at + t.U16(at + 8), first);
            const quint32 class2Count = t.U16(at + 14);
            for (const quint32 second : glyphs) {
                const quint32 class2 = GlyphClass(t, at + t.U16(at + 10), second);
                const qsizetype record = at + 16 + qsizetype(class1 * class2Count + class2) * (size1 + size2);
                if (moves(record))
                    return true;
            }
        } else {
            return true;
        }
    }
    return false;
}

// Whether a ligature subtable at `at` joins glyphs only of glyphs: ligatures
// of other glyphs that start with one of them never form in such a text.
bool LigatureAmong(const TableReader& t, qsizetype at, const std::vector<quint32>& glyphs)
{
    if (t.U16(at) != 1)
        return true;
    const auto in = [&](quint32 g) { return std::find(glyphs.begin(), glyphs.end(), g) != glyphs.end(); };
    for (const quint32 first : glyphs) {
        const int index = CoverageIndex(t, at + t.U16(at + 2), first);
        if (index < 0)
            continue;
        const qsizetype set = at + t.U16(at + 6 + 2 * index);
        for (quint32 l = 0, count = t.U16(set); l < count; ++l) {
            const qsizetype ligature = set + t.U16(set + 2 + 2 * l);
            bool all = true;
            for (quint32 c = 1, components = t.U16(ligature + 2); all && c < components; ++c)
                all = in(t.U16(ligature + 4 + 2 * (c - 1)));
            if (all)
                return true;
        }
    }
    return false;
}

// Whether the lookup subtable at `at` starts at one of glyphs: the coverage
// of its first glyph (for contexts of the third format, of its first input).
bool SubtableStartsAt(const TableReader& t, qsizetype at, quint32 type, bool gsub,
                      const std::vector<quint32>& glyphs)
{
    const quint32 extension = gsub ? 7 : 9;
    if (type == extension)
        return SubtableStartsAt(t, at + qsizetype(t.U32(at + 4)), t.U16(at + 2), gsub, glyphs);
    const quint32 context = gsub ? 5 : 7;
    const quint32 chained = gsub ? 6 : 8;
    const quint32 format = t.U16(at);
    if (!gsub && type == 2)
        return PairAdjustsAmong(t, at, glyphs);
    if (gsub && type == 4)
        return LigatureAmong(t, at, glyphs);
    if (type == context && format == 3)
        return t.U16(at + 2) > 0 && Covers(t, at + t.U16(at + 6), glyphs);
    if (type == chained && format == 3) {
        const qsizetype input = at + 4 + 2 * qsizetype(t.U16(at + 2));
        return t.U16(input) > 0 && Covers(t, at + t.U16(input + 2), glyphs);
    }
    return Covers(t, at + t.U16(at + 2), glyphs);
}

// The features a shaper applies without being asked.
bool DefaultFeature(const TableReader& t, qsizetype at)
{
    for (const char* tag : {"ccmp", "locl", "rlig", "rvrn", "liga", "clig", "calt", "rclt", "kern", "mark",
                            "mkmk", "dist", "abvm", "blwm", "curs", "abvs", "blws", "pres", "psts"})
        if (t.Tag(at, tag))
            return true;
    return false;
}

bool LayoutTableChanges(const QByteArray& data, bool gsub, const std::vector<quint32>& glyphs)
{
    if (data.isEmpty())
        return false;
    const TableReader t(data);
    if (!t.Has(0, 10))
        return true;
    const qsizetype features = t.U16(6);
    const qsizetype lookups = t.U16(8);
    const quint32 lookupCount = t.U16(lookups);
    std::vector<bool> applied(lookupCount, false);
    const quint32 featureCount = t.U16(features);
    for (quint32 f = 0; f < featureCount; ++f) {
        const qsizetype record = features + 2 + 6 * qsizetype(f);
        if (!DefaultFeature(t, record))
            continue;
        const qsizetype feature = features + t.U16(record + 4);
        const quint32 count = t.U16(feature + 2);
        for (quint32 i = 0; i < count; ++i) {
            const quint32 index = t.U16(feature + 4 + 2 * i);
            if (index < lookupCount)
                applied[index] = true;
        }
    }
    for (quint32 l = 0; l < lookupCount; ++l) {
        if (!applied[l])
            continue;
        const qsizetype lookup = lookups + t.U16(lookups + 2 + 2 * l);
        const quint32 type = t.U16(lookup);
        const quint32 subtables = t.U16(lookup + 4);
        for (quint32 s = 0; s < subtables; ++s)
            if (SubtableStartsAt(t, lookup + t.U16(lookup + 6 + 2 * s), type, gsub, glyphs))
                return true;
    }
    return false;
}

// Pairs of the classic kern table among glyphs.
bool KernTableChanges(const QByteArray& data, const std::vector<quint32>& glyphs)
{
    if (data.isEmpty())
        return false;
    const TableReader t(data);
    if (t.U16(0) != 0)
        return true; // the newer form: not read, assume the worst
    const quint32 tables = t.U16(2);
    qsizetype at = 4;
    const auto in = [&](quint32 g) { return std::find(glyphs.begin(), glyphs.end(), g) != glyphs.end(); };
    for (quint32 i = 0; i < tables; ++i) {
        const quint32 length = t.U16(at + 2);
        const quint32 format = t.U16(at + 4) >> 8;
        if (format != 0)
            return true;
        const quint32 pairs = t.U16(at + 6);
        for (quint32 p = 0; p < pairs; ++p) {
            const qsizetype pair = at + 14 + 6 * qsizetype(p);
            if (in(t.U16(pair)) && in(t.U16(pair + 2)) && t.U16(pair + 4) != 0)
                return true;
        }
        if (length < 6)
            return true;
        at += length;
    }
    return false;
}

} // namespace

bool TablesChangeGlyphsInContext(const QByteArray& gsub, const QByteArray& gpos, const QByteArray& kern,
                                 const std::vector<quint32>& glyphs)
{
    return LayoutTableChanges(gsub, true, glyphs) || LayoutTableChanges(gpos, false, glyphs) ||
           KernTableChanges(kern, glyphs);
}

bool FaceChangesGlyphsInContext(const QRawFont& font, const std::vector<quint32>& glyphs)
{
    return TablesChangeGlyphsInContext(font.fontTable("GSUB"), font.fontTable("GPOS"), font.fontTable("kern"),
                                       glyphs);
}

int DigitComposer::Slot(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    for (int i = 10; i < kCount; ++i)
        if (kCharacters[i] == u)
            return i;
    return -1;
}

bool DigitComposer::Composable(QChar c)
{
    return Slot(c) >= 0;
}

DigitComposer::DigitComposer(const QFont& font)
{
    // Each character alone, as shaping places it.
    std::vector<std::vector<quint32>> glyphsOfFace;
    for (int i = 0; i < kCount; ++i) {
        const std::unique_ptr<QTextLayout> layout = LayOutLine(font, QString(QChar(kCharacters[i])));
        if (layout->lineCount() < 1)
            return;
        const QTextLine line = layout->lineAt(0);
        const QList<QGlyphRun> runs = layout->glyphRuns();
        if (runs.size() != 1 || runs[0].glyphIndexes().size() != 1 || runs[0].positions().size() != 1)
            return;
        const QPointF at = runs[0].positions()[0];
        if (at.x() != 0 || at.y() != line.ascent())
            return;
        const QRawFont raw = runs[0].rawFont();
        const auto face = std::find(m_faces.begin(), m_faces.end(), raw);
        m_face[i] = static_cast<int>(face - m_faces.begin());
        if (face == m_faces.end()) {
            m_faces.push_back(raw);
            glyphsOfFace.emplace_back();
        }
        m_glyph[i] = runs[0].glyphIndexes()[0];
        m_advance[i] = line.horizontalAdvance();
        m_ascent[i] = line.ascent();
        m_descent[i] = line.descent();
        glyphsOfFace[static_cast<std::size_t>(m_face[i])].push_back(m_glyph[i]);
    }
    for (std::size_t f = 0; f < m_faces.size(); ++f)
        if (FaceChangesGlyphsInContext(m_faces[f], glyphsOfFace[f]))
            return;
    m_usable = true;
    // What the tables promise, seen once on a text of them all.
    const QString sample = QStringLiteral("-12,345,678.90 1/2 03-04 ");
    ComposedLine composed;
    Compose(sample, composed);
    const std::unique_ptr<QTextLayout> layout = LayOutLine(font, sample);
    const QList<QGlyphRun> runs = layout->glyphRuns();
    bool same = layout->lineCount() == 1 && layout->lineAt(0).horizontalAdvance() == composed.Width &&
                runs.size() == qsizetype(composed.Runs.size());
    for (const QGlyphRun& shaped : runs) {
        const auto run = std::find_if(composed.Runs.begin(), composed.Runs.end(),
                                      [&](const ComposedRun& r) { return r.Font == shaped.rawFont(); });
        same = same && run != composed.Runs.end() &&
               shaped.glyphIndexes() == QList<quint32>(run->Glyphs.begin(), run->Glyphs.end()) &&
               shaped.positions() == QList<QPointF>(run->Positions.begin(), run->Positions.end());
    }
    m_usable = same;
}

bool DigitComposer::Compose(const QString& text, ComposedLine& line) const
{
    if (!m_usable || text.isEmpty())
        return false;
    for (ComposedRun& run : line.Runs) {
        run.Glyphs.clear();
        run.Positions.clear();
    }
    line.Runs.resize(m_faces.size());
    double ascent = 0, descent = 0;
    for (const QChar c : text) {
        const int slot = Slot(c);
        if (slot < 0)
            return false;
        ascent = std::max(ascent, m_ascent[slot]);
        descent = std::max(descent, m_descent[slot]);
    }
    // The glyphs stand on the line's baseline, below its tallest face's ascent.
    double x = 0;
    for (const QChar c : text) {
        const int slot = Slot(c);
        ComposedRun& run = line.Runs[static_cast<std::size_t>(m_face[slot])];
        run.Glyphs.push_back(m_glyph[slot]);
        run.Positions.emplace_back(x, ascent);
        x += m_advance[slot];
    }
    for (std::size_t f = 0; f < m_faces.size(); ++f)
        line.Runs[f].Font = m_faces[f];
    std::erase_if(line.Runs, [](const ComposedRun& run) { return run.Glyphs.empty(); });
    line.Width = x;
    line.Height = ascent + descent;
    return true;
}

} // namespace vrk
