#pragma once
// One line of a language file (*.lng). A line is trimmed of every character up
// to and including the blank at both ends; then
//  - "[name] anything" opens section "name" (up to the first "]", not
//    trimmed; no "]" gives the empty name);
//  - a line longer than four characters holding "=" is a text: the key is what
//    stands before the first "=" less its last character (the files always
//    write a blank there), trimmed; the text is all after the first "=",
//    trimmed, and may hold "=" itself;
//  - anything else (blank lines, "// comments", "12 =") is skipped.
#include <string>
#include <string_view>

namespace util {

struct LanguageLine {
    enum class Kind { Skip, Section, Text };
    Kind kind = Kind::Skip;
    std::string section;  // Section
    std::string key;      // Text
    std::string text;     // Text
};

LanguageLine ParseLanguageLine(std::string_view line);

// The line trimmed of characters 0 to 32 at both ends.
std::string_view TrimControlAndBlank(std::string_view line);

}  // namespace util
