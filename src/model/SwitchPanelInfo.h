#pragma once
// The switch panel's information reply (55 bytes): where its fields lie, and
// the texts the pages show of it.
#include <cstddef>
#include <cstdint>
#include <string>

namespace model::switchinfo {

inline constexpr std::size_t kSize = 55;
// Bytes 0-3 hold the panel's target word, which a panel firmware image must carry.
// The panel's version, which is also its kind: 1 classic, 2 RGB.
inline constexpr std::size_t kVersion = 4;
// Three software-version bytes (major, minor, build).
inline constexpr std::size_t kSoftware = 5;
// The serial number, 32 characters of 8-bit text padded with blanks, after the
// state byte of the panel's program (byte 8).
inline constexpr std::size_t kSerial = 9, kSerialLength = 32;
// The production date right after the serial field: year - 2000, month, day.
inline constexpr std::size_t kYear = 41, kMonth = 42, kDay = 43;
// The firmware loader's block size and count (16-bit each).
inline constexpr std::size_t kLoaderBlockSize = 49, kLoaderBlockCount = 51;
// 1 the panel's program runs, 0 its loader; 255 until the information arrives.
inline constexpr std::size_t kProgramState = 53;

// The serial field as UTF-8 text, without the blanks (or zero bytes) about it.
std::string SerialText(const std::uint8_t* info);
// The production date as "2024-05-17".
std::string DateText(const std::uint8_t* info);

}  // namespace model::switchinfo
