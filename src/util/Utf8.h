#pragma once
// The few UTF-8 steps the number text needs: separators may lie outside ASCII
// (a no-break space as thousands separator).
#include <cstddef>
#include <string>
#include <string_view>

namespace util {

void AppendUtf8(std::string& out, char32_t c);
std::string Utf8(char32_t c);

// The character that starts at text[i]; i moves past it. A malformed or cut
// sequence yields its first byte as a character of its own (so nothing is lost
// and the scan always advances).
char32_t NextUtf8(std::string_view text, std::size_t& i);

}  // namespace util
