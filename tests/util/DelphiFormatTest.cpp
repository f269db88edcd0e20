/*
 * Pins the Delphi-style number formatting of FormatFloat and FloatToStr. It covers rounding, digit
 * positions, thousands groups, literals, exponents and up to three sections, with separators taken
 * from given or process-wide settings. It also covers special values and FloatToStr's 15-digit
 * general form. DecimalDigits::Of, the 18-digit expansion the rounding starts from, is compared
 * with printf on long doubles. Many distinct pictures are checked to keep their own results.
 */
#include "util/DelphiFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "util/DecimalDigits.h"

namespace {

using util::FloatToStr;
using util::FormatFloat;
using util::TFormatSettings;

// One table row: the picture, the value, and the text FormatFloat must give with default settings,
// where '.' is the decimal separator and ',' groups thousands.
struct FormatCase {
    const char* picture;
    double value;
    const char* expect;
};

// Expected texts from Python's decimal module: the value's exact binary expansion
// rounded half-even to 18 significant digits, then quantized ROUND_HALF_UP.
// 1.005, 2.675 and 0.0195 show the first step: 1.005 is really 1.00499999999999989
// and stays below the tie, while 1000.005 (1000.00499999999999545...) and 0.0195
// (0.01949999999999999997...) become exact ties at 18 digits and round up.
const FormatCase kRounding[] = {
    // 0
    {"0", 0.125, "0"},
    {"0", -0.125, "0"},
    {"0", 2.5, "3"},
    {"0", -2.5, "-3"},
    {"0", 0.005, "0"},
    {"0", 1.005, "1"},
    {"0", 2.675, "3"},
    {"0", 999.995, "1000"},
    {"0", 1000.005, "1000"},
    {"0", 0.0195, "0"},
    {"0", -1234567.125, "-1234567"},
    {"0", 0.0, "0"},
    {"0", -0.004, "0"},
    {"0", 4503599627370495.5, "4503599627370496"},
    // 0.00
    {"0.00", 0.125, "0.13"},
    {"0.00", -0.125, "-0.13"},
    {"0.00", 2.5, "2.50"},
    {"0.00", -2.5, "-2.50"},
    {"0.00", 0.005, "0.01"},
    {"0.00", 1.005, "1.00"},
    {"0.00", 2.675, "2.67"},
    {"0.00", 999.995, "1000.00"},
    {"0.00", 1000.005, "1000.01"},
    {"0.00", 0.0195, "0.02"},
    {"0.00", -1234567.125, "-1234567.13"},
    {"0.00", 0.0, "0.00"},
    {"0.00", -0.004, "0.00"},
    {"0.00", 4503599627370495.5, "4503599627370495.50"},
    // 0.000
    {"0.000", 0.125, "0.125"},
    {"0.000", -0.125, "-0.125"},
    {"0.000", 2.5, "2.500"},
    {"0.000", -2.5, "-2.500"},
    {"0.000", 0.005, "0.005"},
    {"0.000", 1.005, "1.005"},
    {"0.000", 2.675, "2.675"},
    {"0.000", 999.995, "999.995"},
    {"0.000", 1000.005, "1000.005"},
    {"0.000", 0.0195, "0.020"},
    {"0.000", -1234567.125, "-1234567.125"},
    {"0.000", 0.0, "0.000"},
    {"0.000", -0.004, "-0.004"},
    {"0.000", 4503599627370495.5, "4503599627370495.500"},
    // #,##0.00
    {"#,##0.00", 0.125, "0.13"},
    {"#,##0.00", -0.125, "-0.13"},
    {"#,##0.00", 2.5, "2.50"},
    {"#,##0.00", -2.5, "-2.50"},
    {"#,##0.00", 0.005, "0.01"},
    {"#,##0.00", 1.005, "1.00"},
    {"#,##0.00", 2.675, "2.67"},
    {"#,##0.00", 999.995, "1,000.00"},
    {"#,##0.00", 1000.005, "1,000.01"},
    {"#,##0.00", 0.0195, "0.02"},
    {"#,##0.00", -1234567.125, "-1,234,567.13"},
    {"#,##0.00", 0.0, "0.00"},
    {"#,##0.00", -0.004, "0.00"},
    {"#,##0.00", 4503599627370495.5, "4,503,599,627,370,495.50"},
};

// Ties round away from zero: 2.5 gives 3 and -2.5 gives -3. A value that rounds to zero loses its
// sign, so -0.004 under 0.00 is 0.00, but under 0.000 it stays -0.004.
TEST(FormatFloat, RoundsHalfAwayOnTheEighteenDigitExpansion) {
    for (const FormatCase& c : kRounding)
        EXPECT_EQ(FormatFloat(c.picture, c.value, TFormatSettings{}), c.expect) << c.picture << " with " << c.value;
}

// Hand-worked from the picture rules.
const FormatCase kPictures[] = {
    // Digit positions.
    {"00", 7, "07"},
    {"#", 0, ""},
    {"#.##", 0.05, ".05"},
    {"0.##", 12, "12"},
    {"0.##", 12.1, "12.1"},
    {"0.0#", 12, "12.0"},
    {".00", 12.5, "12.50"},
    {".00", -0.5, "-.50"},
    {"0-0", 1234, "123-4"},
    {"#,##0", 1000000, "1,000,000"},
    {"#,##0", 999, "999"},
    {"#,##0", -1234, "-1,234"},
    {"0,", 12345, "12,345"},
    // Literals, quoted and bare.
    {"0.00' [%]'", 12.5, "12.50 [%]"},
    {"0000 [xxx]", 12, "0012 [xxx]"},
    {"0 %", 42.5, "43 %"},
    {"\"ms: \"0.0", 3.25, "ms: 3.3"},
    {"'a;b'0", 5, "a;b5"},
    {"0 'unclosed;0", 5, "5 unclosed;0"},
    {"'$'#,##0.00", -1234.5, "-$1,234.50"},
    {"x", -1, "-x"},
    {"0.0 \u00B0C", 21.25, "21.3 \u00B0C"},  // UTF-8 text passes through
    // Exponents.
    {"0.00E+00", 4567.8, "4.57E+03"},
    {"0.00E+00", 0.000999, "9.99E-04"},
    {"0.00e-00", -4567.8, "-4.57e03"},
    {"0.0E-0", 0.00012, "1.2E-4"},
    {"00.00E+00", 1234.5, "12.35E+02"},
    {"0E+0", 95, "1E+2"},
    {"0.00E+00", 0, "0.00E+00"},
    {"0.0 Ex", 2, "2.0 Ex"},
    // Sections.
    {"0.0;(0.0)", -1.26, "(1.3)"},
    {"0.0;(0.0)", 1.26, "1.3"},
    {"0.0;(0.0);'zero'", 0, "zero"},
    {"0.0;(0.0);zero", -0.01, "zero"},
    {"0.0;(0.0)", -0.01, "0.0"},  // rounds to zero: the first section, no sign
    {"0.00", -0.004, "0.00"},
    {"0.00;;Z", -5, "-5.00"},  // an empty negative section falls back to the first
    {"0.00;-0.00;", 0, "0.00"},
    {"0.0;(0.0);zero;extra", 0, "zero"},
    // Fallbacks to FloatToStr.
    {"", 3.14, "3.14"},
    {"0", 1e20, "1E20"},
    {"0", 123456789012345678.0, "123456789012345680"},
};

// Digits beyond the picture's integer positions go to the leftmost one, so 0-0 with 1234 is 123-4.
// A comma anywhere turns on grouping, and a lone # shows nothing for 0. A negative value that
// rounds to zero takes the third section if there is one, otherwise the first section without a
// sign.
TEST(FormatFloat, PictureElements) {
    for (const FormatCase& c : kPictures)
        EXPECT_EQ(FormatFloat(c.picture, c.value, TFormatSettings{}), c.expect) << c.picture << " with " << c.value;
}

TEST(FormatFloat, SeparatorsComeFromTheSettings) {
    // Settings list the decimal separator first and the thousands separator second, so {',', '.'}
    // writes 1234567.125 as 1.234.567,13; the decimal separator also goes into exponent forms.
    const TFormatSettings comma{U',', U'.'};
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.125, comma), "1.234.567,13");
    EXPECT_EQ(FormatFloat("0.00E+00", 4567.8, comma), "4,57E+03");
    EXPECT_EQ(FormatFloat("0.0", 0.25, comma), "0,3");
    const TFormatSettings polish{U',', U'\u00A0'};
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, polish), "1\u00A0234,50");

    // The overload without settings uses the process-wide ones.
    const TFormatSettings saved = util::FormatSettings();
    // FormatSettings() hands out the process-wide settings by reference, so this write changes
    // every call without settings until the saved copy is assigned back.
    util::FormatSettings().DecimalSeparator = U',';
    EXPECT_EQ(FormatFloat("0.0", 1.5), "1,5");
    EXPECT_EQ(FloatToStr(1.5), "1,5");
    util::FormatSettings() = saved;
    EXPECT_EQ(FormatFloat("0.0", 1.5), "1.5");
}

// NaN and the infinities print as NAN, INF and -INF. -0.0 and the smallest denormal round to an
// unsigned 0.00. Four exponent zeros in the picture pad the largest double's exponent to 0308.
TEST(FormatFloat, SpecialValues) {
    EXPECT_EQ(FormatFloat("0.00", std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FormatFloat("0.00", std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(FormatFloat("0.00", -std::numeric_limits<double>::infinity()), "-INF");
    EXPECT_EQ(FormatFloat("0.00", -0.0), "0.00");
    EXPECT_EQ(FormatFloat("0.00", std::numeric_limits<double>::denorm_min()), "0.00");
    EXPECT_EQ(FormatFloat("0.00E+0000", std::numeric_limits<double>::max()), "1.80E+0308");
}

// FloatToStr keeps 15 significant digits and uses the exponent form only outside the fixed range.
// 123456789012345 stays fixed while 1e15 is 1E15, and 0.0001 stays fixed while 0.00001 is 1E-5.
// The exponent has no plus sign and no leading zeros.
TEST(FloatToStr, GeneralFormatFifteenDigits) {
    const struct {
        double value;
        const char* expect;
    } cases[] = {
        // Cross-checked with Python's '%.15g' (exponent written the runtime's way).
        {0.1, "0.1"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {0.1 + 0.2, "0.3"},
        {12.5, "12.5"},
        {-2.5, "-2.5"},
        {100, "100"},
        {0, "0"},
        {-0.0, "0"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E15"},
        {1e15, "1E15"},
        {1e100, "1E100"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {1.5e-7, "1.5E-7"},
        {0.000123456789012345678, "0.000123456789012346"},
        {5e-324, "4.94065645841247E-324"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.value, TFormatSettings{}), c.expect) << c.value;
    EXPECT_EQ(FloatToStr(12.5, TFormatSettings{U',', U'.'}), "12,5");
    EXPECT_EQ(FloatToStr(1.5e-7, TFormatSettings{U',', U'.'}), "1,5E-7");
}

}  // namespace

namespace {

// What printf, exact for a long double, makes of a value: its 18 significant digits.
util::DecimalDigits PrintedDigits(long double value) {
    char text[64];
    // %.17Le prints one digit before the point and 17 after, 18 significant digits. 0.1L becomes
    // 1.00000000000000000e-01; its digits reduce to 1 and the exponent to -1 + 1 = 0, so the value
    // reads 0.1 x 10^0.
    std::snprintf(text, sizeof text, "%.17Le", value);
    util::DecimalDigits d;
    const char* c = text;
    // printf also writes the minus sign of -0.0, so negative zero comes out negative with no
    // digits.
    if (*c == '-') d.negative = true, ++c;
    for (; *c != 'e'; ++c)
        if (*c != '.') d.digits += *c;
    d.exponent = std::atoi(c + 1) + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // Zero prints as e+00, which would give exponent 1; an empty digit string takes exponent 0
    // instead.
    if (d.digits.empty()) d.exponent = 0;
    return d;
}

}  // namespace

// Values a double holds take a faster path to their digits than other long doubles; both must give
// the value's own exact expansion.
TEST(DecimalDigits, EveryValueGivesItsExactEighteenDigitExpansion) {
    // A fixed seed gives the same values on every run.
    std::mt19937_64 random(20261214);
    std::vector<long double> values = {0.1L, 1.0L / 3, 2.675L, -1e-4000L, std::numeric_limits<long double>::max(),
                                       std::numeric_limits<long double>::denorm_min(), 0.0L, -0.0L, 1.005, 0.0195,
                                       std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min()};
    for (int i = 0; i < 200000; ++i) {
        double d;
        const std::uint64_t bits = random();
        std::memcpy(&d, &bits, sizeof d);
        // Random 64-bit patterns read as doubles cover every exponent and sign; NaNs and
        // infinities are skipped.
        if (std::isfinite(d)) values.push_back(d);
        // An odd 64-bit integer scaled by a power of two from -100 to 99 needs more than a
        // double's 53 bits unless its leading bits are zero.
        values.push_back(std::ldexp(static_cast<long double>(random() | 1), int(random() % 200) - 100));
    }
    for (const long double v : values) {
        const util::DecimalDigits got = util::DecimalDigits::Of(v), want = PrintedDigits(v);
        // ASSERT stops at the first mismatch and prints that value as a double.
        ASSERT_EQ(got.digits, want.digits) << double(v);
        ASSERT_EQ(got.exponent, want.exponent) << double(v);
        ASSERT_EQ(got.negative, want.negative) << double(v);
    }
}

// Pictures are read once and kept; many different ones (as an installer could type) keep giving
// their own texts, the kept set starting again when it is full.
TEST(FormatFloat, ManyDifferentPicturesEachGiveTheirOwnText) {
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 700; ++i) {
            // Each picture carries its own number as a literal, so a text kept for another picture
            // would show in the result.
            const std::string picture = "0.00 '" + std::to_string(i) + "';-0.0;'zero'";
            ASSERT_EQ(FormatFloat(picture, 1.5, TFormatSettings{}), "1.50 " + std::to_string(i));
            ASSERT_EQ(FormatFloat(picture, -1.5, TFormatSettings{}), "-1.5");
            // 0.001 rounds to 0.00 under the first section and so takes the zero section.
            ASSERT_EQ(FormatFloat(picture, 0.001, TFormatSettings{}), "zero");
        }
}
