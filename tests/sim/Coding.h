#pragma once
// The simulator's own packet coding for both frame formats, written apart from
// the program's protocol layer so that a fault in one cannot hide itself in the
// other. Only the format-1 seed table (resource "KeyTranslator") is shared.
#include <cstdint>

#include "sim/Bytes.h"

namespace sim {

// Format 1: a 6-byte header (55, key|len-high, checksum, len-low, device, message).
namespace f1 {
constexpr std::size_t kHeader = 6;
constexpr std::uint8_t kStart = 0x55;
constexpr unsigned kMaxData = 1023;

std::uint8_t seedOf(std::uint8_t headerByte1);
// The data is coded for a request (device type 0) of context 2 below message
// 240 ("write" coding) and for a reply of context 1 ("read" coding).
bool isCoded(std::uint8_t deviceByte, std::uint8_t message);

void writeEncode(std::span<std::uint8_t> data, std::uint8_t seed);
void writeDecode(std::span<std::uint8_t> data, std::uint8_t seed);
void readEncode(std::span<std::uint8_t> data, std::uint8_t seed);
void readDecode(std::span<std::uint8_t> data, std::uint8_t seed);

inline std::uint8_t deviceByte(unsigned type, bool first, unsigned context) {
    return static_cast<std::uint8_t>((type << 5) | ((context & 7) << 1) | (first ? 1 : 0));
}
inline unsigned typeOf(std::uint8_t deviceByte) { return deviceByte >> 5; }
inline unsigned contextOf(std::uint8_t deviceByte) { return (deviceByte >> 1) & 7; }
inline bool firstFlagOf(std::uint8_t deviceByte) { return deviceByte & 1; }
inline bool secondFlagOf(std::uint8_t deviceByte) { return deviceByte & 0x10; }
inline unsigned packetLength(ByteView frame) {
    return (((frame[1] & 3u) << 8) | frame[3]) + kHeader;
}

// The three bytes of a lock code travel XORed with a fixed mask (message 243).
void mask3(std::span<std::uint8_t> code);

// A complete frame ready for the line: key 1..63, data coded when the rules say
// so, checksum making the packet sum to 0.
Bytes build(std::uint8_t deviceByte, std::uint8_t message, ByteView plain, std::uint8_t key);
// The plain data of a complete frame (decoded when the frame is coded).
Bytes plainData(ByteView frame);
}  // namespace f1

// Format 2: a 10-byte header (55, message, source, destination, length LE16,
// sub-index, 0, key, checksum); the data is always coded, byte-chained.
namespace f2 {
constexpr std::size_t kHeader = 10;
constexpr std::uint8_t kStart = 0x55;

void encode(std::span<std::uint8_t> data, std::uint8_t key);
void decode(std::span<std::uint8_t> data, std::uint8_t key);

Bytes build(std::uint8_t message, std::uint8_t source, std::uint8_t destination, ByteView plain,
            std::uint8_t key);
Bytes plainData(ByteView frame);
}  // namespace f2

}  // namespace sim
