#pragma once
// The RGB switch panel's settings block as the panel keeps it: the LED
// colours of every gas level and of the button, brightness, loudness, intro,
// the event signal and bytes the program carries unchanged. A colour is three
// bytes, red first.
#include <array>
#include <cstddef>
#include <cstdint>

namespace model::switchblock {

inline constexpr std::size_t kSize = 229;
using Block = std::array<std::uint8_t, kSize>;

// Levels 0 (reserve) to 4, each with four level LEDs.
inline constexpr int kLevels = 5;
inline constexpr int kLeds = 4;
inline constexpr std::size_t kLevelBytes = kLeds * 3;
constexpr std::size_t LevelColour(int level, int led) { return std::size_t(level) * kLevelBytes + std::size_t(led) * 3; }

inline constexpr std::size_t kButtonPetrol = 60;  // button LED colour on petrol
inline constexpr std::size_t kButtonGas = 63;     // and on gas
// Everything a colour theme replaces: the level colours and both button colours.
inline constexpr std::size_t kColourBytes = 66;
// Bits 0-6 brightness 0-127, bit 7 automatic brightness.
inline constexpr std::size_t kBrightness = 66;
inline constexpr std::uint8_t kBrightnessMask = 0x7F, kAutoBrightness = 0x80;
// Bits 0-2 loudness, bit 7 the intro at power-on; bits 3-6 are the panel's.
inline constexpr std::size_t kLoudness = 67;
inline constexpr std::uint8_t kLoudnessMask = 0x07, kIntro = 0x80;
// Bits 0-3 the event whose signal is set (0 none, 1 button, 3 error, 4 no LPG),
// bits 4-7 its signal (1-15, 0 none).
inline constexpr std::size_t kEventSignal = 68;

}  // namespace model::switchblock
