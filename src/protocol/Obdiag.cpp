/*
 * Converts two-byte OBD trouble codes to and from their text, and names the fuel-system status
 * bits. TroubleCodeToText and TextToTroubleCode are inverses, with b0 as the low byte. The word
 * form and the text check wrap the byte parser with a zeroed two-byte buffer.
 */
#include "protocol/Obdiag.h"

#include "util/MyMath.h"

namespace obdiag {

namespace {

constexpr unsigned char kNoDigit = 0xFF;

// Any byte up to the space character counts as a blank, so control characters are trimmed too.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// The status bits of PID 03 in the order they are looked at, with their names
// (SAE J1979: closed loop with a fault, open loop for a system fault, open loop
// for driving conditions, closed loop, open loop).
struct StatusName {
    std::uint8_t bit;
    const char* name;
};
constexpr StatusName kStatusNames[] = {{0x10, "CLE"}, {0x08, "OLF"}, {0x04, "OLL"}, {0x02, "CL"}, {0x01, "OL"}};

// The first bit found in table order wins, so 0x03 gives "CL". A bank with none of the listed bits
// gives "".
const char* StatusText(std::uint8_t bank) {
    for (const StatusName& s : kStatusNames)
        if (bank & s.bit) return s.name;
    return "";
}

}  // namespace

// Example: code 0x0103 has b0 0x03 and b1 0x01, which gives "P0301".
std::string TroubleCodeToText(std::uint16_t code) {
    const std::uint8_t b0 = static_cast<std::uint8_t>(code), b1 = static_cast<std::uint8_t>(code >> 8);
    std::string text(kTroubleCodeTextLength, ' ');
    text[0] = TroubleCodeD0s[b0 >> 6];
    text[1] = MyMath::IntToHexCharDef((b0 >> 4) & 3, '0', true);
    text[2] = MyMath::IntToHexCharDef(b0 & 15, '0', true);
    text[3] = MyMath::IntToHexCharDef(b1 >> 4, '0', true);
    text[4] = MyMath::IntToHexCharDef(b1 & 15, '0', true);
    return text;
}

bool TextToTroubleCode(std::string_view text, std::uint8_t* code) {
    const std::string_view t = TrimBlanks(text);
    // The length is checked after trimming, so " P0301 " parses.
    if (t.size() != kTroubleCodeTextLength || !code) return false;
    char letter = t[0];
    // Only the ASCII letters a-z are folded to upper case.
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    int index = 0;
    while (index < 4 && TroubleCodeD0s[index] != letter) ++index;
    if (index == 4) return false;
    // After a full parse every bit of both bytes has been written, so the result does not depend
    // on their old values.
    code[0] = static_cast<std::uint8_t>((code[0] & 0x3F) | (index << 6));
    for (int i = 1; i <= 4; ++i) {
        const unsigned char digit = MyMath::HexCharToIntDef(t[static_cast<std::size_t>(i)], kNoDigit);
        if (digit == kNoDigit) return false;
        switch (i) {
        // Only the low two bits of the first digit are kept, so '5' is read as 1.
        case 1: code[0] = static_cast<std::uint8_t>((code[0] & 0xCF) | ((digit & 3) << 4)); break;
        case 2: code[0] = static_cast<std::uint8_t>((code[0] & 0xF0) | digit); break;
        case 3: code[1] = static_cast<std::uint8_t>((code[1] & 0x0F) | (digit << 4)); break;
        default: code[1] = static_cast<std::uint8_t>((code[1] & 0xF0) | digit); break;
        }
    }
    return true;
}

std::uint16_t TextToTroubleCodeWord(std::string_view text, bool* valid) {
    std::uint8_t code[2] = {0, 0};
    const bool ok = TextToTroubleCode(text, code);
    if (valid) *valid = ok;
    // 0 is also the value of "P0000", so valid is the only way to tell a failed parse.
    return ok ? static_cast<std::uint16_t>(code[0] | (code[1] << 8)) : 0;
}

bool IsTroubleCodeText(std::string_view text) {
    std::uint8_t scratch[2] = {0, 0};
    return TextToTroubleCode(text, scratch);
}

std::string FuelSystemStatusText(std::uint8_t bank1, std::uint8_t bank2) {
    if (bank1 == 0 && bank2 == 0) return "-";
    std::string text = StatusText(bank1);
    // When bank1 is 0 but bank2 is not, the text is only bank2's name, because bank1 gives "".
    if (bank2 != 0) text += StatusText(bank2);
    return text;
}

}  // namespace obdiag
