#pragma once
// Bluetooth facts the port list needs: the remote address a bound rfcomm tty
// talks to (from the kernel) and the names of the devices BlueZ knows (over
// the system D-Bus). Without Bluetooth support, bus or adapter both give
// nothing, never an error; neither call waits long.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ports {

// The remote address of rfcommN as a 48-bit number (00:11:22:33:44:55 is
// 0x001122334455); 0 when the tty is no bound rfcomm device.
std::uint64_t RfcommRemoteAddress(const std::string& ttyName);

// Every device of BlueZ's object tree with its address and name (its alias
// when it reports no name), in the order BlueZ gives them.
std::vector<std::pair<std::uint64_t, std::string>> BlueZDevices();

// "00:11:22:33:44:55" as a number; 0 for anything else.
std::uint64_t ParseBluetoothAddress(const std::string& text);

}  // namespace ports
