#include "util/DecimalDigits.h"

#include <charconv>
#include <cstdlib>

namespace util {

DecimalDigits DecimalDigits::Of(long double value) {
    // to_chars is exact and independent of the C locale: "d.ddd...e+XX".
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                   kMaxDigits - 1).ptr;
    const std::string text(buffer, end);

    DecimalDigits d;
    std::size_t i = 0;
    if (text[i] == '-') {
        d.negative = true;
        ++i;
    }
    const std::size_t e = text.find('e');
    for (; i < e; ++i)
        if (text[i] != '.') d.digits += text[i];
    d.exponent = std::atoi(text.c_str() + e + 1) + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.exponent = 0;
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
