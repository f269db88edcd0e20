#pragma once
// Byte positions the firmware pages read: in an image file's header, and in
// the controller's, OBD module's and switch panel's identification and
// information blocks.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pages::firmware_layout {

// An image file's header.
inline constexpr std::size_t kMode = 16, kTarget = 17, kBuild = 21, kDate = 22;
inline constexpr std::size_t kObdVersion1 = 18, kObdVersion2 = 19, kObdVersion3 = 21;
inline constexpr std::size_t kPanelTarget = 16, kPanelDate = 21, kPanelVersion = 24;
// A build of 200 and above marks a special-use image.
inline constexpr std::uint8_t kSpecialUseBuild = 200;
// The identification and information blocks: the loader flag, the target word, mode and date.
inline constexpr std::size_t kIdLoader = 0, kIdTarget = 2, kIdMode = 42, kIdDate = 48;
inline constexpr std::size_t kObdInfoTarget = 10, kObdInfoDate = 54;
inline constexpr std::size_t kPanelIdDate = 5;

// A target word is four bytes; an image fits a device whose word is the same.
inline constexpr std::size_t kTargetWordSize = 4;
inline bool SameWord(const std::uint8_t* a, const std::uint8_t* b) { return std::memcmp(a, b, kTargetWordSize) == 0; }

}  // namespace pages::firmware_layout
