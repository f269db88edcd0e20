// Trouble codes between bytes and text, and the fuel-system status text.
#include <gtest/gtest.h>

#include "protocol/Obdiag.h"

namespace {

using namespace obdiag;

// One code as its two stored bytes and its text. The word form puts b0 in the low byte and b1 in
// the high byte.
struct CodeCase {
    std::uint8_t b0, b1;
    const char* text;
};

// Every letter range, digits at both ends of each nibble.
constexpr CodeCase kCodes[] = {
    {0x03, 0x01, "P0301"}, {0x1A, 0xBC, "P1ABC"}, {0x20, 0x00, "P2000"}, {0x3F, 0xFF, "P3FFF"},
    {0x41, 0x23, "C0123"}, {0x7E, 0x0D, "C3E0D"}, {0x80, 0x01, "B0001"}, {0xB2, 0x5F, "B325F"},
    {0xC0, 0x00, "U0000"}, {0xC1, 0x00, "U0100"}, {0xFF, 0xFF, "U3FFF"},
};

// The top two bits of b0 choose P, C, B or U, the next two bits give the first digit 0 to 3, and
// the low nibble gives the second digit. b1 gives the last two digits. For example, 0x7E 0x0D
// gives C, 3, E and then 0D, so C3E0D. The code array starts with other values so the writes are
// actually checked.
TEST(Obdiag, CodesConvertBothWaysForEveryLetter) {
    for (const CodeCase& c : kCodes) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TroubleCodeToText(std::uint16_t(c.b0 | c.b1 << 8)), c.text);
        std::uint8_t code[2] = {0x55, 0xAA};
        ASSERT_TRUE(TextToTroubleCode(c.text, code));
        EXPECT_EQ(code[0], c.b0);
        EXPECT_EQ(code[1], c.b1);
        EXPECT_EQ(TextToTroubleCodeWord(c.text), std::uint16_t(c.b0 | c.b1 << 8));
    }
}

// Blanks around the text are trimmed and lower case is read as upper. The first digit keeps only
// its low two bits, so 5 is stored as 1 and P5123 reads back as P1123.
TEST(Obdiag, ParsingTrimsBlanksAcceptsLowerCaseAndTakesTheFirstDigitModuloFour) {
    std::uint8_t code[2] = {};
    ASSERT_TRUE(TextToTroubleCode(" p0301 ", code));
    EXPECT_EQ(code[0], 0x03);
    EXPECT_EQ(code[1], 0x01);
    ASSERT_TRUE(TextToTroubleCode("P5123", code));  // stored as P1123
    EXPECT_EQ(TroubleCodeToText(std::uint16_t(code[0] | code[1] << 8)), "P1123");
    ASSERT_TRUE(TextToTroubleCode("c0a1f", code));
    EXPECT_EQ(TroubleCodeToText(std::uint16_t(code[0] | code[1] << 8)), "C0A1F");
}

// A text is refused before any byte is written when it has the wrong length, an unknown letter, is
// empty or all blank, or puts the letter last.
TEST(Obdiag, RefusedTextsLeaveWhatWasWrittenBeforeTheFault) {
    for (const char* bad : {"P030", "P03011", "X0301", "", "     ", "0301P"}) {
        SCOPED_TRACE(bad);
        std::uint8_t code[2] = {0x11, 0x22};
        EXPECT_FALSE(TextToTroubleCode(bad, code));
        EXPECT_FALSE(IsTroubleCodeText(bad));
        EXPECT_EQ(code[0], 0x11);
        EXPECT_EQ(code[1], 0x22);
    }
    // A bad third digit: b0 is already written, b1 untouched.
    std::uint8_t code[2] = {0xFF, 0x77};
    // P03G1 fails on G after b0 has been stored, so code[0] changes and code[1] does not. The word
    // form returns 0 and clears the valid flag.
    EXPECT_FALSE(TextToTroubleCode("P03G1", code));
    EXPECT_EQ(code[0], 0x03);
    EXPECT_EQ(code[1], 0x77);
    bool valid = true;
    EXPECT_EQ(TextToTroubleCodeWord("P03G1", &valid), 0);
    EXPECT_FALSE(valid);
}

// Each bank gives the name of its highest set bit among bits 0 to 4, with bank 1 first. For
// example, 0x12 gives CLE from bit 4 and 0x0C gives OLF from bit 3. A bank with only higher bits
// gives nothing, and "-" comes only when both banks are 0.
TEST(Obdiag, FuelSystemStatusNamesTheFirstBitOfEachBank) {
    struct Case {
        std::uint8_t bank1, bank2;
        const char* text;
    };
    const Case cases[] = {
        {2, 0, "CL"}, {2, 1, "CLOL"}, {0, 4, "OLL"}, {0x12, 0, "CLE"}, {0x20, 0, ""},
        {0, 0, "-"},  {8, 8, "OLFOLF"}, {1, 0x20, "OL"}, {0x1F, 0x0C, "CLEOLF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bank1) + "/" + std::to_string(c.bank2));
        EXPECT_EQ(FuelSystemStatusText(c.bank1, c.bank2), c.text);
    }
}

}  // namespace
