#pragma once
// The ECU address in settings 200-203, laid out by the OBD protocol: CAN
// with 29-bit identifiers keeps the identifier 18 DA xx F1 (xx in 200, F1
// in 201, DA in 202, 18 in 203), CAN with 11-bit identifiers an address of
// 11 bits (its low byte in 200, bits 10-8 in 201), any other protocol one
// address byte (in 200). What is shown is what is stored: an address that
// a layout holds is written as bytes that read back as that address, and
// one it cannot hold is never written in a changed form.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace model::ecu {

using TEcuAddressBytes = std::array<std::uint8_t, 4>;  // settings 200 to 203

// The address that the settings hold, read in the protocol's layout.
std::uint32_t AddressOf(int protocol, const TEcuAddressBytes& bytes);

// The settings that hold the address in the protocol's layout; nothing when the layout cannot hold it.
std::optional<TEcuAddressBytes> BytesOf(int protocol, std::uint32_t address);

// The form of the addresses the protocol's layout holds, as the installer types them ("18DAxxF1").
std::string AddressForm(int protocol);

}  // namespace model::ecu
