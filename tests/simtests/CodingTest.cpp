// The simulator's own coding, against values worked out by hand from the rules.
#include <gtest/gtest.h>

#include <numeric>

#include "sim/Coding.h"

namespace {

using sim::Bytes;

Bytes sample(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return b;
}

TEST(Format1Coding, HandWorkedValues) {
    // Write coding: XOR with the previous plain byte, so a run codes as zeros.
    Bytes w{0x10, 0x10, 0x10, 0x33};
    sim::f1::writeEncode(w, 0xA5);
    EXPECT_EQ(w, (Bytes{0xB5, 0x00, 0x00, 0x23}));
    // Read coding mixes in the frame offset, starting at 6.
    Bytes r{0x00, 0x00, 0x00};
    sim::f1::readEncode(r, 0x00);
    EXPECT_EQ(r, (Bytes{0x06, 0x01, 0x0F}));
}

TEST(Format1Coding, DecodeUndoesEncodeForEverySeedAndLongData) {
    const Bytes plain = sample(300);  // the read counter wraps past 255
    for (unsigned seed = 0; seed < 256; seed += 17) {
        Bytes w = plain, r = plain;
        sim::f1::writeEncode(w, static_cast<std::uint8_t>(seed));
        sim::f1::readEncode(r, static_cast<std::uint8_t>(seed));
        EXPECT_NE(w, plain);
        EXPECT_NE(r, plain);
        sim::f1::writeDecode(w, static_cast<std::uint8_t>(seed));
        sim::f1::readDecode(r, static_cast<std::uint8_t>(seed));
        EXPECT_EQ(w, plain) << seed;
        EXPECT_EQ(r, plain) << seed;
    }
}

TEST(Format1Coding, WhichFramesAreCoded) {
    struct Case {
        std::uint8_t device, message;
        bool coded;
    } cases[] = {
        {0x04, 0x35, true},   // request, context 2
        {0x04, 0xF5, false},  // request, context 2, message 240 and above
        {0x02, 0x80, false},  // request, context 1
        {0x24, 0x8F, false},  // reply, context 2
        {0x22, 0x80, true},   // reply, context 1, any message
        {0x22, 0xF1, true},
        {0x43, 0x60, true},   // slave reply, context 1
        {0x26, 0x0A, false},  // live frame
    };
    for (const auto& c : cases) EXPECT_EQ(sim::f1::isCoded(c.device, c.message), c.coded) << int(c.device);
}

TEST(Format1Frame, HeaderChecksumAndLength) {
    const Bytes data = sample(1023);
    const Bytes frame = sim::f1::build(0x22, 0x10, data, 21);
    ASSERT_EQ(frame.size(), 1029u);
    EXPECT_EQ(frame[0], 0x55);
    EXPECT_EQ(frame[1], 21 << 2 | 3);  // key bits 7-2, length bits 9-8
    EXPECT_EQ(frame[3], 0xFF);
    EXPECT_EQ(sim::byteSum(frame), 0);
    EXPECT_EQ(sim::f1::packetLength(frame), 1029u);
    EXPECT_EQ(sim::f1::plainData(frame), data);
    // The seed comes from the whole of byte 1: another key codes differently.
    EXPECT_NE(sim::f1::build(0x22, 0x10, data, 22), frame);
}

TEST(Format1Frame, DeviceBytes) {
    EXPECT_EQ(sim::f1::deviceByte(1, true, 3), 0x27);
    EXPECT_EQ(sim::f1::deviceByte(0, false, 2), 0x04);
    EXPECT_EQ(sim::f1::deviceByte(4, false, 6), 0x8C);
}

TEST(Format2Coding, HandWorkedValues) {
    // Key 1, counter 107: mask 30, rotated right gives 0x0F, which keys the next byte.
    Bytes b{0x00, 0x00};
    sim::f2::encode(b, 1);
    EXPECT_EQ(b, (Bytes{0x0F, 0xF4}));
}

TEST(Format2Coding, ChainedCodingRoundTripAndSpread) {
    const Bytes plain = sample(700);
    for (unsigned key : {1u, 77u, 255u}) {
        Bytes coded = plain;
        sim::f2::encode(coded, static_cast<std::uint8_t>(key));
        Bytes changed = plain;
        changed[10] ^= 1;
        sim::f2::encode(changed, static_cast<std::uint8_t>(key));
        EXPECT_TRUE(std::equal(coded.begin(), coded.begin() + 10, changed.begin()));
        for (std::size_t i = 10; i < coded.size(); ++i) EXPECT_NE(coded[i], changed[i]) << i;
        sim::f2::decode(coded, static_cast<std::uint8_t>(key));
        EXPECT_EQ(coded, plain);
    }
}

TEST(Format2Frame, HeaderAndChecksum) {
    const Bytes data = sample(55);
    const Bytes frame = sim::f2::build(5, 4, 1, data, 0x9A);
    ASSERT_EQ(frame.size(), 65u);
    EXPECT_EQ(frame[0], 0x55);
    EXPECT_EQ(frame[1], 5);
    EXPECT_EQ(frame[2], 4);
    EXPECT_EQ(frame[3], 1);
    EXPECT_EQ(sim::le16(frame, 4), 65);
    EXPECT_EQ(frame[6], 0);
    EXPECT_EQ(frame[8], 0x9A);
    EXPECT_EQ(sim::byteSum(frame), 0);
    EXPECT_EQ(sim::f2::plainData(frame), data);
}

}  // namespace
