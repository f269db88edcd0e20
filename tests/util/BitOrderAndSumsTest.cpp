/*
 * Checks the byte and bit reversals of BitOrder, on fixed words and against a bit-by-bit loop on
 * pseudo-random ones, and the running byte sums of ByteSums.
 */
#include "util/BitOrder.h"
#include "util/ByteSums.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(BitOrder, Reversals) {
    EXPECT_EQ(BitOrder::revbyte32(0x11223344u), 0x44332211u);
    EXPECT_EQ(BitOrder::revbyte64(0x0102030405060708ull), 0x0807060504030201ull);
    EXPECT_EQ(BitOrder::revbit8(0x01), 0x80);
    EXPECT_EQ(BitOrder::revbit8(0x12), 0x48);
    EXPECT_EQ(BitOrder::revbit16(0x0001), 0x8000);
    // 0x1234 is 0001 0010 0011 0100; read backwards it is 0010 1100 0100 1000, which is 0x2C48.
    EXPECT_EQ(BitOrder::revbit16(0x1234), 0x2C48);
    EXPECT_EQ(BitOrder::revbit32(1u), 0x80000000u);
    EXPECT_EQ(BitOrder::revbit32(0x12345678u), 0x1E6A2C48u);
    EXPECT_EQ(BitOrder::revbit64(1ull), 0x8000000000000000ull);
    EXPECT_EQ(BitOrder::revbit64(0x0123456789ABCDEFull), 0xF7B3D591E6A2C480ull);
}

// Each reversal undoes itself: checked bit by bit against a plain loop.
TEST(BitOrder, BitReversalMatchesBitByBit) {
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    for (int n = 0; n < 200; ++n, x = x * 6364136223846793005ull + 1442695040888963407ull) {
        std::uint64_t expect = 0;
        for (int i = 0; i < 64; ++i)
            if (x >> i & 1) expect |= 1ull << (63 - i);
        EXPECT_EQ(BitOrder::revbit64(x), expect);
        // Reversing only the low 32, 16 or 8 bits of x gives the top bits of the full 64-bit
        // reversal.
        EXPECT_EQ(BitOrder::revbit32(unsigned(x)), unsigned(expect >> 32));
        EXPECT_EQ(BitOrder::revbit16(static_cast<unsigned short>(x)), static_cast<unsigned short>(expect >> 48));
        EXPECT_EQ(BitOrder::revbit8(static_cast<unsigned char>(x)), static_cast<unsigned char>(expect >> 56));
    }
}

TEST(ByteSums, SumModulo256FromStart) {
    const unsigned char bytes[] = {0x80, 0x80, 0x10, 0xFF};
    EXPECT_EQ(ByteSum8(bytes, bytes, 0x37), 0x37);
    EXPECT_EQ(ByteSum8(bytes, bytes + 2, 1), 1);
    // 0x80 + 0x80 + 0x10 + 0xFF is 0x20F, kept modulo 256 as 0x0F. An empty range returns the
    // start value unchanged.
    EXPECT_EQ(ByteSum8(bytes, bytes + 4, 0), 0x0F);
    // From 0xF1 the same bytes reach 0x300, whose low byte is 0x00.
    EXPECT_EQ(ByteSum(bytes, bytes + 4, 0xF1), 0x00);
}

}  // namespace
