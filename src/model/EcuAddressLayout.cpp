/*
 * Converts between a numeric ECU address and the four setting bytes that store it, choosing one of
 * three layouts by protocol number. AddressOf reads the bytes, BytesOf writes them and refuses any
 * address the layout cannot hold, and AddressForm describes the accepted form as text. All three
 * share LayoutOf and the 29-bit frame constants, so bytes from BytesOf read back through AddressOf
 * as the same address.
 */
#include "model/EcuAddressLayout.h"

#include <cstdio>

namespace model::ecu {

namespace {

enum class TLayout { Can29, Can11, OneByte };

// By the OBD protocol (setting 192): CAN at 500 and 250 kbit/s, with 11-bit (2, 4) or 29-bit (3, 5) identifiers.
TLayout LayoutOf(int protocol) {
    switch (protocol) {
    case 3:
    case 5: return TLayout::Can29;
    case 2:
    case 4: return TLayout::Can11;
    default: return TLayout::OneByte;
    }
}

// The physical request identifier of 29-bit CAN: priority 18, target DA, the ECU, the tester F1.
constexpr std::uint8_t kCan29Priority = 0x18, kCan29Physical = 0xDA, kCan29Tester = 0xF1;
constexpr std::uint32_t kCan29Frame = std::uint32_t(kCan29Priority) << 24 | std::uint32_t(kCan29Physical) << 16 | kCan29Tester;
// The mask clears only bits 15-8, so only the ECU byte may vary: 0x18DA10F1 passes, 0x18DB10F1
// fails.
constexpr std::uint32_t kCan29FrameMask = 0xFFFF00FFu;
constexpr std::uint32_t kCan11Largest = 0x7FF;
constexpr std::uint32_t kOneByteLargest = 0xFF;

}  // namespace

std::uint32_t AddressOf(int protocol, const TEcuAddressBytes& bytes) {
    if (LayoutOf(protocol) == TLayout::Can29)
        return std::uint32_t(bytes[3]) << 24 | std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[0]) << 8 | bytes[1];
    return std::uint32_t(bytes[3]) << 24 | std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[1]) << 8 | bytes[0];
}

std::optional<TEcuAddressBytes> BytesOf(int protocol, std::uint32_t address) {
    switch (LayoutOf(protocol)) {
    case TLayout::Can29:
        if ((address & kCan29FrameMask) != kCan29Frame) return std::nullopt;
        // Example: 0x18DA10F1 becomes {0x10, 0xF1, 0xDA, 0x18}, which AddressOf reads back as
        // 0x18DA10F1.
        return TEcuAddressBytes{std::uint8_t(address >> 8), kCan29Tester, kCan29Physical, kCan29Priority};
    case TLayout::Can11:
        if (address > kCan11Largest) return std::nullopt;
        // Example: 0x7E0 becomes {0xE0, 0x07, 0, 0}.
        return TEcuAddressBytes{std::uint8_t(address), std::uint8_t(address >> 8), 0, 0};
    case TLayout::OneByte:
        if (address > kOneByteLargest) return std::nullopt;
        return TEcuAddressBytes{std::uint8_t(address), 0, 0, 0};
    }
    return std::nullopt;
}

std::string AddressForm(int protocol) {
    char text[32];
    switch (LayoutOf(protocol)) {
    case TLayout::Can29:
        std::snprintf(text, sizeof text, "%02X%02Xxx%02X", unsigned(kCan29Priority), unsigned(kCan29Physical),
                      unsigned(kCan29Tester));
        return text;
    case TLayout::Can11:
        std::snprintf(text, sizeof text, "00000xxx (xxx = 000-%03X)", unsigned(kCan11Largest));
        return text;
    case TLayout::OneByte: return "000000xx";
    }
    return {};
}

}  // namespace model::ecu
