#pragma once
// The parts of a number picture that FormatFloat and SprintFloat read alike:
// quoted literal text and the sections separated by ";".
#include <cstddef>
#include <string_view>
#include <vector>

namespace util {

// Index of the quote that closes the one at `open` ("'" or "\""), or the end of
// the text when none follows.
std::size_t QuoteEnd(std::string_view text, std::size_t open);

// The sections separated by ";" outside quotes, at most `count` of them; the last
// one runs to the end of the picture, further ";" included.
std::vector<std::string_view> SplitSections(std::string_view picture, std::size_t count);

}  // namespace util
