#pragma once
// The controller's texts (vehicle block, serial numbers, lock password) are
// 8-bit text in code page 1250; the core holds UTF-8. These convert at that edge.
#include <string>
#include <string_view>

namespace util {

// Every byte maps to one character; the five bytes the code page leaves
// undefined map to the C1 controls of the same value, so nothing is lost.
std::string Cp1250ToUtf8(std::string_view bytes);

// Characters the code page cannot hold become '?'; a byte that starts no
// well-formed UTF-8 sequence is taken as a code page 1250 byte of its own.
std::string Utf8ToCp1250(std::string_view text);

}  // namespace util
