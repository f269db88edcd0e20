#pragma once
// Colours of the administration log lines, as class-library colour values:
// red in the low byte, green in the next, blue in the third.
#include <cstdint>

namespace model::colour {
inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kRed = 0x0000FF;
inline constexpr std::uint32_t kGreen = 0x008000;
inline constexpr std::uint32_t kNavy = 0x800000;
inline constexpr std::uint32_t kPurple = 0x800080;
inline constexpr std::uint32_t kGrey = 0x808080;
inline constexpr std::uint32_t kSilver = 0xC0C0C0;
inline constexpr std::uint32_t kMagenta = 0xFF00FF;
}  // namespace model::colour
