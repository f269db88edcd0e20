// Whether the four gas-level thresholds run the way the level-sensor preset does.
#include "model/SettingNumbers.h"
#include "model/Sterownik.h"

namespace {
using model::setting::kFirstGasLevelThreshold;
using model::setting::kGasLevelThresholds;
}  // namespace

int TSterownik::CheckGasLevelOrder() {
    return CheckGasLevelOrder(kFirstGasLevelThreshold, GetSetting(kFirstGasLevelThreshold).value);
}

int TSterownik::CheckGasLevelOrder(int settingId, int value) {
    const std::uint8_t flags = GetSetting(15).flags;
    const int row = (flags & 0x80) ? (flags >> 4) & 7 : 0;
    std::uint8_t preset[kGasLevelThresholds] = {};
    if (!GasLevelPreset(preset, GetSetting(15).value, row)) return 0;
    int t[kGasLevelThresholds];
    for (int k = 0; k < kGasLevelThresholds; ++k)
        t[k] = kFirstGasLevelThreshold + k == settingId ? value : GetSetting(kFirstGasLevelThreshold + k).value;
    // The preset itself is the model of the right order: a sensor whose preset rises from
    // level 1 to level 4 wants rising thresholds, one whose preset falls wants falling ones.
    if (preset[0] < preset[3]) return t[0] < t[1] && t[1] < t[2] && t[2] < t[3] ? 0 : 1;
    return t[0] > t[1] && t[1] > t[2] && t[2] > t[3] ? 0 : 2;
}
