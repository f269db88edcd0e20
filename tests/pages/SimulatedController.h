#pragma once
// The controller halvane-sim plays, as the oscilloscope's tests need it: its
// identification taken into a model (as a connection evaluates it) and its
// live frames as the view stores them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/Sterownik.h"
#include "sim/EngineState.h"
#include "sim/Identity.h"

namespace pages_test {

// The model as the simulated master's identification leaves it: the block, the
// controller information decoded from it and the injection times' scales.
inline void IdentifyAsSimulated(TSterownik& model) {
    const sim::Bytes block = sim::Identity{}.block(1);
    std::copy(block.begin(), block.end(), model.images().identification);
    model.ControllerInfo() = model.DecodeIdentification(model.images().identification);
    model.ApplyInjectionTimeScales();
}

// A live frame of the simulated master with this engine: the packet header
// (left 0) and the frame's data, cut or padded to size bytes.
inline std::vector<std::uint8_t> SimulatedRecord(const sim::EngineState& engine, std::size_t size) {
    constexpr std::size_t kPacketHeader = 6;
    const sim::Bytes data = sim::buildLiveData(engine, sim::Identity{}.liveFrameOptions());
    std::vector<std::uint8_t> record(size, 0);
    if (size > kPacketHeader)
        std::copy_n(data.begin(), std::min(data.size(), size - kPacketHeader), record.begin() + kPacketHeader);
    return record;
}

}  // namespace pages_test
