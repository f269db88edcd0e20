#pragma once
// Text helpers: tokens cut at a separator, a comparison that can read runs of
// digits as numbers, bytes to and from hexadecimal text, a cleaner for typed
// numbers and a picture printer for floating-point values.
//
// Text is UTF-8 (std::string); positions are byte indices and separators are
// single ASCII characters. The `A` functions take 8-bit text byte by byte.
#include "util/FormatSettings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace MyString {

// Tokens: the run of characters from pos up to the next separator. Two separators
// in a row give an empty token; a separator at the very end adds no empty token.
// pos moves to the index after the separator (or the end of the text).

// 0-based pos; 0 with pos unchanged when s is empty or pos is outside it.
int StringLengthToken0(std::string_view s, int& pos, char separator);
// 1-based pos, valid from 1 to the length.
int StringLengthToken1(std::string_view s, int& pos, char separator);
// Length of the first token.
int StringLengthToken(std::string_view s, char separator);

std::string StringToken0(std::string_view s, int& pos, char separator);
// False when pos is outside s; otherwise the token, with pos advanced.
bool StringToken0(std::string_view s, std::string& token, int& pos, char separator);
std::string StringToken1(std::string_view s, int& pos, char separator);
bool StringToken1(std::string_view s, std::string& token, int& pos, char separator);
std::string StringToken(std::string_view s, char separator);
// False only for an empty s.
bool StringToken(std::string_view s, std::string& token, char separator);

// StringCompare results and options.
enum : int { CompareLess = 1, CompareEqual = 2, CompareGreater = 3 };
enum : unsigned long {
    CompareIgnoreCase = 0x01,
    CompareIgnoreCaseAlt = 0x10,
    CompareNumbers = 0x08,  // runs of digits compare as numbers: "COM2" before "COM10"
};
// 1 when a sorts first, 2 when equal, 3 when a sorts after b. Without
// ignore-case, letters differing only in case put the larger code first ("a"
// before "A"). Case folding covers ASCII letters; other characters compare by
// code point (which UTF-8 byte order preserves).
int StringCompare(std::string_view a, std::string_view b, unsigned long options);

// Two hexadecimal digits per byte, high nibble first; reverse takes the bytes
// from the last to the first.
std::string Bin2HexA(const void* data, unsigned length, bool reverse, bool upper);
// The same with the separator between bytes: 3 x length - 1 characters.
std::string ByteString2HexA(const void* data, unsigned length, char separator, bool reverse, bool upper);

// Groups of hexadecimal digits separated by blanks (codes 32 and below); each group
// is one number written most significant digit first and stored least significant
// byte first in ceil(digits / 2) bytes. Returns -1 on success, otherwise the index
// of the first character that is neither a digit nor a blank; out then keeps its
// full size of (length + 1) / 2 bytes with the groups completed before it.
int Hex2Bin(std::string_view hex, std::vector<std::uint8_t>& out);

// A copy in which every character that cannot belong to a number is a space: kept
// are digits, the decimal and thousands separators, "+", "-", and "E"/"e" once a
// digit or decimal separator has come before. The A form works on bytes, the W
// form on UTF-8 characters (one space for each character blanked).
std::string TextRetreiveFloatA(std::string_view text, const util::TFormatSettings& settings);
std::string TextRetreiveFloatA(std::string_view text);
std::string TextRetreiveFloatW(std::string_view text, const util::TFormatSettings& settings);
std::string TextRetreiveFloatW(std::string_view text);

// Prints value by a picture of up to three sections (positive; negative; zero).
// Digit positions "0" (always a digit), "#" (from the first significant digit) and
// "_" (as "#", but a space where "#" shows nothing); "." decimal separator; ","
// grouping by three; "+" before the digits shows the sign of positive values; a
// "+" or "-" after a digit position, "." or "E" starts the exponent ("+": sign
// always, "-": only when negative); quoted text is printed as it stands.
std::string SprintFloat(std::string_view picture, long double value, const util::TFormatSettings& settings);
std::string SprintFloat(std::string_view picture, long double value);

}  // namespace MyString
