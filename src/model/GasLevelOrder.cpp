// Whether the four gas-level thresholds run the way the level-sensor preset needs.
#include "model/Sterownik.h"

int TSterownik::CheckGasLevelOrder() {
    const std::uint8_t flags = GetSetting(15).flags;
    const int row = (flags & 0x80) ? (flags >> 4) & 7 : 0;
    std::uint8_t preset[4] = {};
    if (!GasLevelPreset(preset, GetSetting(15).value, row)) return 0;
    const int a = GetSetting(16).value, b = GetSetting(17).value, c = GetSetting(18).value, d = GetSetting(19).value;
    // A preset that rises from its first to its fourth level wants falling thresholds.
    if (preset[0] < preset[3]) return a > b && b > c && c > d ? 0 : 1;
    return a < b && b < c && c < d ? 0 : 2;
}
