/*
 * Formats numbers from a picture of up to three sections, used for positive, negative and zero
 * values. Read splits a picture into sections, Tokenize turns each section into digit positions,
 * points, commas, exponents and literals, and Analyse counts what they require; the result is
 * cached per thread. FormatFloat takes the value's 18-digit expansion, picks a section by sign,
 * rounds the digits to that section's positions, and then Split and Render lay the digits over the
 * tokens. An empty picture, a non-finite value or a number too large for a fixed layout falls back
 * to the general form built by General.
 */
#include "util/DelphiFormat.h"

#include "util/DecimalDigits.h"
#include "util/PictureSections.h"
#include "util/Utf8.h"

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace util {

namespace {

// One element of a picture section.
struct Token {
    enum Kind { Zero, Hash, Point, Comma, Exponent, Literal };

    Token(Kind k, std::string t = {}, bool sign = false) : kind(k), text(std::move(t)), signAlways(sign) {}

    Kind kind;
    std::string text;         // Literal: the text; Exponent: the "E" or "e" as written
    bool signAlways = false;  // Exponent: "E+" rather than "E-"
    int exponentDigits = 0;   // Exponent: least number of exponent digits
};

// The first three sections; a fourth and anything after it is ignored.
std::vector<std::string_view> Sections(std::string_view picture) {
    std::vector<std::string_view> sections = SplitSections(picture, 4);
    if (sections.size() > 3) sections.resize(3);
    return sections;
}

std::vector<Token> Tokenize(std::string_view section) {
    std::vector<Token> tokens;
    bool exponentSeen = false;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        switch (c) {
        case '0': tokens.push_back({Token::Zero}); break;
        case '#': tokens.push_back({Token::Hash}); break;
        case '.': tokens.push_back({Token::Point}); break;
        case ',': tokens.push_back({Token::Comma}); break;
        case '\'':
        case '"': {
            // QuoteEnd gives the index of the closing quote. The text between the quotes becomes
            // one literal, and the loop resumes after the closing quote.
            const std::size_t close = QuoteEnd(section, i);
            tokens.push_back({Token::Literal, std::string(section.substr(i + 1, close - i - 1))});
            i = close;
            break;
        }
        case 'E':
        case 'e':
            // Only the first E or e that is followed by a sign starts an exponent. A later one, or
            // one without a sign, prints as a literal letter.
            if (!exponentSeen && i + 1 < section.size() && (section[i + 1] == '+' || section[i + 1] == '-')) {
                exponentSeen = true;
                Token t{Token::Exponent, std::string(1, c), section[i + 1] == '+'};
                // The zeros after the sign set the least number of exponent digits, so "E+00" asks
                // for two. The step back lets the loop's ++i land on the first character after
                // them.
                for (i += 2; i < section.size() && section[i] == '0'; ++i) ++t.exponentDigits;
                --i;
                tokens.push_back(t);
                break;
            }
            [[fallthrough]];
        default: tokens.push_back({Token::Literal, std::string(1, c)}); break;
        }
    }
    return tokens;
}

// What a section asks for, counted over its digit positions.
struct Layout {
    int digitCount = 0;     // digit positions of the mantissa
    int integerCount = 0;   // of them before the decimal point
    int minInteger = 0;     // integer digits always shown (from the first "0" on)
    int minFraction = 0;    // fraction digits always shown (up to the last "0")
    bool thousands = false;
    bool scientific = false;
};

Layout Analyse(const std::vector<Token>& tokens) {
    Layout l;
    int firstZero = -1, lastZero = -1, point = -1;
    for (const Token& t : tokens) {
        switch (t.kind) {
        case Token::Zero:
            if (firstZero < 0) firstZero = l.digitCount;
            lastZero = l.digitCount;
            ++l.digitCount;
            break;
        case Token::Hash: ++l.digitCount; break;
        case Token::Point:
            if (point < 0) point = l.digitCount;
            break;
        case Token::Comma: l.thousands = true; break;
        case Token::Exponent: l.scientific = true; break;
        case Token::Literal: break;
        }
    }
    // For "#,##0.00": digitCount is 6 and the point comes after 4 positions, so integerCount is 4.
    // firstZero 3 gives minInteger 1, and lastZero 5 gives minFraction 2.
    l.integerCount = point < 0 ? l.digitCount : point;
    if (firstZero >= 0 && firstZero < l.integerCount) l.minInteger = l.integerCount - firstZero;
    if (lastZero >= l.integerCount) l.minFraction = lastZero + 1 - l.integerCount;
    return l;
}

// The digits a section prints, split at the decimal point.
struct Parts {
    std::string integer;
    std::string fraction;
    int exponent = 0;
};

Parts Split(const DecimalDigits& d, const Layout& l) {
    Parts p;
    const int n = static_cast<int>(d.digits.size());
    if (l.scientific) {
        if (!d.IsZero()) {
            // The mantissa takes integerCount leading digits, so the exponent drops by that count.
            // Digits 12345 with exponent 3 (123.45) under two integer positions give integer 12,
            // fraction 345 and exponent 1.
            p.exponent = d.exponent - l.integerCount;
            p.integer = d.digits.substr(0, std::min(n, l.integerCount));
            p.integer.append(l.integerCount - p.integer.size(), '0');
            if (n > l.integerCount) p.fraction = d.digits.substr(l.integerCount);
        }
    } else if (d.exponent > 0) {
        // The first exponent digits form the integer part, padded with zeros when the digits run
        // out: digits 12 with exponent 4 give 1200.
        p.integer = d.digits.substr(0, std::min(n, d.exponent));
        p.integer.append(d.exponent - p.integer.size(), '0');
        if (n > d.exponent) p.fraction = d.digits.substr(d.exponent);
    } else if (!d.IsZero()) {
        // Below 1, the negative exponent supplies the leading zeros of the fraction: digits 5 with
        // exponent -2 give fraction 005.
        p.fraction = std::string(-d.exponent, '0') + d.digits;
    }
    // Pads out to the positions marked 0, so a zero value under "0.00" prints 0.00.
    if (static_cast<int>(p.integer.size()) < l.minInteger)
        p.integer.insert(0, l.minInteger - p.integer.size(), '0');
    if (static_cast<int>(p.fraction.size()) < l.minFraction) p.fraction.append(l.minFraction - p.fraction.size(), '0');
    return p;
}

std::string Render(const std::vector<Token>& tokens, const Layout& l, const Parts& p, bool minus,
                   const TFormatSettings& settings) {
    std::string out = minus ? "-" : "";
    const int length = static_cast<int>(p.integer.size());
    bool pointDone = false;
    int position = 0;

    auto emitInteger = [&](int from, int to) {
        for (int m = from; m <= to; ++m) {
            out += p.integer[m];
            const int right = length - 1 - m;
            // A separator follows each digit that has a nonzero multiple of three digits to its
            // right, so 1234567 prints as 1,234,567 with a comma separator.
            if (l.thousands && right > 0 && right % 3 == 0) AppendUtf8(out, settings.ThousandSeparator);
        }
    };
    // Without integer positions the integer digits go where the first digit
    // position or the decimal point is.
    bool integerDone = l.integerCount > 0;
    auto integerWithoutPositions = [&] {
        if (!integerDone) emitInteger(0, length - 1);
        integerDone = true;
    };

    for (const Token& t : tokens) {
        switch (t.kind) {
        case Token::Zero:
        case Token::Hash:
            integerWithoutPositions();
            if (position < l.integerCount) {
                // Integer positions are right-aligned on the digits; the first one
                // also takes every digit the picture has no position for.
                const int m = length - l.integerCount + position;
                // With integer 12345 under "#0", position 0 has m = 3 and prints digits 0 to 3,
                // and position 1 prints digit 4. When the integer is shorter than the positions, m
                // is negative and those positions print nothing.
                if (m >= 0) emitInteger(position == 0 ? 0 : m, m);
            } else if (const auto f = static_cast<std::size_t>(position - l.integerCount); f < p.fraction.size()) {
                // A fraction position prints the digit at its place, or nothing at all, so #
                // positions past the rounded digits stay empty.
                out += p.fraction[f];
            }
            ++position;
            break;
        case Token::Point:
            integerWithoutPositions();
            // The separator appears only when a fraction digit follows it, so 5 under "0.##"
            // prints 5 with no point.
            if (!pointDone && !p.fraction.empty()) AppendUtf8(out, settings.DecimalSeparator);
            pointDone = true;
            break;
        // A comma only turns grouping on and prints nothing where it stands.
        case Token::Comma: break;
        case Token::Exponent: {
            out += t.text;
            if (p.exponent < 0)
                out += '-';
            else if (t.signAlways)
                out += '+';
            // With "E+00" and exponent 3 this gives E+03.
            std::string digits = std::to_string(std::abs(p.exponent));
            if (static_cast<int>(digits.size()) < t.exponentDigits)
                digits.insert(0, t.exponentDigits - digits.size(), '0');
            out += digits;
            break;
        }
        case Token::Literal: out += t.text; break;
        }
    }
    return out;
}

std::string General(const DecimalDigits& d, const TFormatSettings& settings) {
    // Zero prints as 0 with no sign, even when negative is set.
    if (d.IsZero()) return "0";
    constexpr int kPrecision = 15;
    std::string out = d.negative ? "-" : "";
    const std::string& digits = d.digits;
    const int n = static_cast<int>(digits.size());
    // E notation is used for more than 15 integer digits or for values below 0.0001. Digits 15
    // with exponent -4 (0.000015) print 1.5E-5.
    if (d.exponent > kPrecision || d.exponent < -3) {
        out += digits[0];
        if (n > 1) {
            AppendUtf8(out, settings.DecimalSeparator);
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(d.exponent - 1);
    } else if (d.exponent <= 0) {
        out += '0';
        AppendUtf8(out, settings.DecimalSeparator);
        out += std::string(-d.exponent, '0') + digits;
    } else {
        // Digits 5 with exponent 3 print 500, the zeros coming from the append below.
        out += digits.substr(0, std::min(n, d.exponent));
        out.append(std::max(0, d.exponent - n), '0');
        if (n > d.exponent) {
            AppendUtf8(out, settings.DecimalSeparator);
            out += digits.substr(d.exponent);
        }
    }
    return out;
}

// A picture as read: its first three sections, each tokenized and analysed.
struct Section {
    std::vector<Token> tokens;
    Layout layout;
    bool empty = true;
};
using Picture = std::vector<Section>;

struct PictureHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Live readings format the same few dozen pictures many times a second, so each is read once per
// thread. Pictures typed by the installer could grow the set without end: past a bound it starts
// again.
const Picture& Read(std::string_view picture) {
    constexpr std::size_t kMostPictures = 256;
    // There is one map per thread, so lookups take no lock. The transparent hash and
    // std::equal_to<> let find take the string_view without building a std::string.
    thread_local std::unordered_map<std::string, Picture, PictureHash, std::equal_to<>> read;
    if (const auto known = read.find(picture); known != read.end()) return known->second;
    // Past the bound the whole map is emptied, not a single entry.
    if (read.size() >= kMostPictures) read.clear();
    Picture p;
    for (std::string_view text : Sections(picture)) {
        Section& section = p.emplace_back();
        section.tokens = Tokenize(text);
        section.layout = Analyse(section.tokens);
        // An empty section is kept so that the indices still mean positive, negative and zero, but
        // it is marked as unusable.
        section.empty = text.empty();
    }
    return read.emplace(std::string(picture), std::move(p)).first->second;
}

}  // namespace

std::string FloatToStr(long double value, const TFormatSettings& settings) {
    // NAN and INF are handled before any digits are formed, since DecimalDigits::Of takes finite
    // values only.
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    DecimalDigits d = DecimalDigits::Of(value);
    // The general form keeps 15 significant digits.
    d.RoundToSignificant(15);
    return General(d, settings);
}

std::string FloatToStr(long double value) { return FloatToStr(value, FormatSettings()); }

std::string FormatFloat(std::string_view picture, long double value, const TFormatSettings& settings) {
    if (picture.empty() || !std::isfinite(value)) return FloatToStr(value, settings);

    const Picture& read = Read(picture);
    auto usable = [&](std::size_t i) { return i < read.size() && !read[i].empty; };

    DecimalDigits d = DecimalDigits::Of(value);
    // Section 0 is for a positive value, 1 for a negative value and 2 for zero. A missing or empty
    // section falls back to the first.
    std::size_t section = d.IsZero() ? 2 : d.negative ? 1 : 0;
    if (!usable(section)) section = 0;

    const Section* chosen = &read[section];
    // A fixed layout with more than 18 integer digits falls back to the general form, so 1e20
    // prints as 1E20.
    if (!chosen->layout.scientific && d.exponent > DecimalDigits::kMaxDigits) return FloatToStr(value, settings);

    // A scientific section rounds to its digit positions and a fixed one to its fraction
    // positions, so 2.375 under "0.00" becomes 2.38.
    if (chosen->layout.scientific)
        d.RoundToSignificant(chosen->layout.digitCount);
    else
        d.RoundToFraction(chosen->layout.digitCount - chosen->layout.integerCount);

    // A value that rounds away entirely, such as 0.004 under "0.00", takes the zero section when
    // one is usable.
    if (d.IsZero() && section != 2) {  // rounded to zero: the zero section, else the first
        section = usable(2) ? 2 : 0;
        chosen = &read[section];
    }
    // Only the first section gets a generated minus sign. The negative section supplies its own
    // text, and a value rounded to zero prints no sign.
    const bool minus = section == 0 && d.negative && !d.IsZero();
    return Render(chosen->tokens, chosen->layout, Split(d, chosen->layout), minus, settings);
}

std::string FormatFloat(std::string_view picture, long double value) {
    return FormatFloat(picture, value, FormatSettings());
}

}  // namespace util
