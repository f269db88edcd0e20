/*
 * Tests MyString. The tokenizers read a text token by token and move a position that is 0-based or
 * 1-based. StringCompare is checked with its option bits. Bytes are turned into hex text and hex
 * text back into bytes. TextRetreiveFloat keeps number characters under given separators and
 * blanks the rest.
 */
#include "util/MyString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace MyString;

// Calls StringToken0 from position 0 until it returns false, each call moving pos past the token
// it read.
std::vector<std::string> AllTokens0(const std::string& s, char separator) {
    std::vector<std::string> tokens;
    std::string token;
    int pos = 0;
    while (StringToken0(s, token, pos, separator)) tokens.push_back(token);
    return tokens;
}

// Does the same as AllTokens0 from the 1-based start 1.
std::vector<std::string> AllTokens1(const std::string& s, char separator) {
    std::vector<std::string> tokens;
    std::string token;
    int pos = 1;
    while (StringToken1(s, token, pos, separator)) tokens.push_back(token);
    return tokens;
}

TEST(MyStringTokens, WalkThroughATextFromEitherBase) {
    const struct {
        std::string text;
        std::vector<std::string> tokens;
    } cases[] = {
        {"a;b;;c", {"a", "b", "", "c"}},
        {";", {""}},
        {"", {}},
        {"abc", {"abc"}},
        {"a;", {"a"}},  // a separator at the end adds no empty token
        {";;x", {"", "", "x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AllTokens0(c.text, ';'), c.tokens);
        EXPECT_EQ(AllTokens1(c.text, ';'), c.tokens);
    }
}

TEST(MyStringTokens, LengthsAndPositions) {
    int pos = 0;
    // pos moves past the separator, to 3 after "ab;", and ends at the length 8 after the last
    // token.
    EXPECT_EQ(StringLengthToken0("ab;cde;f", pos, ';'), 2);
    EXPECT_EQ(pos, 3);
    EXPECT_EQ(StringLengthToken0("ab;cde;f", pos, ';'), 3);
    EXPECT_EQ(pos, 7);
    EXPECT_EQ(StringLengthToken0("ab;cde;f", pos, ';'), 1);
    EXPECT_EQ(pos, 8);
    EXPECT_EQ(StringLengthToken0("ab;cde;f", pos, ';'), 0);  // past the end: unchanged
    EXPECT_EQ(pos, 8);

    pos = 1;
    // In 1-based counting pos becomes 4 after "ab;" and 7, the length plus one, after "cde".
    EXPECT_EQ(StringLengthToken1("ab;cde", pos, ';'), 2);
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(StringLengthToken1("ab;cde", pos, ';'), 3);
    EXPECT_EQ(pos, 7);

    // Zero, negatives, INT_MIN (written this way because 2147483648 does not fit an int) and 7,
    // one past the end, all give 0 or an empty token. pos and token stay as they were.
    for (int bad : {0, -1, -2147483647 - 1, 7}) {
        SCOPED_TRACE(bad);
        pos = bad;
        EXPECT_EQ(StringLengthToken1("ab;cde", pos, ';'), 0);
        EXPECT_EQ(pos, bad);
        EXPECT_EQ(StringToken1("ab;cde", pos, ';'), "");
        EXPECT_EQ(pos, bad);
        std::string token = "untouched";
        EXPECT_FALSE(StringToken1("ab;cde", token, pos, ';'));
        EXPECT_EQ(token, "untouched");
    }
    pos = -1;
    EXPECT_EQ(StringLengthToken0("abc", pos, ';'), 0);
    EXPECT_EQ(StringToken0("abc", pos, ';'), "");
    std::string token;
    EXPECT_FALSE(StringToken0("abc", token, pos, ';'));
    EXPECT_EQ(pos, -1);

    // Without a position the token runs from the start to the first separator, or the whole text
    // if there is none.
    EXPECT_EQ(StringLengthToken("key=value", '='), 3);
    EXPECT_EQ(StringLengthToken("novalue", '='), 7);
    EXPECT_EQ(StringLengthToken("", '='), 0);
    EXPECT_EQ(StringToken("key=value", '='), "key");
    EXPECT_TRUE(StringToken("=value", token, '='));
    EXPECT_EQ(token, "");
    EXPECT_FALSE(StringToken("", token, '='));
}

TEST(MyStringCompare, OrderAndOptions) {
    const struct {
        const char* a;
        const char* b;
        unsigned long options;
        int expect;
    } cases[] = {
        {"COM10", "COM9", 0x08, 3},  {"COM10", "COM9", 0, 1},    {"COM2", "COM10", 0x08, 1},
        {"abc", "ABC", 0x01, 2},     {"abc", "ABC", 0x10, 2},    {"abc", "ABC", 0, 1},
        {"ABC", "abc", 0, 3},        {"ab", "abc", 0, 1},        {"abc", "ab", 0, 3},
        {"", "", 0, 2},              {"", "a", 0, 1},            {"same", "same", 0, 2},
        {"a01", "a1", 0x08, 2},      {"a01b", "a1c", 0x08, 1},   {"a1", "ab", 0x08, 1},
        {"ab", "a1", 0x08, 3},       {"x0x1F", "x30", 0x08, 3},  {"x-5", "x3", 0x08, 1},
        {"Ab", "aC", 0, 3},          {"b", "A", 0x01, 3},        {"a", "B", 0, 1},
        {"COM99999999999999999999", "COM9223372036854775807", 0x08, 2},  // saturates
        {"\xC4\x85", "\xC4\x84", 0x01, 3},  // non-ASCII letters: code point order only
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringCompare(c.a, c.b, c.options), c.expect) << c.a << " vs " << c.b << " options " << c.options;
}

TEST(MyStringHex, BytesToText) {
    const unsigned char bytes[] = {0x01, 0xAB, 0x5A};
    // The fourth argument selects upper case; the fourth row shows true for the third argument
    // writing the bytes in reverse order.
    EXPECT_EQ(ByteString2HexA(bytes, 2, ' ', false, true), "01 AB");
    EXPECT_EQ(ByteString2HexA(bytes + 2, 1, '-', false, true), "5A");
    EXPECT_EQ(ByteString2HexA(bytes, 3, ':', true, false), "5a:ab:01");
    EXPECT_EQ(ByteString2HexA(bytes, 0, ' ', false, true), "");
    const unsigned char pair[] = {0x12, 0x34};
    // With no separator the same rules apply: reversed gives "3412", and lowercase gives "01ab5a".
    EXPECT_EQ(Bin2HexA(pair, 2, true, true), "3412");
    EXPECT_EQ(Bin2HexA(bytes, 3, false, false), "01ab5a");
    EXPECT_EQ(Bin2HexA(nullptr, 0, false, true), "");
}

TEST(MyStringHex, TextToBytes) {
    const struct {
        std::string text;
        int result;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"01 02 0A", -1, {0x01, 0x02, 0x0A}},
        {"0102", -1, {0x02, 0x01}},  // one group, least significant byte first
        {"1 23 456", -1, {0x01, 0x23, 0x56, 0x04}},
        {"", -1, {}},
        {" \t\r\n", -1, {}},
        {"ff\tEe\n", -1, {0xFF, 0xEE}},
        {"123456789abcdef012", -1, {0x12, 0xF0, 0xDE, 0xBC, 0x9A, 0x78, 0x56, 0x34, 0x12}},
        // An error keeps the full size, with the groups completed before it.
        {"12 G3", 3, {0x12, 0x00, 0x00}},
        {"12G3", 2, {0x00, 0x00}},
        {"x", 0, {0x00}},
        {"AB \xC4\x85", 3, {0xAB, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // out starts non-empty, so the rows show that Hex2Bin replaces its contents rather than
        // appending.
        std::vector<std::uint8_t> out = {0x99};
        EXPECT_EQ(Hex2Bin(c.text, out), c.result);
        EXPECT_EQ(out, c.bytes);
    }
}

TEST(MyStringRetreiveFloat, BlanksWhatCannotBelongToANumber) {
    // The first field is the decimal separator and the second the thousands separator; both are
    // kept in the result.
    const util::TFormatSettings point{U'.', U','};
    const util::TFormatSettings comma{U',', U'.'};
    const util::TFormatSettings polish{U',', U'\u00A0'};
    const struct {
        std::string text;
        const util::TFormatSettings* settings;
        std::string expect;
    } cases[] = {
        {"x = 12,5 mV", &comma, "    12,5   "},
        {"E12", &point, " 12"},
        {"1e5", &point, "1e5"},
        {".e5", &point, ".e5"},  // the decimal separator also opens the exponent
        {"e.e", &point, " .e"},
        {"-3.5E+2 V", &point, "-3.5E+2  "},
        {"1;2", &point, "1 2"},
        {"12,5", &point, "12,5"},  // the thousands separator is kept too
        {"1\u00A0234,5", &polish, "1\u00A0234,5"},
        {"a\u00A0b", &point, "   "},  // one space per character blanked
        {"\xFF" "1", &point, " 1"},    // a stray byte is one character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextRetreiveFloatW(c.text, *c.settings), c.expect);
    }
    // Byte by byte, a two-byte character becomes two spaces.
    EXPECT_EQ(TextRetreiveFloatA("a\xC4\x85" "1", point), "   1");
    EXPECT_EQ(TextRetreiveFloatA("x = 12,5 mV", comma), "    12,5   ");
}

}  // namespace
