/*
 * Cuts text into separator-delimited tokens. TokenLength does all the work on a 0-based position.
 * The 1-based forms shift pos down before the call and up after it, and TokenAt copies the
 * measured token out of the text.
 */
#include "util/MyString.h"

#include <algorithm>
#include <climits>

namespace MyString {

namespace {

// Positions are ints; a text beyond INT_MAX bytes is read as its first INT_MAX.
int Size(std::string_view s) { return static_cast<int>(std::min<std::size_t>(s.size(), INT_MAX)); }

// The token at the 0-based pos; pos moves past its separator.
int TokenLength(std::string_view s, int& pos, char separator) {
    const int size = Size(s);
    // A pos outside the text returns 0 without moving pos.
    if (pos < 0 || pos >= size) return 0;
    const std::size_t found = s.substr(0, size).find(separator, pos);
    const int end = found == std::string_view::npos ? size : static_cast<int>(found);
    const int length = end - pos;
    // For "ab,,c", pos 0 gives 2 and pos 3, pos 3 gives 0 and pos 4, and pos 4 gives 1 and pos 5;
    // after that every call returns 0.
    pos = end == size ? size : end + 1;
    return length;
}

std::string TokenAt(std::string_view s, int& pos, char separator) {
    const int start = pos;
    const int length = TokenLength(s, pos, separator);
    return length == 0 ? std::string() : std::string(s.substr(start, length));
}

}  // namespace

int StringLengthToken0(std::string_view s, int& pos, char separator) { return TokenLength(s, pos, separator); }

int StringLengthToken1(std::string_view s, int& pos, char separator) {
    if (pos < 1) return 0;
    int zeroBased = pos - 1;
    const int length = TokenLength(s, zeroBased, separator);
    // When TokenLength rejected the position, zeroBased is unchanged, and so pos is unchanged too.
    pos = zeroBased + 1;
    return length;
}

int StringLengthToken(std::string_view s, char separator) {
    int pos = 0;
    return TokenLength(s, pos, separator);
}

std::string StringToken0(std::string_view s, int& pos, char separator) { return TokenAt(s, pos, separator); }

bool StringToken0(std::string_view s, std::string& token, int& pos, char separator) {
    // Checked here because an empty token inside the text also comes back empty; only an
    // out-of-range pos returns false.
    if (pos < 0 || pos >= Size(s)) return false;
    token = TokenAt(s, pos, separator);
    return true;
}

std::string StringToken1(std::string_view s, int& pos, char separator) {
    if (pos < 1) return {};
    int zeroBased = pos - 1;
    std::string token = TokenAt(s, zeroBased, separator);
    pos = zeroBased + 1;
    return token;
}

bool StringToken1(std::string_view s, std::string& token, int& pos, char separator) {
    // Valid 1-based positions run from 1 to the length; the inner call repeats the lower check.
    if (pos < 1 || pos > Size(s)) return false;
    token = StringToken1(s, pos, separator);
    return true;
}

std::string StringToken(std::string_view s, char separator) {
    return std::string(s.substr(0, StringLengthToken(s, separator)));
}

bool StringToken(std::string_view s, std::string& token, char separator) {
    if (s.empty()) return false;
    token = StringToken(s, separator);
    return true;
}

}  // namespace MyString
