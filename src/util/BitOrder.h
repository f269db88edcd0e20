/*
 * Reverses the byte order or the bit order of fixed-width integers with a fixed number of
 * mask-and-shift steps and no loops. Each step swaps neighbouring groups of 1, 2, 4, 8 and more
 * bits. The 32- and 64-bit bit reversals reverse the bits inside each byte and then hand the
 * result to the byte reversal of the same width.
 */
#pragma once
// Byte-order and bit-order reversals, by swapping progressively larger groups.
#include <cstdint>

namespace BitOrder {

constexpr unsigned revbyte32(unsigned x) {
    std::uint32_t v = x;
    // For 0x11223344 this step gives 0x22114433, and the half swap below then gives 0x44332211.
    v = ((v >> 8) & 0x00FF00FFu) | ((v & 0x00FF00FFu) << 8);
    return (v >> 16) | (v << 16);
}

constexpr std::uint64_t revbyte64(std::uint64_t x) {
    x = ((x >> 8) & 0x00FF00FF00FF00FFull) | ((x & 0x00FF00FF00FF00FFull) << 8);
    x = ((x >> 16) & 0x0000FFFF0000FFFFull) | ((x & 0x0000FFFF0000FFFFull) << 16);
    return (x >> 32) | (x << 32);
}

constexpr unsigned char revbit8(unsigned char x) {
    unsigned v = x;
    v = ((v >> 1) & 0x55u) | ((v & 0x55u) << 1);
    v = ((v >> 2) & 0x33u) | ((v & 0x33u) << 2);
    // After two steps each nibble is reversed, and swapping the nibbles completes it. The cast
    // drops the bits shifted above bit 7, so 0x01 becomes 0x80.
    return static_cast<unsigned char>((v >> 4) | (v << 4));
}

constexpr unsigned short revbit16(unsigned short x) {
    unsigned v = x;
    v = ((v >> 1) & 0x5555u) | ((v & 0x5555u) << 1);
    v = ((v >> 2) & 0x3333u) | ((v & 0x3333u) << 2);
    v = ((v >> 4) & 0x0F0Fu) | ((v & 0x0F0Fu) << 4);
    return static_cast<unsigned short>((v >> 8) | (v << 8));
}

constexpr unsigned revbit32(unsigned x) {
    std::uint32_t v = x;
    v = ((v >> 1) & 0x55555555u) | ((v & 0x55555555u) << 1);
    v = ((v >> 2) & 0x33333333u) | ((v & 0x33333333u) << 2);
    v = ((v >> 4) & 0x0F0F0F0Fu) | ((v & 0x0F0F0F0Fu) << 4);
    return revbyte32(v);
}

constexpr std::uint64_t revbit64(std::uint64_t x) {
    x = ((x >> 1) & 0x5555555555555555ull) | ((x & 0x5555555555555555ull) << 1);
    x = ((x >> 2) & 0x3333333333333333ull) | ((x & 0x3333333333333333ull) << 2);
    x = ((x >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((x & 0x0F0F0F0F0F0F0F0Full) << 4);
    return revbyte64(x);
}

}  // namespace BitOrder
