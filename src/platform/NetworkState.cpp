/*
 * Reads the kernel's interface list for each check. The answer is yes when a live interface
 * exists, with loopback counting only for a loopback host, and also yes when the list cannot be
 * read.
 */
#include "platform/NetworkState.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>

namespace platform {

std::optional<std::vector<InterfaceState>> ReadInterfaces() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return std::nullopt;
    std::vector<InterfaceState> out;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        // getifaddrs gives one entry per address, so entries are merged by name: flags come from
        // the first entry, and hasAddress is set by any IPv4 or IPv6 entry.
        auto it = std::find_if(out.begin(), out.end(), [&](const InterfaceState& s) { return s.name == a->ifa_name; });
        if (it == out.end()) it = out.insert(out.end(), InterfaceState{a->ifa_name, a->ifa_flags, false});
        const int family = a->ifa_addr ? a->ifa_addr->sa_family : AF_UNSPEC;
        if (family == AF_INET || family == AF_INET6) it->hasAddress = true;
    }
    ::freeifaddrs(list);
    return out;
}

bool AnyInterfaceConnects(const std::vector<InterfaceState>& interfaces, bool loopbackCounts) {
    return std::any_of(interfaces.begin(), interfaces.end(), [&](const InterfaceState& s) {
        const bool live = (s.flags & IFF_UP) && (s.flags & IFF_RUNNING) && s.hasAddress;
        return live && (loopbackCounts || !(s.flags & IFF_LOOPBACK));
    });
}

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost") return true;
    in_addr v4{};
    if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return ::inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

bool NetworkConnected(const std::string& host) {
    const std::optional<std::vector<InterfaceState>> interfaces = ReadInterfaces();
    return !interfaces || AnyInterfaceConnects(*interfaces, IsLoopbackHost(host));
}

}  // namespace platform
