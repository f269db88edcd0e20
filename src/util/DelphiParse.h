#pragma once
// Text to number as the original's runtime reads it.
#include "util/FormatSettings.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace util {

// Thrown by StrToInt for text that is not an integer.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Leading and trailing spaces, an optional sign, digits with at most one decimal
// separator (the settings' one only; no thousands separators) and an optional
// exponent "E" or "e" with optional sign and digits. False, with value untouched,
// for anything else, for text without a digit and for values out of range.
bool TryStrToFloat(std::string_view text, long double& value, const TFormatSettings& settings);
long double StrToFloatDef(std::string_view text, long double def, const TFormatSettings& settings);
long double StrToFloatDef(std::string_view text, long double def);

// 32-bit integers: leading spaces, an optional sign, then decimal digits, or hex
// digits after "$", "x", "X", "0x" or "0X". Decimal text must fit the signed range;
// hex text may use all 32 bits ("$FFFFFFFF" is -1). Nothing may follow the digits.
bool TryStrToInt(std::string_view text, int& value);
int StrToIntDef(std::string_view text, int def);
// Throws EConvertError("'<text>' is not a valid integer value").
int StrToInt(std::string_view text);

}  // namespace util
