// Which settings are shown and editable on the connected controller. The
// rules run in this order; a later rule overrides an earlier one.
#include "model/Sterownik.h"

// With reset, each setting's active and visible flags first take its own flag bits (low two bits
// equal to 1). Without reset, a flag no rule sets keeps its value from the last call. Setting 2's
// rule ORs into its earlier state, so setting 2 stays active once set.
void TSterownik::RecomputeSettings(bool reset) {
    auto s = [this](int id) { return settings_[id].value; };
    auto A = [this](int id) -> std::uint8_t& { return settings_[id].active; };
    auto V = [this](int id) -> std::uint8_t& { return settings_[id].visible; };
    auto flagsHave = [this](int id) { return (settings_[id].flags & 3) == 1; };
    const int build = FirmwareBuild();
    const int model = ModelType();
    const int channels = ChannelCount();
    const bool model41or42 = model == 41 || model == 42;

    if (reset)
        for (TNastawa& n : settings_) n.active = n.visible = (n.flags & 3) == 1;

    const bool secondPressure = (s(118) & 2) != 0;
    // Settings 96-103 and 104-111 are channel pairs. Active follows the configured count s(1) and
    // visible the controller's channel count; the second bank also needs bit 1 of setting 118.
    // Example: s(1)=4 with 6 channels makes 96-99 active and 96-101 visible.
    for (int i = 0; i < 8; ++i) {
        A(96 + i) = s(1) > i;
        V(96 + i) = channels > i;
        A(104 + i) = s(1) > i && secondPressure;
        V(104 + i) = channels > i && secondPressure;
    }
    // The OBD settings, and the MAF source whose change writes the fourth user PID beside them, wait for the
    // OBD source's own: no control of theirs stands for another device's value.
    for (int id = 0; id < kSettingSlots; ++id)
        if (WaitsForObdSettings(id)) A(id) = flagsHave(id) && !ObdSettingsAwaited();
    A(7) = s(0) == 1;
    A(21) = A(22) = s(0) == 2 && s(20) <= 3;
    A(260) = s(4) == 0;
    V(260) = flagsHave(113) && build >= 35;
    V(261) = build >= 43 && model != 41;
    A(261) = s(15) == 4 || s(15) == 5;
    if (build < 54) V(262) = 0;
    A(184) = V(184) = s(63) == 1;
    V(176) = s(63) == 0;
    A(48) = A(49) = s(63) == 0;
    V(182) = flagsHave(182) && (controllerInfo_.variant & 1) != 0;
    A(178) = s(177) >= 1;
    A(35) = s(37) == 1;
    A(59) = s(57) != 0;
    A(58) = s(57) == 1;
    A(60) = s(57) == 2;
    A(245) = A(252) = s(57) == 3;
    A(240) = s(57) == 1 || s(57) == 3;
    V(242) = V(243) = V(244) = build >= 60;
    A(2) = A(2) || build >= 60;
    if (build >= 60) A(3) = A(181) = s(243) == 0;
    A(189) = s(184) != 0 && s(63) == 1;
    A(242) = A(190) = s(184) == 2 && s(63) == 1;
    if (build <= 34) V(23) = 0;
    if (build < 39) V(57) = V(58) = V(59) = 0;
    if (build < 60) V(245) = V(252) = 0;
    else if (model41or42) V(252) = 0;
    V(246) = build >= 60 && model != 41;
    if (controllerInfo_.versionMajor != 20 && controllerInfo_.versionMajor != 21) V(247) = 0;
    if (build < 41) V(47) = 0;
    if (build < 51) V(30) = 0;
    if (IsObdModuleOnly()) V(184) = V(189) = V(190) = 0;
    // 268 and 269 copy 190's final state, so they must come after the OBD-only rule that can hide
    // 190.
    A(268) = A(269) = A(190);
    V(268) = V(269) = V(190);
    if (build < 54) V(60) = 0;
    if (build < 58) V(240) = V(241) = 0;
    A(241) = s(30) == 2;
    A(249) = A(250) = A(251) = s(248) != 0;
    if (build < 83 && !model41or42)
        for (int id = 247; id <= 251; ++id) V(id) = 0;
    // This changes only setting 3's offset and scale, not its flags. It runs on every call, so a
    // change of model type takes effect the next time the settings are recomputed.
    if (model41or42) {
        settings_[3].offset = 1;
        settings_[3].scale = 1 / 4.3;
    } else {
        settings_[3].offset = 0;
        settings_[3].scale = 0.06;
    }
    RaiseEvent(ceSettingsRecomputed);
}
