#pragma once
// Display conversions of the US unit system: values of unit 26 are shown in
// degrees Fahrenheit and values of unit 27 in psi; the model keeps metric values.
#include <cstdint>

#include "model/Definitions.h"

inline double CelsiusToFahrenheit(double x) { return x * 1.8 + 32; }
inline double BarToPsi(double x) { return x * 14.50376807894691; }

// A metric value as shown for its unit id.
inline double DisplayValue(double metric, std::int32_t unit) {
    if (unit == kUnitFahrenheit) return CelsiusToFahrenheit(metric);
    if (unit == kUnitPsi) return BarToPsi(metric);
    return metric;
}

// The shown value of a setting: (raw + offset) x scale, converted for its unit.
inline double DisplayValue(const TNastawa& setting) {
    return DisplayValue((setting.value + setting.offset) * setting.scale, setting.unit);
}
