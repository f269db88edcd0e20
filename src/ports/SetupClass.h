#pragma once
// Device setup classes as the port lists know them: a class GUID (the key of
// its icon) and the class name. Linux has no setup classes; the enumerator
// gives each port and each parent on its way the class a workshop PC would
// show for it, so the main window can keep choosing icons by GUID.
#include <cstdint>
#include <string_view>

namespace TCommEnumerator {

struct TGUID {
    std::uint32_t D1 = 0;
    std::uint16_t D2 = 0, D3 = 0;
    std::uint8_t D4[8] = {};
    friend bool operator==(const TGUID&, const TGUID&) = default;
};

inline constexpr TGUID GUID_DEVCLASS_PORTS{0x4D36E978, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};
inline constexpr TGUID GUID_DEVCLASS_MODEM{0x4D36E96D, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};
inline constexpr TGUID GUID_DEVCLASS_SYSTEM{0x4D36E97D, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};
inline constexpr TGUID GUID_DEVCLASS_NET{0x4D36E972, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};
inline constexpr TGUID GUID_DEVCLASS_USB{0x36FC9E60, 0xC465, 0x11CF, {0x80, 0x56, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr TGUID GUID_DEVCLASS_BLUETOOTH{0xE0CBF06C, 0xCD8B, 0x4647, {0xBB, 0x8A, 0x26, 0x3B, 0x43, 0xF0, 0xF9, 0x74}};

// The GUID of a class name ("Ports", "Modem", "System", "Net", "USB",
// "Bluetooth"; case ignored); all zero for another name.
TGUID ClassGuidOf(std::string_view className);

}  // namespace TCommEnumerator
