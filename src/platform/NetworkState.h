#pragma once
// Whether the PC has a network connection, asked before a problem report is
// sent: some interface is up, running and has an address. A loopback
// interface counts only for a server on this machine (a local mail relay
// needs no network).
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct InterfaceState {
    std::string name;
    unsigned flags = 0;       // IFF_* of the interface
    bool hasAddress = false;  // an IPv4 or IPv6 address
};

// The interfaces as the kernel lists them, one entry per interface; nothing
// (errno kept) when they cannot be read.
std::optional<std::vector<InterfaceState>> ReadInterfaces();

// True when one interface could carry traffic to the server.
bool AnyInterfaceConnects(const std::vector<InterfaceState>& interfaces, bool loopbackCounts);

// "localhost" or an address of the loopback range (127.0.0.0/8, ::1).
bool IsLoopbackHost(const std::string& host);

// The check before sending to host. When the interfaces cannot be read the
// answer is yes: the send itself then tells what is wrong.
bool NetworkConnected(const std::string& host);

}  // namespace platform
