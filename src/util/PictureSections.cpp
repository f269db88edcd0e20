/*
 * Finds quoted text and ';'-separated sections in a number picture; SplitSections jumps over
 * quotes with QuoteEnd, so a ';' inside quotes stays in its section.
 */
#include "util/PictureSections.h"

namespace util {

std::size_t QuoteEnd(std::string_view text, std::size_t open) {
    const std::size_t close = text.find(text[open], open + 1);
    return close == std::string_view::npos ? text.size() : close;
}

std::vector<std::string_view> SplitSections(std::string_view picture, std::size_t count) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    // "a;b;c" with count 2 gives "a" and "b;c".
    for (std::size_t i = 0; i < picture.size() && sections.size() + 1 < count; ++i) {
        if (picture[i] == '\'' || picture[i] == '"') {
            i = QuoteEnd(picture, i);
        } else if (picture[i] == ';') {
            sections.push_back(picture.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(picture.substr(start));
    return sections;
}

}  // namespace util
