#pragma once
// OBD trouble codes between their two bytes and the five-character text of
// SAE J2012 ("P0301"), and the fuel-system status text of PID 03.
//
// A code is two bytes, b0 first as the OBD replies carry them; handled as one
// 16-bit number, b0 is its low byte. The text is the letter (b0 bits 7-6), then
// four hexadecimal digits: b0 bits 5-4, b0 bits 3-0, b1 bits 7-4, b1 bits 3-0.
// Text in the core is UTF-8, so one text form serves both the 8-bit and the
// wide callers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace obdiag {

// The length of a code's text.
inline constexpr std::size_t kTroubleCodeTextLength = 5;
// The code letters by b0 bits 7-6.
inline constexpr char TroubleCodeD0s[4] = {'P', 'C', 'B', 'U'};

// The five-character text of a code (b0 = low byte), digits in upper case.
std::string TroubleCodeToText(std::uint16_t code);

// Parses a text (blanks around it allowed, letter in either case) into
// code[0] and code[1]. False for a text that is not five characters, starts
// with another letter or holds a non-hexadecimal digit; the bytes written
// before the fault stay as they are. The first digit counts modulo 4.
bool TextToTroubleCode(std::string_view text, std::uint8_t* code);
// The 16-bit form (b0 low): 0 when the text does not parse.
std::uint16_t TextToTroubleCodeWord(std::string_view text, bool* valid = nullptr);

bool IsTroubleCodeText(std::string_view text);

// The status of both banks of PID 03: "-" when both are 0, else the name of
// the first status bit of bank 1, followed directly by that of bank 2.
std::string FuelSystemStatusText(std::uint8_t bank1, std::uint8_t bank2);

}  // namespace obdiag
