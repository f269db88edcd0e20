// The live parameters the controller reports in every live frame, their
// availability on the connected controller, and the parameter menu.
#include "model/LiveParameterIds.h"
#include "model/Sterownik.h"

#include <algorithm>

namespace {

// One row defines every id from firstId to lastId with the same attributes. For example, the
// 13..28 row defines all sixteen injection-time parameters.
struct ParameterRow {
    int firstId, lastId;
    int group, available, shown, unit;
    const char* format;
    int unitSuffix;
    double scale;
    int offset;
};

// ids 13-28: injection times, 13 + 2n petrol and 14 + 2n gas of channel n + 1.
constexpr ParameterRow kParameters[] = {
    {1, 1, 1, 1, 1, 1, "#,##0", 0, 10, 0},
    {2, 2, 1, 1, 1, 3, "0", 1, 1, 0},
    {3, 3, 1, 1, 1, 2, "0.00", 1, 0.01, 0},
    {4, 4, 1, 1, 1, 2, "0.00", 1, 0.01, 0},
    {5, 5, 1, 1, 1, 4, "0", 1, 1, -128},
    {6, 6, 1, 1, 1, 4, "0", 1, 1, -128},
    {7, 7, 1, 1, 1, 5, "0.00", 1, 0.005, 0},
    {8, 8, 1, 1, 1, 5, "0.00", 1, 0.005, 0},
    {9, 9, 1, 1, 1, 5, "0.00", 1, 0.02, 0},
    {10, 10, 1, 1, 1, 5, "0.00", 1, 0.005, 0},
    {11, 11, 1, 1, 1, 4, "0", 1, 1, -128},
    {12, 12, 1, 0, 0, 5, "0.00", 1, 0.005, 0},
    {13, 28, 1, 1, 1, 6, "0.0", 0, 0.1, 0},
    {29, 29, 2, 0, 0, 4, "0", 1, 1, -128},
    {30, 30, 2, 1, 0, 5, "0.00", 1, 0.005, 0},
    {31, 31, 2, 1, 0, 5, "0.00", 1, 0.005, 0},
    {32, 32, 2, 1, 0, 5, "0.00", 1, 0.005, 0},
    {33, 33, 2, 1, 0, 5, "0.00", 1, 0.005, 0},
    {34, 34, 2, 1, 0, 5, "0.00", 1, 0.005, 0},
};

using model::live::kFirstInjectionTime;
using model::live::kLastInjectionTime;

}  // namespace

// Ids that appear in no row are left untouched.
void TSterownik::RegisterLiveParameters() {
    for (const ParameterRow& r : kParameters)
        for (int id = r.firstId; id <= r.lastId; ++id)
            DefineLiveParameter(id, r.group, r.available, r.shown, r.unit, r.format, r.unitSuffix, r.scale, r.offset);
}

void TSterownik::DefineLiveParameter(int id, int group, int available, int shown, int unit, const char* format,
                                     int unitSuffix, double scale, int offset) {
    // An out-of-range id is silently ignored.
    if (id < 0 || id >= kParameterSlots) return;
    TParametrBiezacy& p = parameters_[id];
    // The slot is reset first, so fields not set below lose any earlier values.
    p = TParametrBiezacy{};
    p.id = id;
    p.group = group;
    p.available = static_cast<std::uint8_t>(available);
    p.shown = static_cast<std::uint8_t>(shown);
    p.unit = unit;
    // A null format is stored as an empty string.
    p.format = format ? format : "";
    p.unitSuffix = static_cast<std::uint8_t>(unitSuffix);
    p.scale = scale;
    p.offset = offset;
}

// An out-of-range id gets a freshly reset spare slot instead of an array access. Writes to it are
// discarded at the next bad lookup.
TParametrBiezacy& TSterownik::GetLiveParameter(int id) {
    if (id >= 0 && id < kParameterSlots) return parameters_[id];
    spareParameter_ = TParametrBiezacy{};
    return spareParameter_;
}

double TSterownik::GetParameterValue(int id) { return GetLiveParameter(id).value; }

// Empty slots (id 0) and the injection times are skipped. Only group 1 or 3 parameters that are
// both available and shown are counted.
int TSterownik::CountVisibleParameters() const {
    int count = 0;
    for (const TParametrBiezacy& p : parameters_) {
        if (p.id == 0 || (p.id >= kFirstInjectionTime && p.id <= kLastInjectionTime)) continue;
        if ((p.group == 1 || p.group == 3) && p.available && p.shown) ++count;
    }
    return count;
}

void TSterownik::SetInjectionTimeChannels(int channels) {
    // 4, 6 and 8 channels give 13-20, 13-24 and 13-28; other counts follow the same rule.
    const int last = kFirstInjectionTime - 1 + 2 * std::clamp(channels, 0, 8);
    for (int id = kFirstInjectionTime; id <= kLastInjectionTime; ++id) {
        const std::uint8_t on = id <= last ? 1 : 0;
        parameters_[id].available = on;
        parameters_[id].shown = on;
    }
}

bool TSterownik::HasControllerTemperature() const {
    const int m = ModelType();
    return m == 2 || m == 4 || m == 6 || m == 7 || (m >= 9 && m <= 18);
}

bool TSterownik::HasRailPressure() const {
    const int m = ModelType();
    const bool model = m == 6 || m == 7 || m == 9 || m == 10 || m == 11 || m == 17 || m == 18;
    // A listed model type is not enough: the controller variant must also be 1.
    return model && controllerInfo_.variant == 1;
}

void TSterownik::ApplyParameterAvailability() {
    // Parameter 8 is always made available, while 11 and 12 depend on the controller model.
    parameters_[8].available = 1;
    parameters_[11].available = HasControllerTemperature() ? 1 : 0;
    parameters_[12].available = HasRailPressure() ? 1 : 0;
}

void TSterownik::ApplyInjectionTimeScales() {
    // Stepping by two over the odd ids pairs each petrol id with the gas id after it: 13/14 up to
    // 27/28.
    for (int id = kFirstInjectionTime; id <= kLastInjectionTime; id += 2) {
        parameters_[id].scale = PetrolTimeScale();
        parameters_[id + 1].scale = GasTimeScale();
    }
}

// Turning it off clears both flags. Mode 1 marks only parameter 7 and mode 2 only parameter 8; any
// other mode with on leaves the flags as they were.
void TSterownik::SetLambdaDisplayMode(bool on, int mode) {
    if (!on) {
        parameters_[7].afrDisplay = 0;
        parameters_[8].afrDisplay = 0;
    } else if (mode == 1 || mode == 2) {
        parameters_[7].afrDisplay = mode == 1 ? 1 : 0;
        parameters_[8].afrDisplay = mode == 2 ? 1 : 0;
    }
}

// The menu is rebuilt from scratch. It leaves out empty slots and group 2, and requires only
// availability, not shown.
void TSterownik::BuildParameterMenu(model::ParameterMenu& menu) {
    menu.Clear();
    for (const TParametrBiezacy& p : parameters_)
        if (p.id != 0 && p.group != 2 && p.available) menu.AddItem(p.id);
}

void TSterownik::OnParameterMenuClick(int tag) {
    const TParameterMenuHandler handler = parameterMenuHandler_;
    // With no handler set, the click does nothing.
    if (handler) handler(tag);
}
