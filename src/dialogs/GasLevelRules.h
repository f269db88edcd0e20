#pragma once
// The gas level window's rules without its widgets: the level LEDs of a state,
// the check of the threshold order and its text, the edit of one threshold,
// and which of the window's two pages and parts show.
#include <array>
#include <optional>

#include "model/SettingNumbers.h"

namespace gaslevel {

// The thresholds' settings, edited with spinners 1 to 4.
using model::setting::kFirstGasLevelThreshold;
using model::setting::kGasLevelThresholds;
constexpr bool IsThreshold(int settingId) {
    return settingId >= kFirstGasLevelThreshold && settingId < kFirstGasLevelThreshold + kGasLevelThresholds;
}

// The five LEDs, the bottom one (reserve) first.
enum class TLed { Off, Red, Green };
constexpr int kLeds = 5;
using TLedRow = std::array<TLed, kLeds>;
// The LEDs of a level state -1 (none) to 4; other states change nothing.
std::optional<TLedRow> LedsOfState(int state);

// The text key in section [11] of the model's order check (0 right, 1 must
// increase, 2 must decrease); 0 for none.
unsigned OrderTextKey(int order);

// What becomes of a threshold's spinner gesture.
enum class TThresholdEdit {
    Keep,    // the position is the gesture's start: nothing to write
    Write,   // the model sets the setting and writes it
    Refuse,  // it would break thresholds that are in order: warned, the spinner goes back
};
// orderBefore: the check of the thresholds as they are; orderAfter: with the new position.
// Thresholds out of order before may be changed freely, so that they can be mended one by one.
TThresholdEdit ThresholdEdit(int startPosition, int position, int orderBefore, int orderAfter);

// The window's layout for its current tab.
struct TPageLayout {
    bool tabsVisible = false;
    std::array<bool, 2> pageVisible{};  // 0 gas level sensor, 1 switch settings
    bool registerVisible = false;       // the refuelling register's panel
};
// available: whether each page's panel is enabled; tab: the tab set's index.
TPageLayout LayoutForTab(const std::array<bool, 2>& available, bool registerEnabled, int tab);

}  // namespace gaslevel
