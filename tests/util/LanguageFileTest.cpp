/*
 * Tests the reading and writing of language files' text and the parsing of their lines.
 * DecodeTextLines picks UTF-16LE, UTF-16BE or UTF-8 from a byte order mark, reads a file without
 * one as UTF-8, and returns UTF-8 lines split at CR LF, a lone CR or LF. EncodeUtf16LeLines turns
 * UTF-8 text back into UTF-16LE with its mark, and a decode of that gives the lines again.
 * Utf16Length counts UTF-16 units. ParseLanguageLine sorts each line into a section header, a
 * keyed text or a line to skip.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/LanguageFile.h"
#include "util/TextLines.h"

using util::LanguageLine;

namespace {

// Narrows each int to a byte, so a table can mix characters and byte values.
std::vector<std::uint8_t> bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (int v : values) out.push_back(std::uint8_t(v));
    return out;
}

TEST(TextLines, TheByteOrderMarkChoosesTheEncodingAndEveryLineEndCounts) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        std::vector<std::string> lines;
    };
    // A final line end adds no empty line, while two ends in a row give one: "a\n\nb\n" reads as
    // a, "", b. In the odd-length UTF-16 case the trailing odd byte gives nothing.
    const Case cases[] = {
        {"UTF-16LE, CR LF", bytes({0xFF, 0xFE, 'a', 0, '\r', 0, '\n', 0, 'b', 0}), {"a", "b"}},
        {"UTF-16BE, CR alone", bytes({0xFE, 0xFF, 0, 'a', 0, '\r', 0, 'b'}), {"a", "b"}},
        {"UTF-16LE, Polish letter", bytes({0xFF, 0xFE, 0x42, 0x01, '\n', 0}), {"\xC5\x82"}},  // ł
        {"UTF-16LE, surrogate pair", bytes({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}), {"\xF0\x9F\x98\x80"}},
        {"UTF-16LE, lone surrogate and odd byte", bytes({0xFF, 0xFE, 0x00, 0xD8, 'x', 0, 'y'}), {"\xEF\xBF\xBDx"}},
        {"UTF-8 with mark, LF and a blank line", bytes({0xEF, 0xBB, 0xBF, 'a', '\n', '\n', 'b', '\n'}), {"a", "", "b"}},
        {"no mark reads as UTF-8", bytes({'a', '\r', '\n', 'b'}), {"a", "b"}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(util::DecodeTextLines(c.file), c.lines) << c.name;
}

TEST(TextLines, UTF8TextGoesToUTF16WithItsMarkAndBack) {
    // The text mixes LF and CR LF endings, and both must split a line in the round trip.
    const std::string text = "[0]\n2 = Greek (\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC)\r\n\xF0\x9F\x98\x80\n";
    const auto encoded = util::EncodeUtf16LeLines(text);
    ASSERT_GE(encoded.size(), 2u);
    EXPECT_EQ(encoded[0], 0xFF);
    EXPECT_EQ(encoded[1], 0xFE);
    // '[' is one unit, stored low byte first after the FF FE mark.
    EXPECT_EQ(encoded[2], '[');
    EXPECT_EQ(encoded[3], 0);
    EXPECT_EQ(util::DecodeTextLines(encoded),
              (std::vector<std::string>{"[0]", "2 = Greek (\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC)",
                                        "\xF0\x9F\x98\x80"}));
    EXPECT_EQ(util::Utf16Length("a\xC5\x82\xF0\x9F\x98\x80"), 4u);  // a, ł, and a pair
}

// A section line is '[' after any leading blanks, with the name up to ']' kept as written. A text
// line needs more than four UTF-16 units and a '='. The key is trimmed at the front, and its last
// character before '=' is dropped, normally the blank. The text is trimmed at both ends, CR
// included, and only the first '=' splits the line.
TEST(LanguageLineTest, LinesReadAsTheFilesWriteThem) {
    using K = LanguageLine::Kind;
    struct Case {
        const char* line;
        K kind;
        const char* section;
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"[0] // Sekcja g\xC5\x82\xC3\xB3wna", K::Section, "0", "", ""},
        {"  [11]", K::Section, "11", "", ""},
        {"[ 7 ]", K::Section, " 7 ", "", ""},  // the name is not trimmed
        {"[abc", K::Section, "", "", ""},     // no "]": the empty section
        {"072 = Application has already been started!", K::Text, "", "072", "Application has already been started!"},
        {"\t 00910_0 =   LPG \r", K::Text, "", "00910_0", "LPG"},
        {"00101 =", K::Text, "", "00101", ""},  // an empty text is still a text
        {"12 =", K::Skip, "", "", ""},          // four characters or fewer: nothing
        {"a=bc", K::Skip, "", "", ""},
        {"072= text", K::Text, "", "07", "text"},  // no blank before "=": the key loses its last character
        {"010C = Engine speed = rpm", K::Text, "", "010C", "Engine speed = rpm"},
        {"// 10 comment line", K::Skip, "", "", ""},
        {"plain words without equals", K::Skip, "", "", ""},
        {"", K::Skip, "", "", ""},
        {"\x01\x02 \x1F", K::Skip, "", "", ""},
        {"\xC4\x85\xC4\x99=x", K::Skip, "", "", ""},                   // three UTF-16 units
        {"\xC4\x85\xC4\x99\xC5\x9B=x", K::Text, "", "\xC4\x85\xC4\x99", "x"},  // five: the key drops ś, not a byte of it
    };
    for (const auto& c : cases) {
        // Each field is checked for every case, so a line that is skipped or is a section must
        // leave the others empty.
        const LanguageLine line = util::ParseLanguageLine(c.line);
        EXPECT_EQ(line.kind, c.kind) << c.line;
        EXPECT_EQ(line.section, c.section) << c.line;
        EXPECT_EQ(line.key, c.key) << c.line;
        EXPECT_EQ(line.text, c.text) << c.line;
    }
}

}  // namespace
