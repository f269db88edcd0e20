#include "util/Extended.h"

#include <cmath>

namespace util {

std::int64_t TruncExtended(long double x) {
    if (std::isnan(x)) return 0;
    // -2^63 is exact in extended precision; 2^63 is the first value above the range.
    constexpr long double kTop = 9223372036854775808.0L;
    if (x >= kTop) return std::numeric_limits<std::int64_t>::max();
    if (x <= -kTop) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(x);
}

std::int64_t TruncMul(long double a, long double b) { return TruncExtended(a * b); }

std::int64_t TruncDiv(long double a, long double b) { return TruncExtended(a / b); }

}  // namespace util
