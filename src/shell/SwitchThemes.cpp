/*
 * Builds the switch panel's theme records once, on the first call, from a constant table of
 * 0xRRGGBB colours. toRecord writes each LED colour at the offset model::switchblock::LevelColour
 * gives, and the two button colours at their fixed offsets, each colour as three bytes. ApplyTheme
 * copies a record's bytes over the front of a settings block.
 */
#include "shell/SwitchThemes.h"

#include <algorithm>

namespace {

using Rgb = std::uint32_t;  // 0xRRGGBB

struct ThemeColours {
    const char* name;
    // Rows are levels and columns are LEDs; an entry of 0 writes three zero bytes.
    Rgb leds[TThemeRecord::kLevels][TThemeRecord::kLeds];
    Rgb buttonPetrol;
    Rgb buttonGas;
};

constexpr ThemeColours kThemes[] = {
    {"Classic",
     {{0xFF0000, 0, 0, 0}, {0x00FF00, 0, 0, 0}, {0x00FF00, 0x00FF00, 0, 0}, {0x00FF00, 0x00FF00, 0x00FF00, 0},
      {0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00}},
     0x00FF00, 0x0000FF},
    {"Cool",
     {{0xFF0000, 0, 0, 0}, {0x5CFFFF, 0, 0, 0}, {0x0000BF, 0x5CFFFF, 0, 0}, {0x000080, 0x2271BF, 0x5CFFFF, 0},
      {0x000040, 0x103680, 0x2E8FBF, 0x5CFFFF}},
     0x402B00, 0x5AFFFF},
    {"Purple-Blue",
     {{0xFF0000, 0, 0, 0}, {0x8000FF, 0, 0, 0}, {0x0000FF, 0x8000FF, 0, 0}, {0x0000FF, 0x4000FF, 0x8000FF, 0},
      {0x0000FF, 0x2B00FF, 0x5500FF, 0x8000FF}},
     0x4D2700, 0x0080FF},
    {"Green-Warm",
     {{0xFF0000, 0, 0, 0}, {0xD1FF1A, 0, 0, 0}, {0x008000, 0xD1FF1A, 0, 0}, {0x008000, 0x008000, 0xD1FF1A, 0},
      {0x008000, 0x008000, 0x008000, 0xD1FF1A}},
     0x4D2700, 0x00FF80},
    {"Centered",
     {{0, 0xFF0000, 0xFF0000, 0}, {0, 0xFF870E, 0xFF870E, 0}, {0x020400, 0x93FF00, 0x93FF00, 0x020400},
      {0x071A00, 0x40FF00, 0x40FF00, 0x071A00}, {0x00FF00, 0x00FF00, 0x00FF00, 0x00FF00}},
     0x4D2700, 0x00FFFF},
    {"Hot-Centered",
     {{0xFF0000, 0, 0, 0xFF0000}, {0, 0x591600, 0x591600, 0}, {0, 0xFFFF00, 0xFFFF00, 0},
      {0x591600, 0xFFFF00, 0xFFFF00, 0x591600}, {0xFFFF00, 0xFFFF00, 0xFFFF00, 0xFFFF00}},
     0x4D2700, 0xFF0000},
    {"Blue-Orange",
     {{0, 0xFFAC00, 0xFFAC00, 0xFFAC00}, {0x0099FF, 0, 0, 0}, {0x0099FF, 0x0099FF, 0, 0},
      {0x0099FF, 0x0099FF, 0x0099FF, 0}, {0x0099FF, 0x0099FF, 0x0099FF, 0x0099FF}},
     0x4D2700, 0x0000FF},
    {"Battery Theme",
     {{0xFF0000, 0, 0, 0}, {0xAAFF00, 0, 0, 0}, {0x2BFF00, 0x2BFF00, 0, 0}, {0x00FF55, 0x00FF55, 0x00FF55, 0},
      {0x00FFFF, 0x00FFFF, 0x00FFFF, 0x00FFFF}},
     0xFFFF00, 0x0080FF},
};

// Splits 0xRRGGBB into three bytes, most significant first: 0x2271BF gives 0x22, 0x71, 0xBF.
void putRgb(std::uint8_t* at, Rgb colour) {
    at[0] = std::uint8_t(colour >> 16);
    at[1] = std::uint8_t(colour >> 8);
    at[2] = std::uint8_t(colour);
}

TThemeRecord toRecord(const ThemeColours& colours) {
    namespace sb = model::switchblock;
    TThemeRecord theme;
    theme.Name = colours.name;
    for (int level = 0; level < TThemeRecord::kLevels; ++level)
        for (int led = 0; led < TThemeRecord::kLeds; ++led)
            putRgb(&theme.Bytes[sb::LevelColour(level, led)], colours.leds[level][led]);
    // Any bytes that neither the loops nor these two calls write keep the zero from Bytes{}.
    putRgb(&theme.Bytes[sb::kButtonPetrol], colours.buttonPetrol);
    putRgb(&theme.Bytes[sb::kButtonGas], colours.buttonGas);
    return theme;
}

}  // namespace

const std::vector<TThemeRecord>& SwitchPanelThemes() {
    // The static local is built once, on the first call, and lives until the program ends; every
    // caller gets a reference to the same vector.
    static const std::vector<TThemeRecord> themes = [] {
        std::vector<TThemeRecord> out;
        for (const auto& colours : kThemes) out.push_back(toRecord(colours));
        return out;
    }();
    return themes;
}

bool ApplyTheme(const TThemeRecord& theme, std::span<std::uint8_t> settingsBlock) {
    // A block shorter than a theme is left untouched. A longer block keeps its bytes beyond the
    // theme's length.
    if (settingsBlock.size() < theme.Bytes.size()) return false;
    std::copy(theme.Bytes.begin(), theme.Bytes.end(), settingsBlock.begin());
    return true;
}
