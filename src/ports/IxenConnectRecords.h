#pragma once
// The records of the LAN module client: a module's address, its
// configuration as read with the configuration command, the wireless
// networks it reports, and one known module with all of that. Texts the
// module sends are byte strings, kept as they came.
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "ports/NetworkTypes.h"

struct TNetworkAddress {
    UnicodeString Address;
    UnicodeString Name;
    TIdIPVersion IPVersion = Id_IPv4;

    TNetworkAddress() = default;
    TNetworkAddress(const UnicodeString& address, TIdIPVersion version)
        : Address(address), Name(address), IPVersion(version) {}
    TNetworkAddress(const UnicodeString& address, const UnicodeString& name, TIdIPVersion version)
        : Address(address), Name(name), IPVersion(version) {}
};

using AnsiString = std::string;

struct TWLANKey {
    AnsiString Text1, Text2, Text3;
    TWLANKey() = default;
    TWLANKey(const AnsiString& text1, const AnsiString& text2) : Text1(text1), Text2(text2) {}
};

struct TWLANItem {
    // A network whose strength did not read as a number.
    static constexpr std::int32_t NoValue = INT32_MIN;
    AnsiString Name;
    std::int32_t Value = NoValue;
    TWLANItem() = default;
    TWLANItem(const AnsiString& name, std::int32_t value) : Name(name), Value(value) {}
    friend bool operator==(const TWLANItem&, const TWLANItem&) = default;
};

using TWLANList = std::vector<TWLANItem>;

struct TIxenConnectConfig {
    AnsiString Text1, Text2;
    TWLANKey Key;
    bool Flag1 = false, Flag2 = false;
    std::int32_t Number = 0;
};

struct TIxenConnectStatus : TNetworkAddress {
    DWORD LastSeen = 0;  // tick count in ms
    TIxenConnectConfig Config;
    TWLANList Networks;

    TIxenConnectStatus() = default;
    TIxenConnectStatus(const UnicodeString& address, const UnicodeString& name, TIdIPVersion version,
                       DWORD tick = 0)
        : TNetworkAddress(address, name, version), LastSeen(tick) {}
};

using TIxenConnectStatusList = std::vector<TIxenConnectStatus>;
