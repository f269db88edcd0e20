#pragma once
// Socket addresses for the network layer: the IP version as the network
// components number it, host texts turned into addresses and back.
#include <sys/socket.h>

#include <cstdint>
#include <string>

namespace platform {

// 0 IPv4, 1 IPv6, as the network components number them.
enum class IpVersion : std::uint8_t { v4 = 0, v6 = 1 };

struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;

    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&storage); }
    sockaddr* get() { return reinterpret_cast<sockaddr*>(&storage); }
    int family() const { return storage.ss_family; }
    // The numeric host text ("192.168.4.1", "::1"); empty for no address.
    std::string host() const;
    std::uint16_t port() const;
    IpVersion version() const { return family() == AF_INET6 ? IpVersion::v6 : IpVersion::v4; }
};

// The address of a host text (numeric, or a name the resolver knows) and a
// port in the given IP version; an empty host is the wildcard address.
// False with the last error set (87 for an empty or unknown host when a
// wildcard is not wanted, or the resolver's failure).
bool ResolveAddress(const std::string& host, std::uint16_t port, IpVersion version, SocketAddress& out,
                    bool wildcardWhenEmpty = false);
// True when the text is a numeric IPv4 or IPv6 address.
bool IsIpAddress(const std::string& text);
// The local address a socket is bound to.
SocketAddress LocalAddress(int fd);

}  // namespace platform
