#pragma once
// The ready-made colour themes of the RGB switch panel. A theme is bytes 0 to
// 65 of the switch-panel settings block: the colour (red, green, blue) of LED
// k + 1 at level L (0 = reserve) at L x 12 + k x 3, then the button's colour on
// petrol (60-62) and on gas (63-65).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/SwitchPanelBlock.h"

struct TThemeRecord {
    static constexpr int kLevels = model::switchblock::kLevels;
    static constexpr int kLeds = model::switchblock::kLeds;
    static constexpr std::size_t kSize = model::switchblock::kColourBytes;

    std::string Name;
    std::array<std::uint8_t, kSize> Bytes{};
};

// The eight themes in the order the compositions list shows them.
const std::vector<TThemeRecord>& SwitchPanelThemes();

// Copies the theme over the start of a switch-panel settings block; false when
// the block is shorter than a theme.
bool ApplyTheme(const TThemeRecord& theme, std::span<std::uint8_t> settingsBlock);
