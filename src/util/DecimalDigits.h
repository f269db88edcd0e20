#pragma once
// The decimal expansion that number text is made from, as the original's runtime
// forms it: the binary value (80-bit extended) is taken to 18 significant digits,
// correctly rounded, and every later rounding works on those digits, half away
// from zero. So 0.125 is an exact tie and rounds up, while the double nearest to
// 1.005 (1.00499999999999989...) rounds down.
#include <string>

namespace util {

struct DecimalDigits {
    static constexpr int kMaxDigits = 18;

    bool negative = false;  // sign of the value; kept for a value that rounds to zero
    std::string digits;     // significant digits without trailing zeros; empty for zero
    int exponent = 0;       // value = 0.digits x 10^exponent

    bool IsZero() const { return digits.empty(); }

    // Finite values only.
    static DecimalDigits Of(long double value);

    // Keeps `count` significant digits (none when count <= 0), rounding the
    // first dropped digit half away from zero.
    void RoundToSignificant(int count);
    // Keeps `count` digits after the decimal point.
    void RoundToFraction(int count) { RoundToSignificant(exponent + count); }
};

}  // namespace util
