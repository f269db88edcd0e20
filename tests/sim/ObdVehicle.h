#pragma once
// The car's OBD-II side as an OBD source reads it (the controller's built-in
// OBD, requests of context 5, or the OBD module, context 6): its supported
// PIDs, the PID selection, the trouble codes and the live OBD block.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "sim/Answer.h"

namespace sim {

class Controller;
class ObdModule;

struct ObdVehicle {
    using Code = std::array<std::uint8_t, 2>;  // the two bytes as the car sends them (P0301 = 03 01)

    // Supported PIDs (1-255); the reply's bitmap is built from them.
    std::vector<std::uint8_t> supported{0x01, 0x03, 0x04, 0x05, 0x06, 0x07, 0x0C, 0x0D, 0x10, 0x11, 0x1C, 0x20, 0x21};
    // PIDs the source reads on its own, and those the PC chose (at most 10 together).
    std::vector<std::uint8_t> required;
    std::vector<std::uint8_t> selected;
    // The data bytes of each PID in the live block, as many as the PID has.
    std::map<std::uint8_t, Bytes> values;
    std::vector<Code> stored, pending, permanent;
    // The live block's head.
    std::uint8_t linkState = 12, protocol = 6, errorBits = 0, modeValue = 0;
    std::uint8_t number4 = 0, number5 = 0;
    // ECUs that answered, and which one the source talks to (1-based, 0 none).
    std::vector<std::uint32_t> ecus{0x18DAF110};
    std::uint8_t selectedEcu = 1;
    std::size_t erasures = 0;  // how often the codes were erased (request 4)
    // The controller's OBD socket is wired to the car: the live frames of a
    // controller with a built-in OBD carry the car's OBD block (without, they
    // carry the block of a link that is down).
    bool pluggedToController = false;

    static constexpr std::size_t kMaxPids = 10;

    // The OBD block after its length byte: head, then the required and selected
    // PIDs that have values (the values flag is set only when there are any).
    Bytes block() const;
    static Bytes unpluggedBlock();
    Bytes supportedReply() const;
    Bytes selectionReply() const;
};

// Registers the OBD requests on the controller (context 5) and on the module
// (context 6), both answering from the same car.
void serveObd(ObdVehicle& vehicle, Controller& controller);
void serveObd(ObdVehicle& vehicle, ObdModule& module);

}  // namespace sim
