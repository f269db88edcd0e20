/*
 * Checks conversion between code page 1250 bytes and UTF-8 in both directions: Polish and Czech
 * letters and the euro sign, a round trip of every byte but 0, and what becomes of characters with
 * no byte and of malformed UTF-8.
 */
#include <gtest/gtest.h>

#include "util/CodePage1250.h"

namespace {

TEST(CodePage1250, PolishAndCzechLettersBothWays) {
    const std::string bytes = "\xA5\xB9\xC6\xE6\xCA\xEA\xA3\xB3\xD1\xF1\xD3\xF3\x8C\x9C\x8F\x9F\xAF\xBF\x8A\x80";
    const std::string text = "ĄąĆćĘęŁłŃńÓóŚśŹźŻżŠ€";
    EXPECT_EQ(util::Cp1250ToUtf8(bytes), text);
    EXPECT_EQ(util::Utf8ToCp1250(text), bytes);
    EXPECT_EQ(util::Cp1250ToUtf8("plain\r"), "plain\r");
}

TEST(CodePage1250, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += char(b);
    EXPECT_EQ(util::Utf8ToCp1250(util::Cp1250ToUtf8(all)), all);
}

TEST(CodePage1250, UnmappableAndMalformedInput) {
    // Each character the code page lacks becomes one '?'.
    EXPECT_EQ(util::Utf8ToCp1250("日本"), "??");
    EXPECT_EQ(util::Utf8ToCp1250("a\xC3"), "a\xC3");      // cut sequence: the byte itself
    EXPECT_EQ(util::Utf8ToCp1250("\x8A\xB9x"), "\x8A\xB9x");  // bytes already in the code page
}

}  // namespace
