#pragma once
// The glyphs of one font for short plain texts (live values: digits, signs,
// separators, units, words in Latin, Greek or Cyrillic), looked up once per
// character instead of being laid out and shaped again for every paint. A
// character counts only when the font draws it itself (no fallback font) on
// the font's own line, and a pair of neighbours only when shaping them
// together keeps both glyphs (no ligature), at most moved by the font's
// kerning of that pair: then a text's glyphs and positions are exactly those
// the text layout gives it. Anything else is
// refused and left to the text layout, as is every text in a font whose
// decorations or spacing the layout adds. GUI thread only.
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QStringView>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace ui {

// A text's glyphs on a baseline at y 0, starting at x 0 (its trailing blanks draw nothing and are left out).
struct PlainLine {
    QList<quint32> glyphs;
    QList<QPointF> positions;
    qreal advance = 0;   // the width the layout aligns: a one-line label's layout counts trailing blanks too
    qreal overhang = 0;  // at most this much of the last drawn glyph's ink stands right of its advance
};

class PlainLineGlyphs {
public:
    // The table of a font as the painter has it, on a device of that dots per inch (a font sized in points
    // is as many pixels as they make); shared by every label that paints in it.
    static std::shared_ptr<PlainLineGlyphs> Of(const QFont& font, int dpi);

    PlainLineGlyphs(const QFont& font, int dpi);
    const QFont& Font() const { return font_; }
    int Dpi() const { return dpi_; }
    const QRawFont& RawFont() const { return raw_; }
    qreal Ascent() const { return ascent_; }
    qreal Descent() const { return descent_; }
    // Fills line with text's glyphs; false for a text the table cannot draw as the layout would.
    bool Shape(QStringView text, PlainLine& line);

private:
    struct Glyph {
        enum : std::int8_t { Unknown, Drawn, Refused } state = Unknown;
        quint32 index = 0;
        qreal advance = 0;
        qreal overhang = 0;
    };
    // The characters looked at: Latin, Greek and Cyrillic, left to right all.
    static constexpr char16_t kCharacters = 0x500;

    // How far shaping a pair together moves its second glyph: none for a pair it does not keep as the two glyphs.
    using Kerning = std::optional<qreal>;

    const Glyph& Of(char16_t c);
    Kerning PairKerning(char16_t a, char16_t b);
    // The shift of each glyph after the first when the text's layout is its characters' own glyphs, each where
    // the one before it ends, kerned; none otherwise.
    std::optional<std::vector<qreal>> LaidOutKerning(QStringView text);
    // Learns the kerning of every pair of neighbours in the text from one layout of it; false where that
    // layout kerns a pair already known otherwise, a text the pairs alone would place wrongly.
    bool LearnPairs(QStringView text);

    QFont font_;
    int dpi_;
    QRawFont raw_;
    bool plainFont_ = false;  // no decoration, spacing or capitals the layout would add
    qreal ascent_ = 0, descent_ = 0;
    std::unique_ptr<std::array<Glyph, kCharacters>> glyphs_;
    std::unordered_map<std::uint32_t, Kerning> pairs_;
};

// A blank that draws nothing: a text's trailing ones are left out of its glyphs.
constexpr bool IsTrailingBlank(char16_t c) { return c == u' ' || c == u'\u00A0'; }

}  // namespace ui
