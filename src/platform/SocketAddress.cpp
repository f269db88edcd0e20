/*
 * Converts between host texts and addresses kept in a sockaddr_storage: ResolveAddress fills a
 * SocketAddress from a name, a numeric text or the wildcard, host and port read it back in numeric
 * form, and failures are reported through the Windows-style last error.
 */
#include "platform/SocketAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>

#include <cstring>

#include "platform/WinError.h"

namespace platform {

std::string SocketAddress::host() const {
    // Zeroed so that a family other than IPv4 or IPv6 yields an empty string.
    char text[INET6_ADDRSTRLEN] = {};
    if (family() == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&storage)->sin_addr, text, sizeof text);
    else if (family() == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(&storage)->sin6_addr, text, sizeof text);
    return text;
}

std::uint16_t SocketAddress::port() const {
    if (family() == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(&storage)->sin_port);
    if (family() == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&storage)->sin6_port);
    return 0;
}

bool ResolveAddress(const std::string& host, std::uint16_t port, IpVersion version, SocketAddress& out,
                    bool wildcardWhenEmpty) {
    // Reset first, so a failed call leaves an empty address with length 0.
    out = SocketAddress{};
    const int family = version == IpVersion::v6 ? AF_INET6 : AF_INET;
    if (host.empty()) {
        if (!wildcardWhenEmpty) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        if (family == AF_INET) {
            auto* a = reinterpret_cast<sockaddr_in*>(&out.storage);
            a->sin_family = AF_INET;
            a->sin_port = htons(port);
            a->sin_addr.s_addr = htonl(INADDR_ANY);
            out.length = sizeof(sockaddr_in);
        } else {
            auto* a = reinterpret_cast<sockaddr_in6*>(&out.storage);
            a->sin6_family = AF_INET6;
            a->sin6_port = htons(port);
            a->sin6_addr = in6addr_any;
            out.length = sizeof(sockaddr_in6);
        }
        return true;
    }
    addrinfo hints{};
    hints.ai_family = family;
    addrinfo* found = nullptr;
    // No service is passed, so the port comes back as 0 and is written in below; only the first
    // result is used, and the hints restrict it to the requested family.
    const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (rc != 0 || !found) {
        // Only a system-level resolver failure keeps its errno; an unknown name and every other
        // resolver code become 87.
        SetLastError(rc == EAI_SYSTEM ? ErrorFromErrno(errno) : ERROR_INVALID_PARAMETER);
        return false;
    }
    std::memcpy(&out.storage, found->ai_addr, found->ai_addrlen);
    out.length = found->ai_addrlen;
    freeaddrinfo(found);
    if (family == AF_INET)
        reinterpret_cast<sockaddr_in*>(&out.storage)->sin_port = htons(port);
    else
        reinterpret_cast<sockaddr_in6*>(&out.storage)->sin6_port = htons(port);
    return true;
}

bool IsIpAddress(const std::string& text) {
    // Sized for an IPv6 address, which also holds the smaller IPv4 one.
    unsigned char buffer[sizeof(in6_addr)];
    return inet_pton(AF_INET, text.c_str(), buffer) == 1 || inet_pton(AF_INET6, text.c_str(), buffer) == 1;
}

SocketAddress LocalAddress(int fd) {
    SocketAddress a;
    // getsockname needs the buffer size on entry and replaces it with the real length; on failure
    // the address is reset to empty.
    a.length = sizeof a.storage;
    if (getsockname(fd, a.get(), &a.length) != 0) a = SocketAddress{};
    return a;
}

}  // namespace platform
