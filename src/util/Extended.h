#pragma once
// The original computes in 80-bit extended precision, and some results depend on
// it: a double operand such as 0.6 (really 0.59999999999999997...) times 25 is
// 14.9999999999999994 in extended precision, so truncation gives 14, where double
// arithmetic rounds the product to 15.0 first. Results that depend on that
// arithmetic go through these helpers. On x86-64 long double is the same
// 80-bit format (checked below), so the operations here match it bit for bit.
#include <cstdint>
#include <limits>

namespace util {

static_assert(std::numeric_limits<long double>::digits == 64, "long double must be the 80-bit extended format");

// Truncation toward zero to 64 bits. Out-of-range values clamp to the nearest
// end and NaN gives 0, where a bare conversion would be undefined.
std::int64_t TruncExtended(long double x);

// a x b and a / b formed in extended precision and truncated toward zero.
// Division by zero gives an infinity (or NaN for 0 / 0), so it clamps as above.
std::int64_t TruncMul(long double a, long double b);
std::int64_t TruncDiv(long double a, long double b);

}  // namespace util
