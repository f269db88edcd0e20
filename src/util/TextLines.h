#pragma once
// Text files as the class library's string list reads them from a stream: the
// byte-order mark chooses the encoding (UTF-16 little or big endian, UTF-8),
// a file without one is read as UTF-8, and a line ends at CR, LF or CR LF.
// Lines come out as UTF-8.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace util {

std::vector<std::string> DecodeTextLines(std::span<const std::uint8_t> bytes);

// UTF-8 text as UTF-16LE with its byte-order mark, lines ended with CR LF
// (the form the language files are carried in).
std::vector<std::uint8_t> EncodeUtf16LeLines(std::string_view utf8Text);

// How many UTF-16 code units the UTF-8 text takes (the length the files'
// rules count in).
std::size_t Utf16Length(std::string_view utf8Text);

}  // namespace util
