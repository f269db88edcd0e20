#include "util/DecimalDigits.h"

#include <charconv>
#include <cstddef>

namespace util {

DecimalDigits DecimalDigits::Of(long double value) {
    // to_chars is exact and independent of the C locale: "d.ddd...e+XX". For a long double it goes
    // through printf, several times the cost of the shortest-path code it has for a double; a value a
    // double holds exactly (every reading and setting the program shows) has the same exact expansion
    // either way, so it takes the double's.
    char buffer[64];
    const double narrow = static_cast<double>(value);
    const char* const end =
        static_cast<long double>(narrow) == value
            ? std::to_chars(buffer, buffer + sizeof buffer, narrow, std::chars_format::scientific, kMaxDigits - 1).ptr
            : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, kMaxDigits - 1).ptr;

    DecimalDigits d;
    const char* i = buffer;
    if (*i == '-') {
        d.negative = true;
        ++i;
    }
    // The digits gathered and their trailing zeros dropped before they are stored, so that a short
    // expansion stays within the string's own buffer.
    char digits[kMaxDigits];
    std::size_t n = 0;
    for (; i < end && *i != 'e'; ++i)
        if (*i != '.' && n < sizeof digits) digits[n++] = *i;
    while (n > 0 && digits[n - 1] == '0') --n;
    d.digits.assign(digits, n);
    int exponent = 0;
    if (i < end) std::from_chars(i + 1 + (i[1] == '+'), end, exponent);
    d.exponent = n == 0 ? 0 : exponent + 1;
    return d;
}

void DecimalDigits::RoundToSignificant(int count) {
    if (count >= static_cast<int>(digits.size())) return;
    if (count < 0) {
        digits.clear();
        exponent = 0;
        return;
    }
    const bool up = digits[count] >= '5';
    digits.resize(count);
    if (up) {
        int i = count - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {  // all nines (or nothing kept): the carry makes a new leading 1
            digits.insert(digits.begin(), '1');
            ++exponent;
        }
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) exponent = 0;
}

}  // namespace util
