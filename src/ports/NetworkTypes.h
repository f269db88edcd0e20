#pragma once
// Value and event types of the network components: the IP version and
// connection status numbering of the network library, byte strings, and the
// closures the TCP connection and the LAN module client fire.
#include <cstdint>
#include <vector>

#include "link/CommTypes.h"
#include "platform/SocketAddress.h"

using TIdIPVersion = platform::IpVersion;
constexpr TIdIPVersion Id_IPv4 = platform::IpVersion::v4;
constexpr TIdIPVersion Id_IPv6 = platform::IpVersion::v6;

// Connection status; the values 1 to 4 are the ones the components use.
enum TIdStatus : std::uint8_t {
    hsResolving = 0,
    hsConnecting = 1,
    hsConnected = 2,
    hsDisconnecting = 3,
    hsDisconnected = 4,
};

using TByteString = std::vector<std::uint8_t>;

using TNotifyEvent = Closure<void(TComponent* Sender)>;
using TNetworkTransferEvent = Closure<void(TComponent* Sender, const UnicodeString& Host, TIdIPVersion IPVersion,
                                           std::uint16_t Port, const TByteString& Data)>;
using TByteStringEvent = Closure<void(TComponent* Sender, const TByteString& Data)>;
using TIdStatusEvent = Closure<void(TComponent* Sender, TIdStatus Status, const UnicodeString& Text)>;
using TIPPortStatusEvent =
    Closure<void(TComponent* Sender, TIdStatus Status, const UnicodeString& Host, TIdIPVersion IPVersion)>;
using THostAnnounceEvent = Closure<void(TComponent* Sender, const UnicodeString& Host)>;
using TDataTransferEvent = Closure<void(TComponent* Sender, const void* Buffer, DWORD BufferSize)>;
