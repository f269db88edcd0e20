#include "util/MyString.h"

#include <cerrno>
#include <cstdlib>

namespace MyString {

namespace {

unsigned char Lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

// A signed 64-bit number at text[i] in the automatic base (white space, sign, 0x,
// leading 0 for octal; saturating). False when none starts there.
bool NumberAt(const std::string& text, std::size_t i, long long& value, std::size_t& end) {
    const char* start = text.c_str() + i;
    char* stop = nullptr;
    const int savedErrno = errno;  // saturation sets ERANGE; callers do not care
    value = std::strtoll(start, &stop, 0);
    errno = savedErrno;
    end = i + (stop - start);
    return stop != start;
}

}  // namespace

int StringCompare(std::string_view a, std::string_view b, unsigned long options) {
    const bool ignoreCase = (options & (CompareIgnoreCase | CompareIgnoreCaseAlt)) != 0;
    const bool numbers = (options & CompareNumbers) != 0;
    // strtoll needs terminated text.
    const std::string x(a), y(b);
    std::size_t i = 0, j = 0;
    while (i < x.size() && j < y.size()) {
        if (numbers) {
            long long nx, ny;
            std::size_t endX, endY;
            const bool hasX = NumberAt(x, i, nx, endX);
            const bool hasY = NumberAt(y, j, ny, endY);
            if (hasX != hasY) return hasX ? CompareLess : CompareGreater;
            if (hasX) {
                if (nx != ny) return nx < ny ? CompareLess : CompareGreater;
                i = endX;
                j = endY;
                continue;
            }
        }
        const auto cx = static_cast<unsigned char>(x[i]);
        const auto cy = static_cast<unsigned char>(y[j]);
        if (cx != cy) {
            if (Lower(cx) != Lower(cy)) return Lower(cx) < Lower(cy) ? CompareLess : CompareGreater;
            if (!ignoreCase) return cx > cy ? CompareLess : CompareGreater;
        }
        ++i;
        ++j;
    }
    if (i < x.size()) return CompareGreater;
    if (j < y.size()) return CompareLess;
    return CompareEqual;
}

}  // namespace MyString
