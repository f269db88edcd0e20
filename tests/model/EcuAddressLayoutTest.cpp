// The ECU address in settings 200-203 by the OBD protocol's layout: which
// addresses each layout holds and in which bytes, the form each names, and
// the address shown after the protocol changed, which saves back as the same
// bytes or not at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "model/EcuAddressLayout.h"

namespace {

using model::ecu::TEcuAddressBytes;

constexpr int kLastProtocol = 10;

std::string Trace(int protocol, std::uint32_t address) {
    char text[48];
    std::snprintf(text, sizeof text, "protocol %d address %08X", protocol, unsigned(address));
    return text;
}

TEST(EcuAddressLayout, EachLayoutHoldsItsAddressesAndRefusesTheRest) {
    const struct {
        int protocol;
        std::uint32_t address;
        std::optional<TEcuAddressBytes> bytes;  // 200 to 203; none: the layout cannot hold the address
    } cases[] = {
        // 29-bit CAN: the physical request identifier 18 DA xx F1, nothing else.
        {3, 0x18DA10F1, TEcuAddressBytes{0x10, 0xF1, 0xDA, 0x18}},
        {5, 0x18DA00F1, TEcuAddressBytes{0x00, 0xF1, 0xDA, 0x18}},
        {5, 0x18DAFFF1, TEcuAddressBytes{0xFF, 0xF1, 0xDA, 0x18}},
        {3, 0x10, std::nullopt},
        {3, 0x1234, std::nullopt},
        {3, 0x0000E807, std::nullopt},
        {3, 0x18DAF110, std::nullopt},
        {5, 0x18DB10F1, std::nullopt},
        {3, 0x19DA10F1, std::nullopt},
        {3, 0x18DA10F2, std::nullopt},
        // 11-bit CAN: 000 to 7FF.
        {4, 0x7E8, TEcuAddressBytes{0xE8, 0x07, 0, 0}},
        {2, 0x7FF, TEcuAddressBytes{0xFF, 0x07, 0, 0}},
        {2, 0, TEcuAddressBytes{0, 0, 0, 0}},
        {4, 0x800, std::nullopt},
        {2, 0xFFFF, std::nullopt},
        {4, 0x18DAF110, std::nullopt},
        // Every other protocol: one byte.
        {1, 0x42, TEcuAddressBytes{0x42, 0, 0, 0}},
        {0, 0xFF, TEcuAddressBytes{0xFF, 0, 0, 0}},
        {8, 0x33, TEcuAddressBytes{0x33, 0, 0, 0}},
        {10, 0x01, TEcuAddressBytes{0x01, 0, 0, 0}},
        {1, 0x100, std::nullopt},
        {8, 0x1234, std::nullopt},
        {1, 0x7E8, std::nullopt},
        {6, 0x18DA10F1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Trace(c.protocol, c.address));
        const std::optional<TEcuAddressBytes> bytes = model::ecu::BytesOf(c.protocol, c.address);
        EXPECT_EQ(bytes, c.bytes);
        if (bytes) {
            EXPECT_EQ(model::ecu::AddressOf(c.protocol, *bytes), c.address) << "read back as written";
        }
    }
}

TEST(EcuAddressLayout, TheFormEachProtocolTakes) {
    const struct {
        int protocol;
        const char* form;
    } cases[] = {
        {3, "18DAxxF1"}, {5, "18DAxxF1"}, {2, "00000xxx (xxx = 000-7FF)"}, {4, "00000xxx (xxx = 000-7FF)"},
        {0, "000000xx"}, {1, "000000xx"}, {6, "000000xx"}, {10, "000000xx"},
    };
    for (const auto& c : cases) EXPECT_EQ(model::ecu::AddressForm(c.protocol), c.form) << c.protocol;
}

// Bytes laid out for one protocol and read in another's layout, as the protocol dialog shows them once the
// protocol changed: saving the shown address writes the same bytes again, or the layout refuses it.
TEST(EcuAddressLayout, AnAddressShownAfterAProtocolChangeSavesBackAsTheSameBytesOrNotAtAll) {
    const std::uint32_t addresses[] = {0x00, 0x07, 0x10, 0x42, 0xFF, 0x700, 0x7E8, 0x7FF, 0x18DA10F1, 0x18DA00F1};
    int refused = 0, kept = 0;
    for (int from = 0; from <= kLastProtocol; ++from) {
        for (std::uint32_t address : addresses) {
            const std::optional<TEcuAddressBytes> stored = model::ecu::BytesOf(from, address);
            if (!stored) continue;
            for (int to = 0; to <= kLastProtocol; ++to) {
                SCOPED_TRACE(Trace(from, address) + " read for protocol " + std::to_string(to));
                const std::uint32_t shown = model::ecu::AddressOf(to, *stored);
                const std::optional<TEcuAddressBytes> saved = model::ecu::BytesOf(to, shown);
                if (!saved) {
                    ++refused;
                    continue;
                }
                ++kept;
                EXPECT_EQ(*saved, *stored);
            }
        }
    }
    // Both outcomes occur: the same layout keeps the address, a different one mostly refuses it.
    EXPECT_GT(refused, 0);
    EXPECT_GT(kept, 0);
}

}  // namespace
