#pragma once
// The switch panel's information reply (55 bytes) as the pages read it.
#include <cstddef>

namespace model::switchinfo {

inline constexpr std::size_t kSize = 55;
// The panel's version, which is also its kind: 1 classic, 2 RGB.
inline constexpr std::size_t kVersion = 4;
// Three software-version bytes (major, minor, build).
inline constexpr std::size_t kSoftware = 5;
// The serial number, 32 characters of 8-bit text padded with blanks.
inline constexpr std::size_t kSerial = 8, kSerialLength = 32;
// The production date: year - 2000, month, day, one byte past the serial field.
inline constexpr std::size_t kYear = 41, kMonth = 42, kDay = 43;
// The firmware loader's block size and count (16-bit each).
inline constexpr std::size_t kLoaderBlockSize = 49, kLoaderBlockCount = 51;
// 1 the panel's program runs, 0 its loader; 255 until the information arrives.
inline constexpr std::size_t kProgramState = 53;

}  // namespace model::switchinfo
