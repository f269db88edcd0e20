/*
 * Blanks out every character that cannot be part of a typed number. RetreiveFloat makes one pass
 * for both forms, and the reader `next` decides what one character is: a single byte for the A
 * form, a UTF-8 character for the W form. A kept character is copied as its own bytes, so a
 * multi-byte separator survives whole.
 */
#include "util/MyString.h"

#include "util/Utf8.h"

namespace MyString {

namespace {

// One pass over the characters that `next` reads (bytes or UTF-8 characters).
template <typename Next>
std::string RetreiveFloat(std::string_view text, const util::TFormatSettings& settings, Next next) {
    std::string out;
    out.reserve(text.size());
    bool numberSeen = false;  // a digit or the decimal separator came before
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        const char32_t c = next(text, i);
        const bool digit = c >= U'0' && c <= U'9';
        const bool decimal = c == settings.DecimalSeparator;
        const bool keep = digit || decimal || c == settings.ThousandSeparator || c == U'+' || c == U'-' ||
                          ((c == U'E' || c == U'e') && numberSeen);
        // numberSeen is set after the test and never resets, so "E5 x1e3" gives " 5  1e3": the
        // first E is blanked and the later e is kept.
        numberSeen = numberSeen || digit || decimal;
        if (keep)
            out.append(text.substr(start, i - start));
        else
            out += ' ';
    }
    return out;
}

// Bytes are read as 0-255, so a byte above 127 never compares as a negative code.
char32_t NextByte(std::string_view text, std::size_t& i) { return static_cast<unsigned char>(text[i++]); }

}  // namespace

std::string TextRetreiveFloatA(std::string_view text, const util::TFormatSettings& settings) {
    return RetreiveFloat(text, settings, NextByte);
}

std::string TextRetreiveFloatA(std::string_view text) { return TextRetreiveFloatA(text, util::FormatSettings()); }

std::string TextRetreiveFloatW(std::string_view text, const util::TFormatSettings& settings) {
    return RetreiveFloat(text, settings, util::NextUtf8);
}

std::string TextRetreiveFloatW(std::string_view text) { return TextRetreiveFloatW(text, util::FormatSettings()); }

}  // namespace MyString
