#pragma once

#include "platform/ReportCanvas.h"

#include <QFont>

class QRawFont;

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vrk {

class PdfFile;
class PdfFont;

// The font cannot be written by our own PDF writer (no TrueType outlines,
// or a style the font engine makes up): the caller prints through Qt's.
struct PdfFontUnsupported {};

// The report canvas that writes PDF pages of its own. Texts are laid out as
// the painter canvas lays them out (LayOutLine, PlaceText), each distinct
// text once, and written as its glyphs at their own positions; the font's
// glyphs are embedded as a subset when the file is finished. Coordinates are
// the printer's pixels from the printable area's corner.
class PdfCanvas final : public ReportCanvas {
  public:
    // font: the report font as the printer resolves it; pageTransform: the
    // "cm" operands from printer pixels to PDF points.
    PdfCanvas(PdfFile& file, const QFont& font, const QColor& textColour, const std::string& pageTransform,
              int dpi);
    ~PdfCanvas() override;
    PdfCanvas(const PdfCanvas&) = delete;
    PdfCanvas& operator=(const PdfCanvas&) = delete;

    void BeginPage();
    void EndPage(); // hands the page to the file
    // The fonts' objects, named in the file's resources; after the last page.
    void WriteFonts();

    void DrawText(const QRect& r, int alignment, const QString& text) override;
    void DrawLine(QPoint a, QPoint b) override;
    void SetPenWidth(int width) override { m_penWidth = width; }
    void SetTextColor(const QColor& colour) override { m_textColour = colour; }
    QColor TextColor() const override { return m_textColour; }

  private:
    // A text's glyphs as PDF text operators, relative to its origin, in the
    // order of the text (so that a reader copies it as it was typed).
    struct Shaped {
        double Width = 0;
        double Height = 0;
        double Stretch = 1; // horizontal scale the font engine gives the glyphs
        int FirstFont = -1; // the font the operators start in; -1: nothing to draw
        int LastFont = -1;  // the font they leave set
        std::string Ops;
    };

    const Shaped& ShapedText(const QString& text);
    int FontIndex(const QRawFont& font);
    void AppendSelectFont(std::string& out, int font) const; // "/F<font> <size> Tf"

    PdfFile& m_file;
    QFont m_font;
    QColor m_textColour;
    std::string m_pageTransform;
    int m_ruleScale = 1;
    int m_penWidth = 1;
    // A font of the document as /F<index>.
    struct FontInUse {
        std::unique_ptr<PdfFont> Pdf;
        double Size;    // pixel size of its glyphs
        double Stretch; // horizontal scale the font engine gives them; 0 unknown yet

        double Scale() const { return Stretch > 0 ? Stretch : 1.0; }
    };
    std::vector<FontInUse> m_fonts;
    std::unordered_map<QString, Shaped> m_shaped;

    std::string m_page;
    // What the page's graphics state holds now; -1 / invalid when unset.
    int m_pageFont = -1;
    int m_pageLineWidth = -1;
    QColor m_pageColour;
};

} // namespace vrk
