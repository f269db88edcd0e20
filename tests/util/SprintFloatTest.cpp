/*
 * Checks MyString::SprintFloat against a table of pictures and values, each with the exact text it
 * must print under default format settings. It then checks that the decimal point and the
 * thousands separator come from the settings passed in, not from the picture's own characters.
 */
#include "util/MyString.h"

#include <gtest/gtest.h>

namespace {

TEST(SprintFloat, Pictures) {
    // Each row gives a picture, a value and the expected text; the value is long double so that a
    // row such as 1e1234L can go past the double range.
    const struct {
        const char* picture;
        long double value;
        const char* expect;
    } cases[] = {
        {"00.00", 12.34, "12.34"},
        {"0.##", 12, "12"},
        {"0.##", 12.1, "12.1"},
        {"0.__", 12, "12  "},
        {"0.__", 12.5, "12.5 "},
        {"#,##0", 1000000, "1,000,000"},
        {"#,##0", 98765, "98,765"},
        {"#,##0", -123, "-123"},  // the sign takes the optional position, no separator after it
        {"#,##0", -1234, "-1,234"},
        {"__0", 5, "  5"},
        {"__0", -5, " -5"},
        {"#.##", 0.05, ".05"},
        {"0.00E+00", 4567.8, "4.57E+03"},
        {"0.0E-00", 0.00123, "1.2E-03"},
        {"0.0E-00", 1230, "1.2E03"},
        {"0E+0,000", 1e1234L, "1E+1,234"},  // grouped exponent digits (extended range)
        {"0.0;(0.0);zero", -0.01, "zero"},
        {"0.0;(0.0);zero", -1.26, "(1.3)"},
        {"0.0;(0.0);zero", 0, "zero"},
        {"0.0;(0.0)", -0.01, "0.0"},
        {"0.000;(0.0)", -0.01, "-0.010"},  // the negative section shows zero, the first does not
        {"+0.0", -0.01, "+0.0"},
        {"+0.0", 2.25, "+2.3"},
        {"'v='0.0\" V\"", 3.14159, "v=3.1 V"},
        {"0.0 'unclosed", 1, "1.0 unclosed"},
        {"0.0 \u00B0C", 21.25, "21.3 \u00B0C"},
        {"0.0;(0.0);a;b", 0, "a;b"},
        {"0.00", 0.125, "0.13"},
        {"0.00", 1.005, "1.00"},
    };
    // The failure message names the picture and the value, so a failing row can be found in the
    // table.
    for (const auto& c : cases)
        EXPECT_EQ(MyString::SprintFloat(c.picture, c.value, util::TFormatSettings{}), c.expect)
            << c.picture << " with " << static_cast<double>(c.value);
}

TEST(SprintFloat, UsesTheSettingsSeparators) {
    const util::TFormatSettings comma{U',', U'.'};
    // With ',' as the decimal point and '.' as the grouping mark, 1234567.891 prints as
    // 1.234.567,89.
    EXPECT_EQ(MyString::SprintFloat("#,##0.00", 1234567.891, comma), "1.234.567,89");
    // Exponent pictures take the decimal point from the settings too: 4567.8 gives 4,57E+03.
    EXPECT_EQ(MyString::SprintFloat("0.00E+00", 4567.8, comma), "4,57E+03");
}

}  // namespace
