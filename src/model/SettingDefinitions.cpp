// The settings the model knows before any controller has answered, the units
// of measure, and the metric / US unit switch.
#include <algorithm>

#include "model/Sterownik.h"

namespace {

// One row defines an inclusive run of ids, firstId to lastId, and RegisterSettings registers every
// id in the run with the same values; for example, the row {96, 103, ...} defines eight settings.
struct SettingRow {
    int firstId, lastId;  // a run of ids with identical definitions
    // For ids below 256, DefineSetting writes default, flags, minimum and maximum into the
    // settings table as single bytes, truncated by the cast to std::uint8_t.
    int defaultValue, flags, minimum, maximum, unit;
    double scale;
    int offset;
    const char* format;
    // DefineSetting keeps only the low three bits of kind and packs them into bits 4 to 6 of the
    // setting's flags.
    int kind;
};

// id run, default, flags, min, max, unit, scale, offset, format, kind
constexpr SettingRow kSettings[] = {
    {0, 0, 0, 1, 0, 3, 0, 1, 0, "", 0},
    {1, 1, 8, 1, 1, 8, 0, 1, 0, "0", 0},
    {2, 2, 1, 1, 1, 128, 0, 1, 0, "0", 0},
    {3, 3, 60, 1, 5, 200, 5, 0.06, 0, "0.00", 0},
    {4, 4, 0, 1, 0, 3, 0, 1, 0, "", 0},
    {5, 6, 0, 1, 0, 1, 0, 1, 0, "", 0},
    {7, 7, 100, 1, 0, 100, 2, 0.01, 0, "0.00", 0},
    {8, 8, 0, 1, 0, 1, 0, 1, 0, "", 0},
    {9, 9, 4, 1, 4, 9, 0, 1, 0, "", 1},
    {11, 11, 0, 1, 0, 31, 7, 0.1, 0, "0.0", 0},
    {12, 12, 4, 1, 1, 5, 0, 1, 0, "", 0},
    {13, 13, 5, 1, 1, 5, 0, 1, 0, "", 0},
    {15, 15, 0, 1, 0, 7, 0, 1, 0, "", 1},
    {16, 16, 140, 1, 0, 255, 5, 0.02, 0, "0.00", 0},
    {17, 17, 120, 1, 0, 255, 5, 0.02, 0, "0.00", 0},
    {18, 18, 100, 1, 0, 255, 5, 0.02, 0, "0.00", 0},
    {19, 19, 70, 1, 0, 25, 5, 0.02, 0, "0.00", 0},
    {20, 20, 1, 1, 0, 8, 0, 1, 0, "", 0},
    {21, 21, 110, 1, 0, 255, 0, 0.01, 0, "0.00", 0},
    {22, 22, 33, 1, 0, 255, 0, -0.01, 0, "0.00", 0},
    {23, 23, 0, 1, 0, 50, 6, 0.1, 0, "0.00", 0},
    {24, 24, 0, 5, 0, 255, 6, 0.004, 0, "0.00", 0},
    {29, 29, 0, 1, 0, 25, 6, 0.1, 0, "0.0", 0},
    {30, 30, 0, 1, 0, 2, 0, 1, 0, "", 0},
    {32, 32, 163, 1, 138, 218, 4, 1, -128, "", 0},
    {33, 33, 118, 1, 108, 218, 4, 1, -128, "", 0},
    {34, 34, 3, 1, 1, 255, 8, 1, 0, "", 0},
    {35, 35, 138, 1, 108, 218, 4, 1, -128, "", 0},
    {36, 36, 60, 1, 0, 255, 1, 10, 0, "", 0},
    {37, 37, 0, 1, 0, 1, 0, 1, 0, "", 0},
    {38, 38, 10, 1, 5, 50, 11, 1, 0, "", 0},
    {39, 39, 0, 1, 0, 1, 0, 1, 0, "", 0},
    {40, 40, 128, 1, 108, 148, 4, 1, -128, "", 0},
    {41, 41, 70, 1, 0, 100, 2, 0.01, 0, "0.00", 0},
    {42, 42, 20, 1, 0, 255, 8, 0.01, 0, "0.00", 0},
    {44, 44, 0, 1, 0, 255, 1, 10, 0, "", 0},
    {45, 45, 120, 1, 0, 200, 1, 50, 0, "", 0},
    {46, 46, 100, 1, 50, 100, 3, 1, 0, "", 0},
    {47, 47, 5, 1, 4, 50, 8, 0.1, 0, "0.0", 0},
    {48, 48, 178, 1, 0, 255, 4, 1, -128, "", 0},
    {49, 49, 120, 1, 0, 255, 2, 0.01, 0, "0.00", 0},
    {50, 50, 178, 1, 0, 255, 4, 1, -128, "", 0},
    {51, 51, 0, 5, 0, 255, 2, 0.01, 0, "0.00", 0},
    {52, 52, 0, 5, 0, 255, 6, 0.0005, 0, "0.00", 0},
    {53, 53, 0, 5, 0, 255, 6, 0.128, 0, "0.00", 0},
    {54, 54, 100, 5, 0, 255, 6, 0.01, 0, "0.00", 0},
    {55, 55, 0, 5, 0, 255, 6, 0.01, 0, "0.00", 0},
    {56, 56, 128, 5, 0, 255, 6, 0.01, 0, "0.00", 0},
    {57, 57, 0, 1, 0, 3, 0, 1, 0, "", 0},
    {58, 58, 130, 1, 60, 255, 6, 0.1, 0, "0.0", 0},
    {59, 59, 168, 1, 148, 228, 4, 1, -128, "", 0},
    {60, 60, 128, 1, 0, 255, 0, 0.01, -128, "0.00", 0},
    {61, 61, 0, 1, 0, 255, 0, 1, 0, "", 0},
    {63, 63, 1, 1, 0, 1, 0, 1, 0, "", 0},
    {65, 65, 100, 1, 0, 255, 0, 1, 0, "", 0},
    {94, 94, 200, 1, 0, 255, 0, 1, 0, "", 0},
    {95, 95, 100, 1, 0, 255, 0, 1, 0, "", 0},
    {96, 103, 128, 1, 102, 154, 3, 1, -128, "", 0},
    {104, 111, 128, 1, 108, 148, 6, 0.025, -128, "0.000", 0},
    {112, 112, 2, 1, 0, 3, 0, 1, 0, "", 0},
    {113, 113, 0, 1, 0, 255, 0, 1, 0, "", 0},
    {117, 117, 83, 1, 0, 255, 0, 1, 0, "", 0},
    {118, 119, 255, 5, 0, 255, 0, 1, 0, "", 0},
    {120, 122, 0, 1, 0, 255, 0, 1, 0, "", 0},
    {125, 125, 0, 1, 0, 2, 0, 1, 0, "", 0},
    {126, 126, 0, 1, 0, 255, 0, 1, 0, "", 0},
    {176, 176, 0, 1, 0, 50, 0, 1, 0, "", 0},
    {177, 177, 0, 1, 0, 2, 0, 1, 0, "", 0},
    {178, 178, 168, 1, 128, 218, 4, 1, -128, "", 0},
    {179, 179, 0, 1, 0, 255, 0, 1, 0, "", 0},
    {180, 181, 0, 1, 0, 1, 0, 1, 0, "", 0},
    {182, 182, 0, 0, 0, 255, 5, 0.02, 0, "0.00", 0},
    {183, 183, 200, 1, 150, 205, 2, 0.02, 0, "0.00", 0},
    {184, 184, 0, 1, 0, 2, 0, 1, 0, "", 0},
    {185, 186, 128, 5, 0, 255, 0, 0.01, -128, "", 0},
    {187, 187, 128, 1, 113, 138, 6, 0.1, -128, "", 0},
    {189, 189, 0, 1, 0, 3, 0, 1, 0, "", 0},
    {190, 231, 0, 1, 0, 255, 0, 1, 0, "", 0},
    {240, 240, 9, 1, 2, 30, 1, 300, 1, "", 0},
    {241, 241, 10, 1, 5, 40, 6, 0.1, 0, "0.00", 0},
    {242, 242, 0, 1, 0, 4, 0, 1, 0, "", 0},
    {243, 244, 0, 1, 0, 1, 0, 1, 0, "", 0},
    {245, 245, 10, 1, 5, 100, 6, 0.1, 0, "0.00", 0},
    {246, 248, 0, 1, 0, 1, 0, 1, 0, "", 0},
    {249, 249, 10, 1, 3, 19, 1, 300, 1, "", 0},
    {250, 250, 12, 1, 1, 20, 8, 10, 0, "0", 0},
    {251, 251, 6, 1, 6, 50, 8, 0.1, 0, "0.0", 0},
    {252, 252, 128, 1, 0, 255, 0, 1, 0, "0.0", 0},
    {260, 262, 0, 1, 0, 255, 0, 1, 0, "", 0},
    {268, 269, 0, 1, 0, 255, 0, 1, 0, "", 0},
};

// RegisterUnits passes each of these ids to DefineUnit, which skips any id at or above kUnitSlots.
// Each unit starts with an empty name until SetUnitName gives it one.
constexpr int kUnits[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 26, 27};

}  // namespace

void TSterownik::RegisterUnits() {
    for (int id : kUnits) DefineUnit(id);
}

// Ids that no row covers, such as 10 or 14, are never passed to DefineSetting, so this method
// leaves their slots untouched.
void TSterownik::RegisterSettings() {
    for (const SettingRow& r : kSettings)
        for (int id = r.firstId; id <= r.lastId; ++id)
            DefineSetting(id, r.defaultValue, r.flags, r.minimum, r.maximum, r.unit, r.scale, r.offset, r.format,
                          r.kind);
}

void TSterownik::DefineSetting(int id, int defaultValue, int flags, int minimum, int maximum, int unit, double scale,
                               int offset, const char* format, int kind) {
    // An id outside 0 to kSettingSlots - 1 is ignored without any signal.
    if (id < 0 || id >= kSettingSlots) return;
    // Only ids below 256 have bytes in the images: one value byte and a four-byte table entry.
    // Higher ids exist only in settings_.
    if (id < 256) {
        images_->settingValues[id] = static_cast<std::uint8_t>(defaultValue);
        // The entry layout is default, flags, minimum, maximum; for example, id 32 occupies bytes
        // 128 to 131.
        std::uint8_t* entry = images_->settingsTable + id * 4;
        entry[0] = static_cast<std::uint8_t>(defaultValue);
        entry[1] = static_cast<std::uint8_t>(flags);
        entry[2] = static_cast<std::uint8_t>(minimum);
        entry[3] = static_cast<std::uint8_t>(maximum);
        // The four bytes are also copied, at the same offset, into definedSettingsTable_, which
        // keeps the values as registered.
        std::copy_n(entry, 4, definedSettingsTable_.begin() + id * 4);
    }
    TNastawa& s = settings_[id];
    // A setting starts out holding its default value.
    s.value = defaultValue;
    s.defaultValue = defaultValue;
    s.minimum = minimum;
    s.maximum = maximum;
    // The mask 0x8F keeps bits 0 to 3 and bit 7 of flags, and kind fills bits 4 to 6; for example,
    // flags 1 with kind 1 gives 0x11.
    s.flags = static_cast<std::uint8_t>((flags & 0x8F) | ((kind & 7) << 4));
    s.offset = offset;
    s.scale = scale;
    s.unit = unit;
    // A null format is stored as an empty string.
    s.format = format ? format : "";
    // Every setting defined here starts out active and visible.
    s.active = 1;
    s.visible = 1;
}

// For an out-of-range id, the method returns spareSetting_ after resetting it on each such call.
// Writes through that reference never reach settings_ and are discarded on the next out-of-range
// call.
TNastawa& TSterownik::GetSetting(int id) {
    if (id >= 0 && id < kSettingSlots) return settings_[id];
    spareSetting_ = TNastawa{};
    return spareSetting_;
}

// The method reads the live image table, not definedSettingsTable_. A bad id or field returns 0,
// which cannot be told apart from a stored zero.
std::uint8_t TSterownik::TableByte(int id, int field) const {
    if (id < 0 || id >= 256 || field < 0 || field > 3) return 0;
    return images_->settingsTable[id * 4 + field];
}

// Defining a unit again resets its name to empty.
void TSterownik::DefineUnit(int id) {
    if (id < 0 || id >= kUnitSlots) return;
    units_[id] = TJednostkaMiary{id, {}};
}

// The method returns a copy. An out-of-range id gives a default-constructed unit.
TJednostkaMiary TSterownik::GetUnit(int id) const {
    if (id < 0 || id >= kUnitSlots) return {};
    return units_[id];
}

// Unlike DefineUnit and GetUnit, this method rejects id 0, so unit 0 always keeps the name
// DefineUnit gave it.
void TSterownik::SetUnitName(int id, const std::string& name) {
    if (id > 0 && id < kUnitSlots) units_[id].name = name;
}

// The method copies the current unit names into each parameter, setting and PID. It must run again
// whenever names or unit ids change.
void TSterownik::ApplyUnitNames() {
    auto nameOf = [this](int unit) -> const std::string& {
        // The static empty string lets the lambda return a reference that stays valid for unknown
        // unit ids.
        static const std::string none;
        return unit >= 0 && unit < kUnitSlots ? units_[unit].name : none;
    };
    // Parameters with unit 0 keep their existing unitText. Settings and PIDs are overwritten for
    // every entry, including those with unit 0.
    for (TParametrBiezacy& p : parameters_)
        if (p.unit != 0) p.unitText = nameOf(p.unit);
    for (TNastawa& s : settings_) s.unitText = nameOf(s.unit);
    for (TPidObd& p : pids_) p.unitText = nameOf(p.unit);
}

// The system value is stored even when it is neither 0 nor 1. Such values convert nothing and only
// reapply the names.
void TSterownik::SetUnitSystem(int system) {
    unitSystem_ = system;
    if (system == 0 || system == 1) {
        // Only the unit id changes (Celsius to Fahrenheit and bar to psi for system 1, the reverse
        // for 0). Values, scale and offset stay as they are.
        auto convert = [system](std::int32_t& unit) {
            if (system == 1) {
                if (unit == kUnitCelsius) unit = kUnitFahrenheit;
                else if (unit == kUnitBar) unit = kUnitPsi;
            } else {
                if (unit == kUnitFahrenheit) unit = kUnitCelsius;
                else if (unit == kUnitPsi) unit = kUnitBar;
            }
        };
        for (TParametrBiezacy& p : parameters_) convert(p.unit);
        // PIDs are not converted here; only parameters and settings change unit.
        for (TNastawa& s : settings_) convert(s.unit);
    }
    // Names are reapplied in every case, so unitText follows the new unit ids.
    ApplyUnitNames();
}
