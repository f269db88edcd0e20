/*
 * Prints a long double through a picture of up to three sections. SprintFloat splits the picture,
 * and Analyse turns each section into elements and position counts. Print asks util::FormatFloat
 * for the rounded digits under a plain picture built from those counts and moves the signs into
 * the digit text with PlaceSign. It then walks the elements, handing integer and exponent digits
 * to AlignedDigits. SprintFloat keeps the negative section's result unless it shows zero, and uses
 * the zero section whenever the chosen result shows only zeros.
 */
#include "util/DelphiFormat.h"
#include "util/MyString.h"
#include "util/PictureSections.h"
#include "util/Utf8.h"

#include <cmath>
#include <utility>
#include <vector>

namespace MyString {

namespace {

// Parts only move forward, from Integer through Fraction to Exponent, as Analyse reads a section.
enum class Part { Integer, Fraction, Exponent };

struct Element {
    enum Kind { Digit, Point, Literal };

    Element(Kind k, char pictureChar, Part p, std::string t = {})
        : kind(k), picture(pictureChar), part(p), text(std::move(t)) {}

    Kind kind;
    char picture;  // Digit: '0', '#' or '_'
    Part part;
    std::string text;  // Literal
};

struct Section {
    std::vector<Element> elements;
    // These count the digit positions of each part. fixedFractions is the count up to the last "0"
    // of the fraction, so ".#0#" gives fractions 3 and fixedFractions 2.
    int integers = 0, fractions = 0, fixedFractions = 0, exponents = 0;
    std::vector<bool> optionalInteger, optionalExponent;  // per position: "#" or "_"
    bool plus = false;
    bool groupMantissa = false, groupExponent = false;
    bool exponentSignAlways = false;
};

Section Analyse(std::string_view text) {
    Section s;
    Part part = Part::Integer;
    bool signStartsExponent = false;  // a digit position, "." or "E" came before
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            const std::size_t close = util::QuoteEnd(text, i);
            // An unclosed quote makes the rest of the section literal text.
            s.elements.push_back({Element::Literal, 0, part, std::string(text.substr(i + 1, close - i - 1))});
            i = close;
        } else if (c == '0' || c == '#' || c == '_') {
            s.elements.push_back({Element::Digit, c, part});
            const bool optional = c != '0';
            if (part == Part::Integer) {
                ++s.integers;
                s.optionalInteger.push_back(optional);
            } else if (part == Part::Fraction) {
                ++s.fractions;
                if (!optional) s.fixedFractions = s.fractions;
            } else {
                ++s.exponents;
                s.optionalExponent.push_back(optional);
            }
            signStartsExponent = true;
        } else if (c == '.' && part == Part::Integer) {
            s.elements.push_back({Element::Point, 0, part});
            part = Part::Fraction;
            signStartsExponent = true;
        } else if (c == ',') {
            (part == Part::Exponent ? s.groupExponent : s.groupMantissa) = true;
        } else if ((c == '+' || c == '-') && part != Part::Exponent) {
            // Before any digit position, "." or "E", a "+" asks for the positive sign and a "-" is
            // dropped; signs inside the exponent part print as literals.
            if (signStartsExponent) {
                part = Part::Exponent;
                s.exponentSignAlways = c == '+';
            } else if (c == '+') {
                s.plus = true;
            }
        } else {
            if ((c == 'E' || c == 'e') && part != Part::Exponent) signStartsExponent = true;
            s.elements.push_back({Element::Literal, 0, part, std::string(1, c)});
        }
    }
    return s;
}

// The sign replaces the last leading zero that falls on an optional position, or
// goes in front. Digit k of text sits on position k - (length - positions); the
// digits the picture has no position for all sit on the first one.
void PlaceSign(std::string& text, char sign, const std::vector<bool>& optional) {
    if (sign == 0) return;
    const int length = static_cast<int>(text.size());
    const int positions = static_cast<int>(optional.size());
    int target = -1;
    // For "005" on positions "##0", the zeros at k = 0 and 1 sit on optional positions, so the
    // sign takes k = 1 to give "0-5", which AlignedDigits prints as "-5".
    for (int k = 0; k < length && text[k] == '0'; ++k) {
        const int position = std::max(0, k - (length - positions));
        if (position < positions && optional[position]) target = k;
    }
    if (target >= 0)
        text[target] = sign;
    else
        text.insert(text.begin(), sign);
}

struct Printed {
    std::string text;
    bool showsZero;
};

// Prints digit characters onto right-aligned positions, as integer and exponent
// digits are laid out.
class AlignedDigits {
public:
    AlignedDigits(const std::string& text, int positions, bool group, const std::string& separator)
        : text_(text), positions_(positions), group_(group), separator_(separator) {}

    void Print(std::string& out, int position, char picture) {
        const int length = static_cast<int>(text_.size());
        // This is the index of the text's last character for this position. Position 0 starts at
        // index 0, so extra digits all print there: "1234" on 2 positions gives "123" and then
        // "4".
        const int last = length - positions_ + position;
        if (last < 0) {  // the text is used up
            if (picture == '_') out += ' ';
            return;
        }
        for (int k = position == 0 ? 0 : last; k <= last; ++k) {
            const char c = text_[k];
            // A "0" position always prints; elsewhere leading zeros are skipped until a non-zero
            // character, a sign included, starts the printing.
            if (picture == '0' || c != '0' || printed_) {
                out += c;
                printed_ = true;
                const int right = length - 1 - k;
                // A separator follows each digit that has a multiple of three characters to its
                // right, so "1234567" prints as "1,234,567"; a sign gets none.
                if (group_ && c >= '0' && c <= '9' && right > 0 && right % 3 == 0) out += separator_;
            } else if (picture == '_') {
                out += ' ';
            }
        }
    }

    // Everything at once, for integer digits that have no position in the picture.
    void PrintAll(std::string& out) {
        out += text_;
        printed_ = printed_ || !text_.empty();
    }

    bool printed() const { return printed_; }

private:
    const std::string& text_;
    int positions_;
    bool group_;
    const std::string& separator_;
    bool printed_ = false;
};

Printed Print(const Section& s, long double value, bool signedSection, const util::TFormatSettings& settings) {
    // The digits come from the runtime's picture printer with "." as separator.
    std::string format(s.integers, '0');
    if (s.fractions > 0)
        format += "." + std::string(s.fixedFractions, '0') + std::string(s.fractions - s.fixedFractions, '#');
    if (s.exponents > 0) format += "e+" + std::string(s.exponents, '0');
    // The absolute value is printed here, and the signs are placed below.
    const std::string digits = util::FormatFloat(format, std::fabs(value), util::TFormatSettings{});

    const std::size_t e = digits.find('e');
    const std::string mantissa = digits.substr(0, e);
    std::string exponent = e == std::string::npos ? std::string() : digits.substr(e + 1);
    const bool exponentNegative = !exponent.empty() && exponent[0] == '-';
    if (!exponent.empty() && (exponent[0] == '-' || exponent[0] == '+')) exponent.erase(0, 1);

    const std::size_t dot = mantissa.find('.');
    std::string integer = mantissa.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? std::string() : mantissa.substr(dot + 1);

    // showsZero also holds when the digits contain no 1-9, as for a small negative value printed
    // as "0.00"; then no "-" is placed.
    const bool showsZero = value == 0 || mantissa.find_first_of("123456789") == std::string::npos;
    // The negative section gets no sign at all, and its own literals show it.
    if (signedSection) PlaceSign(integer, value < 0 && !showsZero ? '-' : s.plus ? '+' : 0, s.optionalInteger);
    if (s.exponents > 0)
        PlaceSign(exponent, exponentNegative ? '-' : s.exponentSignAlways ? '+' : 0, s.optionalExponent);

    const std::string thousands = util::Utf8(settings.ThousandSeparator);
    AlignedDigits integers(integer, s.integers, s.groupMantissa, thousands);
    // AlignedDigits keeps references to integer, exponent and thousands, so these locals must
    // outlive both objects.
    AlignedDigits exponents(exponent, s.exponents, s.groupExponent, thousands);
    std::string out;
    int integerPosition = 0, fractionPosition = 0, exponentPosition = 0;
    for (const Element& el : s.elements) {
        switch (el.kind) {
        case Element::Literal: out += el.text; break;
        case Element::Point:
            // With no integer positions, the whole integer text prints at the point; the decimal
            // separator itself comes with the first fraction digit.
            if (s.integers == 0) integers.PrintAll(out);
            break;
        case Element::Digit:
            if (el.part == Part::Integer) {
                integers.Print(out, integerPosition++, el.picture);
            } else if (el.part == Part::Exponent) {
                exponents.Print(out, exponentPosition++, el.picture);
            } else if (const auto f = static_cast<std::size_t>(fractionPosition++); f < fraction.size()) {
                // Every fraction digit of the text is significant (the printer dropped
                // the zeros "#" hides), so all print, the separator before the first.
                if (f == 0) util::AppendUtf8(out, settings.DecimalSeparator);
                out += fraction[f];
            } else if (el.picture == '_') {
                out += ' ';
            }
            break;
        }
    }
    return {out, showsZero};
}

}  // namespace

std::string SprintFloat(std::string_view picture, long double value, const util::TFormatSettings& settings) {
    // Up to three sections; the third runs to the end, its ";" printed as they stand.
    const std::vector<std::string_view> sections = util::SplitSections(picture, 3);
    Printed chosen = Print(Analyse(sections[0]), value, true, settings);
    // The negative section is tried only for negative values and is dropped when it shows zero,
    // which leaves the first section's result.
    if (sections.size() >= 2 && value < 0) {
        Printed negative = Print(Analyse(sections[1]), value, false, settings);
        if (!negative.showsZero) chosen = std::move(negative);
    }
    // The zero section prints zero, whatever the value that rounded to it.
    if (sections.size() == 3 && chosen.showsZero) chosen = Print(Analyse(sections[2]), 0, true, settings);
    return chosen.text;
}

std::string SprintFloat(std::string_view picture, long double value) {
    return SprintFloat(picture, value, util::FormatSettings());
}

}  // namespace MyString
