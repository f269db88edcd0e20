#pragma once
// A scripted PC for the simulator's own tests: builds requests with the
// simulator's coding, talks through the in-process link on virtual time and
// splits what comes back into frames.
#include <gtest/gtest.h>

#include "sim/Bus.h"
#include "sim/InProcessLink.h"

namespace simtest {

using sim::Bytes;
using sim::ByteView;
using sim::Micros;

constexpr Micros kMs = 1000;

// A received frame and its plain data.
struct Frame {
    int format = 1;
    Bytes bytes;
    Bytes data;
    std::uint8_t device() const { return bytes[4]; }
    std::uint8_t message() const { return format == 1 ? bytes[5] : bytes[1]; }
    std::size_t size() const { return bytes.size(); }
};

// Splits a byte stream that holds whole frames of one format.
std::vector<Frame> splitFrames(ByteView bytes, int format = 1);

Bytes request1(std::uint8_t context, std::uint8_t message, ByteView data = {}, bool toSlave = false);
Bytes request2(std::uint8_t message, std::uint8_t destination, ByteView data = {});
inline Bytes readRequest(unsigned area, unsigned page, bool toSlave = false) {
    return request1(1, static_cast<std::uint8_t>(area * 16 + page), {}, toSlave);
}
// A bus without the OBD module: no follow-ups behind the acknowledgements.
sim::BusConfig quietBus();

Bytes writeRequest(unsigned area, unsigned offset, ByteView data);       // offset and length form
Bytes writePageRequest(unsigned area, unsigned page, ByteView data);     // whole-page form

class Client {
public:
    explicit Client(sim::BusConfig config = {}) : bus(std::move(config)), link(bus) {}

    // Writes the bytes, lets 'wait' of virtual time pass and returns what came back.
    Bytes exchangeRaw(ByteView request, Micros wait = 50 * kMs);
    std::vector<Frame> exchange(ByteView request, Micros wait = 50 * kMs, int format = 1) {
        return splitFrames(exchangeRaw(request, wait), format);
    }
    // The single frame of a request that has exactly one answer frame.
    Frame ask(ByteView request, int format = 1);

    sim::Bus bus;
    sim::InProcessLink link;
};

}  // namespace simtest
