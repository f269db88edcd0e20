#pragma once
// Pieces of the administration log lines: their colours, as class-library
// colour values (red in the low byte, green in the next, blue in the third),
// the packet bytes in hexadecimal and the leading time stamp.
#include <cstddef>
#include <cstdint>
#include <string>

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

namespace model::adminlog {
// Bytes as upper-case hexadecimal pairs separated by spaces.
std::string Hex(const void* data, std::size_t n);
// A system time in 100-ns units, right-aligned in 12 characters.
std::string Stamp(std::uint64_t time);
}  // namespace model::adminlog
