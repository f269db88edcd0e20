/*
 * Helpers for the simulator's own tests: requests are built with the simulator's format-1 and
 * format-2 coding, and replies are split back into frames with their plain data. A Client owns a
 * Bus and an InProcessLink over it, and drives them on virtual time: write, advance, take what
 * came back. Each request built here takes its key from one static counter, so successive requests
 * in a test carry different keys.
 */
#include "SimClient.h"

#include "sim/Coding.h"

namespace simtest {

namespace {
// Cycles through 1..63 and never gives 0: 0 becomes 1, 62 becomes 63, and 63 wraps to 1.
std::uint8_t nextKey() {
    static std::uint8_t key = 0;
    key = static_cast<std::uint8_t>(key % 63 + 1);
    return key;
}
}  // namespace

// The frame length comes from the header, so a format-1 frame needs 6 bytes and a format-2 frame
// needs 10 before its length can be read. Any other format leaves n at 0 and fails on the first
// byte.
std::vector<Frame> splitFrames(ByteView bytes, int format) {
    std::vector<Frame> frames;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const ByteView rest = bytes.subspan(at);
        std::size_t n = 0;
        if (format == 1 && rest.size() >= 6) n = sim::f1::packetLength(rest);
        if (format == 2 && rest.size() >= 10) n = sim::le16(rest, 4);
        // A cut or unreadable tail fails the test and stops the split. The frames found before it
        // are still returned.
        if (n == 0 || n > rest.size()) {
            ADD_FAILURE() << "incomplete frame at byte " << at << " of " << bytes.size();
            break;
        }
        Frame f{format, Bytes(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(n)), {}};
        f.data = format == 1 ? sim::f1::plainData(f.bytes) : sim::f2::plainData(f.bytes);
        frames.push_back(std::move(f));
        at += n;
    }
    return frames;
}

// The first argument to deviceByte is 0, with toSlave choosing the addressed side.
Bytes request1(std::uint8_t context, std::uint8_t message, ByteView data, bool toSlave) {
    return sim::f1::build(sim::f1::deviceByte(0, toSlave, context), message, data, nextKey());
}

Bytes request2(std::uint8_t message, std::uint8_t destination, ByteView data) {
    // 1 is the source here, which the panel's answers show as their destination. Keys map to 5, 9
    // and so on up to 253.
    return sim::f2::build(message, 1, destination, data, static_cast<std::uint8_t>(nextKey() * 4 + 1));
}

sim::BusConfig quietBus() {
    sim::BusConfig config;
    config.obdModule = false;
    return config;
}

// Payload is offset, then length (both little-endian 16-bit), then the data. The message is
// area*16+15: for example, area 2 gives message 47.
Bytes writeRequest(unsigned area, unsigned offset, ByteView data) {
    Bytes payload;
    payload.reserve(4 + data.size());
    sim::putLe16(payload, offset);
    sim::putLe16(payload, static_cast<unsigned>(data.size()));
    payload.insert(payload.end(), data.begin(), data.end());
    return request1(2, static_cast<std::uint8_t>(area * 16 + 15), payload);
}

Bytes writePageRequest(unsigned area, unsigned page, ByteView data) {
    return request1(2, static_cast<std::uint8_t>(area * 16 + page), data);
}

// Anything the link hands over within 'wait' is returned, however many frames that makes.
Bytes Client::exchangeRaw(ByteView request, Micros wait) {
    link.write(request);
    link.advanceBy(wait);
    return link.takeReceived();
}

// On zero or several frames this records a failure and returns an empty Frame, so callers must not
// index its bytes blindly.
Frame Client::ask(ByteView request, int format) {
    auto frames = exchange(request, 50 * kMs, format);
    if (frames.size() != 1) {
        ADD_FAILURE() << "expected one frame, got " << frames.size();
        return {};
    }
    return frames.front();
}

}  // namespace simtest
