/*
 * Gives the built-in text of an item in two fixed value lists, the gas injector types and the
 * gas-level sensor types, each in two variants. Variant 0 reads the full arrays and variant 1 the
 * short ones. All four arrays are sized to their full list, so one bound check covers both
 * variants. The short arrays' unfilled tail slots hold null pointers, which come back as empty
 * text and so end the list for that variant.
 */
#include "shell/BuiltInValueLists.h"

#include <array>

#include "model/SettingNumbers.h"

namespace {

using model::setting::kGasLevelSensor;
using model::setting::kInjectorType;

// Gas injector types, variant 0 (full list) and 1 (the older controllers'
// list). Positions follow the controller's type numbers.
constexpr std::array<const char*, 27> kInjectorsFull = {
    "Type 0 - 3.0 Ohm, standard",  "Type 1 - 1.0 Ohm, fast",      "Type 2 - 1.2 Ohm, fast",
    "Type 3 - 1.9 Ohm, fast",      "Type 4 - 2.0 Ohm",            "Type 5 - 2.0 Ohm, high flow",
    "Type 6 - 2.1 Ohm",            "Type 7 - 2.2 Ohm",            "Type 8 - 2.5 Ohm",
    "Type 9 - 2.8 Ohm",            "Type 10 - 3.0 Ohm, high flow", "Type 11 - 3.2 Ohm",
    "Type 12 - 1.0 Ohm, rail",     "Type 13 - 1.5 Ohm, rail",     "Type 14 - 2.0 Ohm, rail",
    "Type 15 - 1.25 Ohm, peak-hold", "Type 16 - 1.9 Ohm, peak-hold", "Type 17 - 2.0 Ohm, peak-hold",
    "Type 18 - 3.0 Ohm, peak-hold", "Type 19 - 1.1 Ohm, CNG",     "Type 20 - 2.0 Ohm, CNG",
    "Type 21 - 3.0 Ohm, CNG",      "Type 22 - 1.0 Ohm, large bore", "Type 23 - 2.0 Ohm, large bore",
    "Type 24 - 1.3 Ohm, single coil", "Type 25 - 2.3 Ohm, single coil", "Type 26 - user defined",
};
constexpr std::array<const char*, 27> kInjectorsShort = {
    "Type 0 - 3.0 Ohm, standard", "Type 1 - 1.0 Ohm, fast", "Type 2 - 1.2 Ohm, fast", "Type 3 - 1.9 Ohm, fast",
    "Type 4 - 2.0 Ohm",           "Type 5 - 2.0 Ohm, high flow", "Type 6 - 2.1 Ohm", "Type 7 - 2.2 Ohm",
    "Type 8 - 2.5 Ohm",           "Type 9 - 2.8 Ohm",
};

// Gas-level sensor types with their range and direction, variant 0 and 1;
// the rows match the threshold presets of the model.
constexpr std::array<const char*, 10> kSensorsFull = {
    "Resistive 0-90 Ohm, falling",  "Resistive 0-90 Ohm, rising",   "Resistive 0-70 Ohm, falling",
    "Resistive 0-70 Ohm, rising",   "Voltage 0-5 V, falling",       "Voltage 0-5 V, rising",
    "Hall 0-2.5 V, rising",         "Hall 0-2.5 V, falling",        "Resistive 30-240 Ohm, falling",
    "Resistive 30-240 Ohm, rising",
};
constexpr std::array<const char*, 10> kSensorsShort = {
    "Voltage 0-1.5 V, rising",  "Voltage 0-2.5 V, rising", "Resistive 0-70 Ohm, falling", "Resistive 0-90 Ohm, rising",
    "Voltage 0-2 V, rising",    "Hall 0-2.5 V, rising",    "Resistive 30-240 Ohm, falling", "Voltage 0-3 V, rising",
};

}  // namespace

std::optional<std::string> BuiltInValueText(int settingId, int variant, int index) {
    // Only variants 0 and 1 exist, and a negative index never has text; both cases give no value
    // rather than an empty one.
    if (variant < 0 || variant >= 2 || index < 0) return std::nullopt;
    const char* text = nullptr;
    if (settingId == kInjectorType) {
        // The full size bounds both variants because the short array has the same size. For
        // example, index 27 gives no value, while variant 1 with index 12 passes this check and
        // lands on a null slot.
        if (index >= int(kInjectorsFull.size())) return std::nullopt;
        text = (variant == 0 ? kInjectorsFull : kInjectorsShort)[index];
    } else if (settingId == kGasLevelSensor) {
        if (index >= int(kSensorsFull.size())) return std::nullopt;
        // The sensor lists follow the same rule: variant 1 has 8 entries, so indexes 8 and 9 give
        // empty text, and 10 and above give no value.
        text = (variant == 0 ? kSensorsFull : kSensorsShort)[index];
    } else {
        // Any other setting has no built-in list, so the caller must look elsewhere.
        return std::nullopt;
    }
    // A null slot becomes "" here, which is the empty entry that marks the end of the list.
    return std::string(text ? text : "");
}
