#pragma once
// The Tags of the Connection menu's items. A port item's Tag tells its kind:
// a COM port's Tag is its number (1-1023), an FTDI device's kFirstFtdiTag plus
// its place in the last device scan, a LAN module's kLanItemTag; separators 0.
#include <cstdint>

namespace shell {

// The connect item's Tag while no link is open, and while one is.
inline constexpr std::int32_t kConnectTag = -301000020;
inline constexpr std::int32_t kDisconnectTag = -301000021;

inline constexpr std::int32_t kFirstFtdiTag = 1024;
inline constexpr std::int32_t kLanItemTag = -1;
// Connect searches the checked port item from this menu position on, after the fixed items
// (connect, refresh, add port, the Bluetooth submenu) and their separators.
inline constexpr int kFirstPortItem = 7;

}  // namespace shell
