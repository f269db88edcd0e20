/*
 * Checks the util text-to-number conversions against tables of accepted and refused text.
 * StrToFloatDef takes a TFormatSettings whose first member is the decimal separator, as the '.'
 * and ',' cases show, and returns the caller's default for any refused text. The integer table
 * runs every text through TryStrToInt, StrToIntDef and StrToInt at once, so the three must agree.
 * On success all three give the same value. On failure the out-parameter is left as it was, the
 * default comes back and EConvertError is thrown.
 */
#include "util/DelphiParse.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using util::TFormatSettings;

TEST(StrToFloatDef, AcceptsTheRuntimeForms) {
    // The two settings swap the roles of '.' and ','. So "1,5" is accepted under comma and refused
    // under point, and "1.5" the other way round.
    const TFormatSettings point{U'.', U','};
    const TFormatSettings comma{U',', U'.'};
    // The default differs from every accepted result in the table, so a refusal cannot pass for a
    // parse.
    const long double def = -777;
    const struct {
        const char* text;
        const TFormatSettings* settings;
        long double expect;
    } cases[] = {
        {"12.5", &point, 12.5L},
        {"  12.5  ", &point, 12.5L},
        {"-1e3", &point, -1000},
        {"+.5", &point, 0.5L},
        {"5.", &point, 5},
        {"1E-2", &point, 0.01L},
        {"2e+2", &point, 200},
        {"0.1", &point, 0.1L},  // read to extended precision
        {"1,5", &comma, 1.5L},
        {"-0,25e1", &comma, -2.5L},
        // Refused: the default comes back.
        {"1,5", &point, def},
        {"1.5", &comma, def},
        {"1,000.5", &point, def},  // no thousands separators
        {"", &point, def},
        {"   ", &point, def},
        {"abc", &point, def},
        {"12abc", &point, def},
        {".", &point, def},
        {"-", &point, def},
        {"1e", &point, def},
        {"1e+", &point, def},
        {"--1", &point, def},
        {"1 2", &point, def},
        {"0x10", &point, def},
        {"1e99999", &point, def},  // out of range
        {"\t1", &point, def},
    };
    // EXPECT_EQ compares long doubles exactly. "0.1" therefore has to land on 0.1L itself, so the
    // text must be read at long double precision and not rounded through double first.
    for (const auto& c : cases) EXPECT_EQ(util::StrToFloatDef(c.text, def, *c.settings), c.expect) << c.text;
}

// The separator is a char32_t outside ASCII, while the text is a narrow string in which it takes
// more than one byte. The parser must match it as one character, and once it is the decimal
// separator, '.' is refused, so the default 0 comes back.
TEST(StrToFloatDef, SeparatorOutsideAscii) {
    const TFormatSettings odd{U'\u00B7', U' '};
    EXPECT_EQ(util::StrToFloatDef("3\u00B75", 0, odd), 3.5L);
    EXPECT_EQ(util::StrToFloatDef("3.5", 0, odd), 0);
}

// Hex text ($, 0x or X) is read as 32 bits and reinterpreted as signed. So $FFFFFFFF gives -1 and
// $80000000 gives INT_MIN, while decimal 2147483648 is out of range. Leading blanks are accepted
// ("  42") but a trailing one is not ("42 ").
TEST(StrToInt, DecimalAndHexText) {
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"123", true, 123},
        {"-123", true, -123},
        {"+7", true, 7},
        {"  42", true, 42},
        {"007", true, 7},
        {"$FF", true, 255},
        {"0x1A", true, 26},
        {"X10", true, 16},
        {"-$10", true, -16},
        {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"$FFFFFFFF", true, -1},
        {"$80000000", true, INT_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"$100000000", false, 0},
        {"42 ", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"$", false, 0},
        {"0x", false, 0},
        {"12a", false, 0},
        {"1.5", false, 0},
        {"$G", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting at 55, a value no case expects, shows that a failed TryStrToInt leaves its
        // out-parameter untouched.
        int value = 55;
        EXPECT_EQ(util::TryStrToInt(c.text, value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : 55);
        EXPECT_EQ(util::StrToIntDef(c.text, -9), c.ok ? c.value : -9);
        if (c.ok)
            EXPECT_EQ(util::StrToInt(c.text), c.value);
        else
            EXPECT_THROW(util::StrToInt(c.text), util::EConvertError);
    }
}

// The message quotes the refused text inside single quotes, word for word.
TEST(StrToInt, ErrorNamesTheText) {
    try {
        util::StrToInt("abc");
        FAIL() << "no exception";
    } catch (const util::EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' is not a valid integer value");
    }
}

}  // namespace
