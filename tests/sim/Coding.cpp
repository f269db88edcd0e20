/*
 * Implements the two frame codings the simulated devices put on the line and take off it. For
 * format 1, build fills the six-byte header and codes the data with the write or read chain that
 * isCoded picks, seeded from the resource table entry for header byte 1. It then sets byte 2 so
 * the frame's bytes sum to 0, and plainData reverses the same choice. Format 2 always chains its
 * data from the key stored in header byte 8 and puts its checksum in byte 9. Each decoder undoes
 * its encoder only with the same seed or key and start counter.
 */
#include "sim/Coding.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Resources.h"

namespace sim {

namespace f1 {

std::uint8_t seedOf(std::uint8_t headerByte1) {
    // The table loads once, on the first call. A resource that is missing or not exactly 256 bytes
    // throws, and after a throw the static stays uninitialised, so the next call tries again.
    static const platform::ResourceBytes table = [] {
        auto found = platform::FindResource("KeyTranslator");
        if (!found || found->size() != 256) throw std::runtime_error("KeyTranslator resource missing");
        return *found;
    }();
    return table[headerByte1];
}

bool isCoded(std::uint8_t deviceByte, std::uint8_t message) {
    const unsigned context = contextOf(deviceByte);
    // Requests (type 0) are coded only in context 2 below message 0xF0, and every other type only
    // in context 1. For example, device byte 0x04 (type 0, context 2) is coded with message 0x10
    // but not with 0xF3.
    if (typeOf(deviceByte) == 0) return context == 2 && message < 0xF0;
    return context == 1;
}

void writeEncode(std::span<std::uint8_t> data, std::uint8_t seed) {
    for (auto& b : data) {
        const std::uint8_t plain = b;
        b = plain ^ seed;
        // The next seed is this byte's plain value, which writeDecode recovers by the XOR before
        // it chains on, so both sides carry the same seed.
        seed = plain;
    }
}

void writeDecode(std::span<std::uint8_t> data, std::uint8_t seed) {
    for (auto& b : data) {
        b ^= seed;
        seed = b;
    }
}

// The read coding mixes in a counter that starts at the frame offset of the
// first data byte, so the same data codes differently at each position.
void readEncode(std::span<std::uint8_t> data, std::uint8_t seed) {
    std::uint8_t counter = kHeader;
    for (auto& b : data) {
        const std::uint8_t plain = b;
        b = plain ^ seed ^ counter;
        seed = plain ^ counter;
        ++counter;
    }
}

void readDecode(std::span<std::uint8_t> data, std::uint8_t seed) {
    std::uint8_t counter = kHeader;
    for (auto& b : data) {
        const std::uint8_t coded = b;
        b = coded ^ seed ^ counter;
        // seed ^ coded equals plain ^ counter, the same next seed readEncode takes, so the two
        // chains stay in step; the 8-bit counter wraps after 250 bytes.
        seed ^= coded;
        ++counter;
    }
}

void mask3(std::span<std::uint8_t> code) {
    static constexpr std::uint8_t kMask[3] = {0x5A, 0x17, 0xD2};
    // Codes shorter than three bytes mask only the bytes present, and since XOR undoes itself, the
    // same call both masks and unmasks.
    for (std::size_t i = 0; i < code.size() && i < 3; ++i) code[i] ^= kMask[i];
}

Bytes build(std::uint8_t deviceByte, std::uint8_t message, ByteView plain, std::uint8_t key) {
    // The length field has 10 bits (the top 2 in byte 1 below the key, the low 8 in byte 3), so
    // data beyond 1023 bytes is cut off.
    const unsigned n = plain.size() > kMaxData ? kMaxData : static_cast<unsigned>(plain.size());
    Bytes frame(kHeader + n);
    frame[0] = kStart;
    // Only the key's low six bits are kept, so key 65 is written as 1. The seed is then looked up
    // from this whole byte, length bits included.
    frame[1] = static_cast<std::uint8_t>(((key & 0x3F) << 2) | (n >> 8));
    frame[3] = static_cast<std::uint8_t>(n);
    frame[4] = deviceByte;
    frame[5] = message;
    std::copy(plain.begin(), plain.begin() + n, frame.begin() + kHeader);
    std::span<std::uint8_t> data(frame.data() + kHeader, n);
    if (isCoded(deviceByte, message)) {
        if (typeOf(deviceByte) == 0)
            writeEncode(data, seedOf(frame[1]));
        else
            readEncode(data, seedOf(frame[1]));
    }
    // Byte 2 is still 0 here, so negating the sum makes the whole frame sum to 0 modulo 256; for
    // example, a sum of 0x30 gives 0xD0.
    frame[2] = static_cast<std::uint8_t>(-byteSum(frame));
    return frame;
}

Bytes plainData(ByteView frame) {
    // The end comes from the header's length, not the span's size, so the frame must hold at least
    // that many bytes.
    Bytes data(frame.begin() + kHeader, frame.begin() + packetLength(frame));
    if (isCoded(frame[4], frame[5])) {
        if (typeOf(frame[4]) == 0)
            writeDecode(data, seedOf(frame[1]));
        else
            readDecode(data, seedOf(frame[1]));
    }
    return data;
}

}  // namespace f1

namespace f2 {

namespace {
std::uint8_t rotateRight(std::uint8_t v) { return static_cast<std::uint8_t>((v >> 1) | (v << 7)); }
std::uint8_t rotateLeft(std::uint8_t v) { return static_cast<std::uint8_t>((v << 1) | (v >> 7)); }
}  // namespace

// Each coded byte becomes the key of the next, so one changed byte changes the
// rest of the frame.
void encode(std::span<std::uint8_t> data, std::uint8_t key) {
    std::uint8_t counter = 107;
    for (auto& b : data) {
        // The mask mixes the running key with a counter that starts at 107 and wraps at 256; for
        // example, key 1 on the first byte gives 107 - 77 = 30.
        const auto mask = static_cast<std::uint8_t>(counter - 77 * key);
        b = rotateRight(static_cast<std::uint8_t>(mask ^ b));
        key = b;
        ++counter;
    }
}

void decode(std::span<std::uint8_t> data, std::uint8_t key) {
    std::uint8_t counter = 107;
    for (auto& b : data) {
        const std::uint8_t coded = b;
        const auto mask = static_cast<std::uint8_t>(counter - 77 * key);
        // Rotating left undoes encode's right rotation before the XOR, and the next key is the
        // coded byte, just as in encode.
        b = static_cast<std::uint8_t>(rotateLeft(coded) ^ mask);
        key = coded;
        ++counter;
    }
}

Bytes build(std::uint8_t message, std::uint8_t source, std::uint8_t destination, ByteView plain,
            std::uint8_t key) {
    const std::size_t length = kHeader + plain.size();
    Bytes frame(length);
    frame[0] = kStart;
    frame[1] = message;
    frame[2] = source;
    frame[3] = destination;
    // The length counts the header too, and above 65535 it is truncated.
    frame[4] = static_cast<std::uint8_t>(length);
    frame[5] = static_cast<std::uint8_t>(length >> 8);
    frame[8] = key;
    std::copy(plain.begin(), plain.end(), frame.begin() + kHeader);
    encode(std::span<std::uint8_t>(frame.data() + kHeader, plain.size()), key);
    frame[9] = static_cast<std::uint8_t>(-byteSum(frame));
    return frame;
}

Bytes plainData(ByteView frame) {
    const unsigned length = le16(frame, 4);
    // A header length below 10 yields empty data instead of a reversed range.
    Bytes data(frame.begin() + kHeader, frame.begin() + (length > kHeader ? length : kHeader));
    decode(data, frame[8]);
    return data;
}

}  // namespace f2

}  // namespace sim
