// Random pictures and texts: every call must return (the sanitizer run checks
// that nothing reads out of bounds), and the round trips that have an obvious
// answer must give it.
#include "util/DelphiFormat.h"
#include "util/DelphiParse.h"
#include "util/MyString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

std::string RandomText(std::mt19937& random, const std::string& alphabet, std::size_t maxLength) {
    std::string s(random() % (maxLength + 1), ' ');
    for (char& c : s) c = alphabet[random() % alphabet.size()];
    return s;
}

TEST(NumberTextRobustness, RandomPicturesAndTexts) {
    std::mt19937 random(7);
    const std::string pictureChars = "0#_.,;Ee+-'\"x%\xC2\xB0 ";
    const std::string textChars = "0123456789.,+-eExX$ \t\xC2\xA0\xFF";
    const long double values[] = {0, -0.0L, 0.5, -0.5, 1.005, -1234.5678, 1e17L, 9.99e18L, 1e-300L,
                                  -1e4000L, std::nanl(""), HUGE_VALL};
    for (int n = 0; n < 3000; ++n) {
        const std::string picture = RandomText(random, pictureChars, 24);
        const long double value = values[n % std::size(values)];
        util::FormatFloat(picture, value, util::TFormatSettings{});
        MyString::SprintFloat(picture, value, util::TFormatSettings{U',', U'\u00A0'});

        const std::string text = RandomText(random, textChars, 16);
        int i = 0;
        util::TryStrToInt(text, i);
        long double f = 0;
        util::TryStrToFloat(text, f, util::TFormatSettings{U',', U'.'});
        std::vector<std::uint8_t> bytes;
        const int bad = MyString::Hex2Bin(text, bytes);
        EXPECT_LT(bad, static_cast<int>(text.size()));
        EXPECT_LE(bytes.size(), (text.size() + 1) / 2);
        EXPECT_LE(MyString::TextRetreiveFloatW(text).size(), text.size());
    }
}

TEST(NumberTextRobustness, RoundTrips) {
    std::mt19937_64 random(11);
    for (int n = 0; n < 2000; ++n) {
        const auto i = static_cast<int>(random());
        EXPECT_EQ(util::StrToInt(std::to_string(i)), i);

        // A picture of k zeros prints a smaller whole number zero-padded, as printf does.
        const int k = 1 + n % 15;
        const long long whole = static_cast<long long>(random() % 1000000000000000ULL) % static_cast<long long>(std::pow(10.0, k));
        char expect[32];
        std::snprintf(expect, sizeof expect, "%0*lld", k, whole);
        EXPECT_EQ(util::FormatFloat(std::string(k, '0'), static_cast<long double>(whole)), expect);

        // Six decimals printed and read back land within half a unit of the last place.
        const double x = std::ldexp(static_cast<double>(random() >> 11), -40) - 4096;
        const long double back = util::StrToFloatDef(util::FormatFloat("0.000000", x, util::TFormatSettings{U',', U'.'}),
                                                     1e9, util::TFormatSettings{U',', U'.'});
        EXPECT_NEAR(static_cast<double>(back), x, 0.5e-6 + 1e-12) << x;
    }
}

}  // namespace
