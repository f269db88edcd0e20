#pragma once
// The Tags of the Connection menu's port items, which tell the item's kind:
// a COM port's Tag is its number (1-1023), an FTDI device's kFirstFtdiTag plus
// its place in the last device scan, a LAN module's kLanItemTag; separators 0.
#include <cstdint>

namespace shell {

inline constexpr std::int32_t kFirstFtdiTag = 1024;
inline constexpr std::int32_t kLanItemTag = -1;
// Connect searches the checked port item from this menu position on.
inline constexpr int kFirstPortItem = 5;

}  // namespace shell
