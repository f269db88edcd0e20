/*
 * Test helpers that build wire frames of both formats from plain data, join byte strings, make
 * repeatable fill patterns and produce the 16-bit ids held in reply slots. Each frame builder
 * sizes a buffer as header plus data, initializes the header in place, copies the data behind it
 * and then calls PrepareSend with no new key. Because of that, the same arguments always give the
 * same bytes, which the known-answer and acceptance tests depend on.
 */
#pragma once
// Small builders of frames for the protocol tests.
#include "protocol/IxenPacketHeader1.h"
#include "protocol/IxenPacketHeader2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testing_frames {

using Bytes = std::vector<std::uint8_t>;

// A format-1 frame prepared for sending with a fixed key (no new key), so the
// result is repeatable: plain data in, wire bytes out.
inline Bytes Frame1(TDevType1 type, TBool8 first, TDevContext1 context, std::uint8_t message, const Bytes& data,
                    std::uint8_t key = 21, TBool8 second = 0) {
    // The format-1 header length field gets the data length, not the frame length. The key
    // argument is fixed, so PrepareSend codes with it unchanged.
    Bytes f(IxenPacketHeader1_t_::DataOffset + data.size());
    auto* h = reinterpret_cast<IxenPacketHeader1_t_*>(f.data());
    h->Initialize(type, first, second, context, message, std::uint16_t(data.size()), key);
    std::copy(data.begin(), data.end(), f.begin() + IxenPacketHeader1_t_::DataOffset);
    h->PrepareSend(unsigned(f.size()), false);
    return f;
}

inline Bytes Frame2(TDevType2 source, TDevType2 destination, TDevContext2 message, const Bytes& data,
                    std::uint8_t key = 77) {
    Bytes f(IxenPacketHeader2_t_::DataOffset + data.size());
    auto* h = reinterpret_cast<IxenPacketHeader2_t_*>(f.data());
    // Unlike Frame1, format 2 states the whole frame length, header included. The key is written
    // after Initialize, so it is the one PrepareSend codes with.
    h->Initialize(source, destination, message, std::uint16_t(f.size()));
    h->Key = key;
    std::copy(data.begin(), data.end(), f.begin() + IxenPacketHeader2_t_::DataOffset);
    h->PrepareSend(unsigned(f.size()), false);
    return f;
}

// Appends the parts in the order given; an empty list gives an empty vector.
inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Byte i is start + 7i modulo 256, so the default start of 1 gives 1, 8, 15, 22 and so on.
inline Bytes Pattern(std::size_t n, std::uint8_t start = 1) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = std::uint8_t(start + i * 7);
    return b;
}

inline std::uint16_t Id1(TDevType1 type, TBool8 first, TDevContext1 context, std::uint8_t message) {
    IxenPacketMsg1_t_ id;
    id.Initialize(type, first, context, message);
    return id.Value();
}

inline std::uint16_t Id2(TDevType2 device, TDevContext2 message) {
    IxenPacketMsgS2_t_ id;
    id.Initialize(device, message);
    return id.Value();
}

// Value a reply slot holds when no reply is expected in it.
inline constexpr std::uint16_t kNoId = 0xFFFF;

}  // namespace testing_frames
