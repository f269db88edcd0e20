/*
 * Splits a trimmed language-file line into a section header, a key and text pair, or nothing. For
 * the key, dropLastCharacter removes the last character before the "="; it steps back over UTF-8
 * continuation bytes so that a multibyte character goes whole.
 */
#include "util/LanguageFile.h"

#include "util/TextLines.h"
#include "util/Utf8.h"

namespace util {

namespace {

// Longest text line that still counts as nothing: "12 =" stores no key.
constexpr std::size_t kLongestIgnoredLine = 4;

// The text without its last character: the last well-formed UTF-8 sequence,
// else the last byte.
std::string_view dropLastCharacter(std::string_view text) {
    if (text.empty()) return text;
    std::size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    std::size_t end = start;
    NextUtf8(text, end);
    // The character is cut whole only when reading it from start ends exactly at the end of the
    // text; a broken tail loses one byte. For example, "Key é" ends in C3 A9 and becomes "Key ".
    return text.substr(0, end == text.size() ? start : text.size() - 1);
}

}  // namespace

std::string_view TrimControlAndBlank(std::string_view line) {
    // Bytes from 128 up count as non-blank, so UTF-8 characters at the ends are kept.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    return line;
}

LanguageLine ParseLanguageLine(std::string_view raw) {
    LanguageLine out;
    const std::string_view line = TrimControlAndBlank(raw);
    if (line.empty()) return out;
    // Sections are tested before the length rule, so a short "[a]" still opens a section.
    if (line.front() == '[') {
        out.kind = LanguageLine::Kind::Section;
        const auto close = line.find(']');
        if (close != std::string_view::npos) out.section = std::string(line.substr(1, close - 1));
        return out;
    }
    const auto eq = line.find('=');
    // "12 =" is four characters long and is skipped; "12 =x" gives key "12" and text "x".
    if (eq == std::string_view::npos || Utf16Length(line) <= kLongestIgnoredLine) return out;
    out.kind = LanguageLine::Kind::Text;
    out.key = std::string(TrimControlAndBlank(dropLastCharacter(line.substr(0, eq))));
    out.text = std::string(TrimControlAndBlank(line.substr(eq + 1)));
    return out;
}

}  // namespace util
