#include "ui/PlainLineGlyphs.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QString>
#include <QTextLayout>
#include <QTextLine>
#include <QTextOption>
#include <algorithm>
#include <vector>

namespace ui {

namespace {

// Fonts kept at once: the live values use a handful of sizes; a resize fits them anew.
constexpr std::size_t kFontsKept = 32;
// A line the layout never breaks.
constexpr qreal kUnbrokenWidth = 0x01000000;
// What numbers are written with: their pairs are looked at when a table is made, all in one text.
constexpr char16_t kNumberCharacters[] = u"0123456789.,- ";

// Printable, no soft hyphen, no combining mark: a character shaped alone as it is in a text.
constexpr bool IsLooked(char16_t c) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD) return false;
    if (c >= 0x300 && c < 0x370) return false;  // combining diacritical marks
    if (c >= 0x483 && c < 0x48A) return false;  // Cyrillic combining marks
    return true;
}

// The text laid out on one line as a label lays it out, left to right.
QList<QGlyphRun> LaidOut(const QString& text, const QFont& font, qreal& ascent, qreal& descent) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return {};
    }
    line.setLineWidth(kUnbrokenWidth);
    layout.endLayout();
    ascent = line.ascent();
    descent = line.descent();
    return layout.glyphRuns();
}

// A pair of neighbours, first and second.
constexpr std::uint32_t PairKey(char16_t a, char16_t b) { return std::uint32_t(a) << 16 | b; }

// A text in which every ordered pair of the characters stands side by side once: the Lyndon words of
// length one and two in order, and the first character again to close the circle.
QString EveryPairOf(QStringView characters) {
    QString text;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        text += characters[i];
        for (qsizetype j = i + 1; j < characters.size(); ++j) {
            text += characters[i];
            text += characters[j];
        }
    }
    if (!characters.isEmpty()) text += characters.front();
    return text;
}

// The tables made so far, newest last.
std::vector<std::shared_ptr<PlainLineGlyphs>>& KeptTables() {
    static std::vector<std::shared_ptr<PlainLineGlyphs>> kept;
    return kept;
}

}  // namespace

std::shared_ptr<PlainLineGlyphs> PlainLineGlyphs::Of(const QFont& font, int dpi) {
    auto& kept = KeptTables();
    const auto found =
        std::find_if(kept.begin(), kept.end(), [&](const auto& t) { return t->Dpi() == dpi && t->Font() == font; });
    if (found != kept.end()) return *found;
    // The raw fonts hold font engines: they go with the application, not after it.
    if (kept.empty()) qAddPostRoutine([] { KeptTables().clear(); });
    if (kept.size() >= kFontsKept) kept.erase(kept.begin());
    kept.push_back(std::make_shared<PlainLineGlyphs>(font, dpi));
    return kept.back();
}

PlainLineGlyphs::PlainLineGlyphs(const QFont& font, int dpi)
    : font_(font),
      dpi_(dpi),
      raw_(QRawFont::fromFont(font)),
      plainFont_(!font.underline() && !font.overline() && !font.strikeOut() && font.letterSpacing() == 0 &&
                 font.wordSpacing() == 0 && font.capitalization() == QFont::MixedCase),
      glyphs_(std::make_unique<std::array<Glyph, kCharacters>>()) {
    const QFontMetricsF metrics(font_);
    ascent_ = metrics.ascent();
    descent_ = metrics.descent();
    static const QString numberPairs = EveryPairOf(kNumberCharacters);
    if (plainFont_) LearnPairs(numberPairs);
}

const PlainLineGlyphs::Glyph& PlainLineGlyphs::Of(char16_t c) {
    Glyph& g = (*glyphs_)[c];
    if (g.state != Glyph::Unknown) return g;
    g.state = Glyph::Refused;
    if (!IsLooked(c) || !raw_.isValid()) return g;
    qreal ascent = 0, descent = 0;
    const QList<QGlyphRun> runs = LaidOut(QString(QChar(c)), font_, ascent, descent);
    // Drawn by the font itself, on the font's own line.
    if (runs.size() != 1 || ascent != ascent_ || descent != descent_) return g;
    const QGlyphRun& run = runs.front();
    if (run.rawFont() != raw_ || run.glyphIndexes().size() != 1 || run.positions().front() != QPointF(0, ascent_))
        return g;
    const QFontMetricsF metrics(font_);
    g.index = run.glyphIndexes().front();
    g.advance = metrics.horizontalAdvance(QString(QChar(c)));
    g.overhang = std::max<qreal>(0, -metrics.rightBearing(QChar(c)));
    g.state = Glyph::Drawn;
    return g;
}

PlainLineGlyphs::Kerning PlainLineGlyphs::PairKerning(char16_t a, char16_t b) {
    const std::uint32_t key = PairKey(a, b);
    if (const auto found = pairs_.find(key); found != pairs_.end()) return found->second;
    const char16_t pair[] = {a, b};
    const auto shifts = LaidOutKerning(QStringView(pair, 2));
    const Kerning kerning = shifts ? Kerning(shifts->front()) : std::nullopt;
    pairs_.emplace(key, kerning);
    return kerning;
}

std::optional<std::vector<qreal>> PlainLineGlyphs::LaidOutKerning(QStringView text) {
    qreal ascent = 0, descent = 0;
    const QList<QGlyphRun> runs = LaidOut(text.toString(), font_, ascent, descent);
    if (runs.size() != 1 || runs.front().rawFont() != raw_) return std::nullopt;
    const QList<quint32> indexes = runs.front().glyphIndexes();
    const QList<QPointF> positions = runs.front().positions();
    if (indexes.size() != text.size() || positions.size() != text.size()) return std::nullopt;
    std::vector<qreal> shifts;
    qreal end = 0;  // where the glyph before ends
    for (qsizetype i = 0; i < text.size(); ++i) {
        const Glyph& g = Of(text[i].unicode());
        if (indexes[i] != g.index || positions[i].y() != ascent_) return std::nullopt;
        if (i == 0 && positions[i].x() != 0) return std::nullopt;
        if (i > 0) shifts.push_back(positions[i].x() - end);
        end = positions[i].x() + g.advance;
    }
    return shifts;
}

bool PlainLineGlyphs::LearnPairs(QStringView text) {
    for (const QChar c : text)
        if (c.unicode() >= kCharacters || Of(c.unicode()).state != Glyph::Drawn) return true;
    const auto shifts = LaidOutKerning(text);
    if (!shifts) return true;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const auto [it, added] = pairs_.try_emplace(PairKey(text[i - 1].unicode(), text[i].unicode()), (*shifts)[i - 1]);
        if (!added && it->second != (*shifts)[i - 1]) return false;
    }
    return true;
}

bool PlainLineGlyphs::Shape(QStringView text, PlainLine& line) {
    line.glyphs.clear();
    line.positions.clear();
    if (!plainFont_) return false;
    qsizetype end = text.size();
    while (end > 0 && IsTrailingBlank(text[end - 1].unicode()))
        --end;
    // A text with pairs not seen yet is laid out once for all of them; only where that shows a ligature or
    // another font is each one looked at alone.
    bool unseenPair = false;
    for (qsizetype i = 1; i < text.size() && !unseenPair; ++i)
        unseenPair = !pairs_.contains(PairKey(text[i - 1].unicode(), text[i].unicode()));
    if (unseenPair && !LearnPairs(text)) return false;
    qreal x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= kCharacters) return false;
        const Glyph& g = Of(c);
        if (g.state != Glyph::Drawn) return false;
        if (i > 0) {
            const Kerning kerning = PairKerning(text[i - 1].unicode(), c);
            if (!kerning) return false;
            x += *kerning;
        }
        if (i < end) {
            line.glyphs.push_back(g.index);
            line.positions.push_back(QPointF(x, 0));
        }
        x += g.advance;
    }
    line.advance = x;
    line.overhang = end > 0 ? Of(text[end - 1].unicode()).overhang : 0;
    return !text.isEmpty();
}

}  // namespace ui
