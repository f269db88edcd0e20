#pragma once
// Bluetooth facts the port list needs: the remote address a bound rfcomm tty
// talks to (from the kernel) and the names of the devices BlueZ knows (over
// the system D-Bus). Without Bluetooth support, bus or adapter both give
// nothing, never an error; neither call waits long. Also the kernel's rfcomm
// binding, which makes a serial port of a paired device.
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

// The remote addresses of every bound rfcomm tty; empty without Bluetooth.
std::vector<std::uint64_t> RfcommBoundAddresses();

// Binds the next free rfcommN from the adapter to the device's serial port on
// the channel; the tty appears through the kernel's device events. 0 when
// bound, else the errno (EPERM without the right to bind, EAFNOSUPPORT
// without Bluetooth).
int BindRfcomm(std::uint64_t adapter, std::uint64_t device, std::uint8_t channel);

// "00:11:22:33:44:55" as a number; 0 for anything else.
std::uint64_t ParseBluetoothAddress(const std::string& text);

}  // namespace ports
