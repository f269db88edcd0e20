// The display text of a PID value by its decoder kind, with and without the
// unit: one row per kind, straight from the record (the decoding of the
// values has its own table in ObdTests.cpp).
#include <gtest/gtest.h>

#include "model/ObdValueText.h"

namespace {

// Builds a PID record from its decoder kind and its values, which are copied into pid.value in the
// order given. The defaults (unit 0, empty format and unit text, one byte) are what send a kind
// outside the listed ones to hex: 171 prints as "0xAB", and with byteCount 2 the value 255 prints
// as "0x00FF", two digits per byte.
TPidObd Record(int decoder, std::initializer_list<double> values, int unit = 0, const char* format = "",
               const char* unitText = "", int byteCount = 1) {
    TPidObd pid;
    pid.decoder = decoder;
    int i = 0;
    for (double v : values) pid.value[i++] = v;
    pid.unit = unit;
    pid.format = format;
    pid.unitText = unitText;
    pid.byteCount = byteCount;
    return pid;
}

// Kinds 9, 26 and 27 print text, so both calls give the same string. Kind 26 prints the raw number
// once past its table (34 gives "34"). Kind 27 reads "CHECK ON" only for 1, so both 0 and 2 give
// "CHECK OFF". The other kinds differ between the two calls only by their unit suffix.
TEST(ObdValueText, EveryKindWithAndWithoutItsUnit) {
    const struct {
        const char* name;
        TPidObd pid;
        const char* withUnit;
        const char* plain;
    } cases[] = {
        {"9 fuel system", Record(9, {2, 0}), "CL", "CL"},
        {"10 sensor volts and trim", Record(10, {0.72, 12.5}), "0.720V 12.5%", "0.720 12.5"},
        {"12 ratio and volts", Record(12, {1, 2.00003}), "1.0000 2.00003V", "1.0000 2.00003"},
        {"13 ratio and current", Record(13, {1, 0.5}), "1.00000 0.500mA", "1.00000 0.500"},
        {"17 percent", Record(17, {100}), "100.000%", "100.000"},
        {"18 four maxima", Record(18, {1, 2, 3, 40}), "1 2V 3mA 40.00kPa", "1 2 3 40.00"},
        {"19 air flow", Record(19, {50}), "50g/s", "50"},
        {"22 two trims", Record(22, {0, -50}), "0.0% -50.0%", "0.0 -50.0"},
        {"26 a standard", Record(26, {6}), "EOBD", "EOBD"},
        {"26 the last standard", Record(26, {33}), "Heavy Duty Euro OBD Stage VI (HD EOBD-IV)",
         "Heavy Duty Euro OBD Stage VI (HD EOBD-IV)"},
        {"26 beyond the table", Record(26, {34}), "34", "34"},
        {"27 check on", Record(27, {1}), "CHECK ON", "CHECK ON"},
        {"27 zero", Record(27, {0}), "CHECK OFF", "CHECK OFF"},
        {"27 two", Record(27, {2}), "CHECK OFF", "CHECK OFF"},
        {"other kind with a unit", Record(1, {87.5}, 2, "0.0", "km/h"), "87.5 km/h", "87.5"},
        {"other kind without a unit, one byte", Record(1, {171}), "0xAB", "0xAB"},
        {"other kind without a unit, two bytes", Record(5, {255}, 0, "", "", 2), "0x00FF", "0x00FF"},
    };
    // The row's name goes into the failure message, so a failing row can be found among the shared
    // assertions.
    for (const auto& c : cases) {
        EXPECT_EQ(model::FormatObdPidValue(c.pid, true), c.withUnit) << c.name;
        EXPECT_EQ(model::FormatObdPidValue(c.pid, false), c.plain) << c.name;
    }
}

}  // namespace
