/*
 * Reads numbers from text. TryStrToFloat rewrites the text into the plain C form with a "."
 * separator and hands it to std::from_chars. TryStrToInt builds a decimal or hex magnitude by hand
 * and wraps it into 32 bits. Both assign their output only on success. The Def variants depend on
 * that: they preset the output to the default and ignore the result, while StrToInt turns a
 * failure into EConvertError.
 */
#include "util/DelphiParse.h"

#include "util/MyMath.h"
#include "util/Utf8.h"

#include <charconv>
#include <cstdint>

namespace util {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool TryStrToFloat(std::string_view text, long double& value, const TFormatSettings& settings) {
    // The separator is a code point that may take several UTF-8 bytes, so it is matched as a
    // string.
    const std::string separator = Utf8(settings.DecimalSeparator);
    std::size_t i = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    // Empty or all-space text fails here; otherwise last is valid, and cutting after it drops the
    // trailing spaces.
    if (i == std::string_view::npos) return false;
    text = text.substr(0, last + 1);

    // Rewritten in the C form that from_chars reads, whatever the separator.
    std::string plain;
    if (text[i] == '+' || text[i] == '-') plain += text[i++];
    bool digits = false;
    for (; i < text.size() && IsDigit(text[i]); ++i, digits = true) plain += text[i];
    // With a comma separator, " 1,5E3" is rewritten as "1.5e3".
    if (text.substr(i, separator.size()) == separator) {
        plain += '.';
        for (i += separator.size(); i < text.size() && IsDigit(text[i]); ++i, digits = true) plain += text[i];
    }
    // A sign or separator with no digit on either side, such as "-" or ".", fails; "5." and ".5"
    // pass.
    if (!digits) return false;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        plain += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
        // An exponent mark needs at least one digit, so "1e" and "1e+" fail.
        if (i == text.size() || !IsDigit(text[i])) return false;
        for (; i < text.size() && IsDigit(text[i]); ++i) plain += text[i];
    }
    if (i != text.size()) return false;

    // from_chars takes no leading "+".
    const char* begin = plain.data() + (plain[0] == '+' ? 1 : 0);
    long double parsed;
    const auto result = std::from_chars(begin, plain.data() + plain.size(), parsed);
    // Out-of-range text gives result_out_of_range, so it fails with value unchanged.
    if (result.ec != std::errc() || result.ptr != plain.data() + plain.size()) return false;
    value = parsed;
    return true;
}

long double StrToFloatDef(std::string_view text, long double def, const TFormatSettings& settings) {
    long double value = def;
    TryStrToFloat(text, value, settings);
    return value;
}

long double StrToFloatDef(std::string_view text, long double def) {
    return StrToFloatDef(text, def, FormatSettings());
}

bool TryStrToInt(std::string_view text, int& value) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    unsigned base = 10;
    // The prefix comes after the sign, so "-$10" gives -16.
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Text that ends after the sign or prefix, such as "-" or "$", has no digit and fails.
    if (i == text.size()) return false;

    // Decimal text may reach 2^31 (for the negative end), hex text all 32 bits.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFu : negative ? 0x80000000u : 0x7FFFFFFFu;
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        // A character that is not a hex digit gives 255, and A-F give at least 10; both fail the
        // base check, so trailing spaces or letters are rejected.
        const unsigned digit = MyMath::HexCharToIntDef(text[i], 255);
        if (digit >= base) return false;
        magnitude = magnitude * base + digit;
        if (magnitude > limit) return false;
    }
    // The magnitude is negated in unsigned arithmetic and cut to 32 bits: "-2147483648" gives
    // 0x80000000, the lowest int, and "$FFFFFFFF" gives -1.
    const auto bits = static_cast<std::uint32_t>(negative ? 0 - magnitude : magnitude);
    value = static_cast<int>(bits);
    return true;
}

int StrToIntDef(std::string_view text, int def) {
    int value = def;
    TryStrToInt(text, value);
    return value;
}

int StrToInt(std::string_view text) {
    int value;
    if (!TryStrToInt(text, value)) throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    return value;
}

}  // namespace util
