/*
 * Maps a setup class name to its class GUID by a case-insensitive match against a fixed table of
 * six names, and returns an all-zero GUID for any other name.
 */
#include "ports/SetupClass.h"

#include <strings.h>

#include <string>

namespace TCommEnumerator {

TGUID ClassGuidOf(std::string_view className) {
    static constexpr std::pair<const char*, TGUID> known[] = {
        {"Ports", GUID_DEVCLASS_PORTS}, {"Modem", GUID_DEVCLASS_MODEM}, {"System", GUID_DEVCLASS_SYSTEM},
        {"Net", GUID_DEVCLASS_NET},     {"USB", GUID_DEVCLASS_USB},     {"Bluetooth", GUID_DEVCLASS_BLUETOOTH},
    };
    // strcasecmp needs NUL-terminated strings, which a string_view does not guarantee, hence this
    // copy.
    const std::string name(className);
    for (const auto& [n, guid] : known)
        if (::strcasecmp(n, name.c_str()) == 0) return guid;
    return {};
}

}  // namespace TCommEnumerator
