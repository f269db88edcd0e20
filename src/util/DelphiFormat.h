#pragma once
// Number to text as the original's runtime writes it: FormatFloat pictures and
// FloatToStr's general format. Rounding is half away from zero on the 18-digit
// decimal expansion of the value (see DecimalDigits.h).
#include "util/FormatSettings.h"

#include <string>
#include <string_view>

namespace util {

// Picture characters:
//   0      digit, always shown        #  digit, shown from the first significant one
//   .      decimal separator (first one only; left out when no fraction digit follows)
//   ,      anywhere in a section: thousands separators between integer digit groups
//   E+ E- e+ e-  scientific; the 0s that follow give the least exponent digits,
//          "+" shows the exponent's sign always, "-" only when negative
//   '..' ".."  literal text      ;  separates the positive, negative and zero sections
// Any other character is printed as it stands. A negative value printed by the first
// section gets a "-" in front of everything; the negative section prints no sign.
// A value that rounds to zero is printed by the zero section when there is one,
// otherwise by the first section, without sign. An empty section falls back to the
// first. Values of 1e18 and more without exponent, infinities and NaN, and an empty
// picture give FloatToStr's text.
std::string FormatFloat(std::string_view picture, long double value, const TFormatSettings& settings);
std::string FormatFloat(std::string_view picture, long double value);

// 15 significant digits, trailing zeros dropped; fixed notation while the value is
// at least 0.0001 and has at most 15 integer digits, otherwise "d.dddE[-]x".
// "NAN", "INF" and "-INF" for the special values.
std::string FloatToStr(long double value, const TFormatSettings& settings);
std::string FloatToStr(long double value);

}  // namespace util
