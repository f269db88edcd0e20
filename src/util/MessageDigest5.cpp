/*
 * Computes MD5 over data fed in pieces. AddData keeps the message's 64-bit bit count in bitsLow_
 * and bitsHigh_, sends each complete 64-byte block to Transform and holds the remainder in block_.
 * FinalDigest pads that remainder, appends the bit count, writes out the four state words and
 * resets. The count also tells where the buffered bytes end, so the count and block_ always change
 * together. Calls run Reset (done by the constructors), then AddData any number of times, then
 * FinalDigest, after which the object is ready for a new message.
 */
#include "util/MessageDigest5.h"

#include <cstring>

namespace {

// MD5 reads message words and writes its length and digest little-endian, whatever the host's byte
// order.
std::uint32_t loadLittleEndian(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void storeLittleEndian(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}

}  // namespace

// The member initializers zero the state, so each constructor calls Reset to set the starting
// values.
TMessageDigest5::TMessageDigest5() { Reset(); }

TMessageDigest5::TMessageDigest5(const void* data, unsigned size) {
    Reset();
    AddData(data, size);
}

void TMessageDigest5::Reset() {
    state_[0] = 0x67452301;
    state_[1] = 0xefcdab89;
    state_[2] = 0x98badcfe;
    state_[3] = 0x10325476;
    bitsLow_ = 0;
    bitsHigh_ = 0;
    // Cleared so that FinalDigest writes nothing until a byte is added.
    dataAdded_ = false;
}

void TMessageDigest5::AddData(const void* data, unsigned size) {
    // Returns before dataAdded_ is set, so a null or empty piece does not count as data.
    if (size == 0 || data == nullptr) return;
    dataAdded_ = true;
    const auto* in = static_cast<const std::uint8_t*>(data);

    // The bytes already buffered are the byte count modulo 64: after 70 bytes, bitsLow_ is 560 and
    // used is 6.
    unsigned used = (bitsLow_ >> 3) & 0x3F;
    const std::uint32_t low = bitsLow_ + (std::uint32_t(size) << 3);
    // The shifted size loses its top three bits, and the sum may wrap. A wrap shows as a smaller
    // result and carries one, and size >> 29 adds the lost bits.
    if (low < bitsLow_) ++bitsHigh_;
    bitsLow_ = low;
    bitsHigh_ += size >> 29;

    if (used != 0) {
        const unsigned room = BLOCKSIZE - used;
        // These bytes do not complete the block, so they wait in block_ for the next call.
        if (size < room) {
            std::memcpy(block_ + used, in, size);
            return;
        }
        std::memcpy(block_ + used, in, room);
        Transform(state_, block_);
        in += room;
        size -= room;
    }
    // Whole blocks are transformed straight from the input.
    for (; size >= BLOCKSIZE; in += BLOCKSIZE, size -= BLOCKSIZE) Transform(state_, in);
    // Fewer than 64 bytes are left here; they stay buffered for the next AddData or FinalDigest.
    std::memcpy(block_, in, size);
}

void TMessageDigest5::FinalDigest(void* digest) {
    if (!dataAdded_ || digest == nullptr) return;
    unsigned used = (bitsLow_ >> 3) & 0x3F;
    block_[used++] = 0x80;
    // With more than 56 bytes used after the 0x80, the 8-byte length does not fit. This block is
    // zero-filled and transformed, and the length goes into a further block; 60 buffered bytes
    // take this path.
    if (used > BLOCKSIZE - 8) {
        std::memset(block_ + used, 0, BLOCKSIZE - used);
        Transform(state_, block_);
        used = 0;
    }
    std::memset(block_ + used, 0, BLOCKSIZE - 8 - used);
    // This is the bit count from before padding, low word first.
    storeLittleEndian(block_ + 56, bitsLow_);
    storeLittleEndian(block_ + 60, bitsHigh_);
    Transform(state_, block_);

    auto* out = static_cast<std::uint8_t*>(digest);
    for (int i = 0; i < 4; ++i) storeLittleEndian(out + 4 * i, state_[i]);
    Reset();
}

void TMessageDigest5::Transform(std::uint32_t state[4], const std::uint8_t* block) {
    std::uint32_t in[16];
    for (int i = 0; i < 16; ++i) in[i] = loadLittleEndian(block + 4 * i);
    // Works on copies, so that state only changes through the additions at the end.
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

    // There are four rounds of sixteen steps, each round with its own function, word order and
    // shift amounts, and each step moves on to the next of a, b, c and d.
    MD5STEP(F1, a, b, c, d, in[0] + 0xd76aa478, 7);
    MD5STEP(F1, d, a, b, c, in[1] + 0xe8c7b756, 12);
    MD5STEP(F1, c, d, a, b, in[2] + 0x242070db, 17);
    MD5STEP(F1, b, c, d, a, in[3] + 0xc1bdceee, 22);
    MD5STEP(F1, a, b, c, d, in[4] + 0xf57c0faf, 7);
    MD5STEP(F1, d, a, b, c, in[5] + 0x4787c62a, 12);
    MD5STEP(F1, c, d, a, b, in[6] + 0xa8304613, 17);
    MD5STEP(F1, b, c, d, a, in[7] + 0xfd469501, 22);
    MD5STEP(F1, a, b, c, d, in[8] + 0x698098d8, 7);
    MD5STEP(F1, d, a, b, c, in[9] + 0x8b44f7af, 12);
    MD5STEP(F1, c, d, a, b, in[10] + 0xffff5bb1, 17);
    MD5STEP(F1, b, c, d, a, in[11] + 0x895cd7be, 22);
    MD5STEP(F1, a, b, c, d, in[12] + 0x6b901122, 7);
    MD5STEP(F1, d, a, b, c, in[13] + 0xfd987193, 12);
    MD5STEP(F1, c, d, a, b, in[14] + 0xa679438e, 17);
    MD5STEP(F1, b, c, d, a, in[15] + 0x49b40821, 22);

    MD5STEP(F2, a, b, c, d, in[1] + 0xf61e2562, 5);
    MD5STEP(F2, d, a, b, c, in[6] + 0xc040b340, 9);
    MD5STEP(F2, c, d, a, b, in[11] + 0x265e5a51, 14);
    MD5STEP(F2, b, c, d, a, in[0] + 0xe9b6c7aa, 20);
    MD5STEP(F2, a, b, c, d, in[5] + 0xd62f105d, 5);
    MD5STEP(F2, d, a, b, c, in[10] + 0x02441453, 9);
    MD5STEP(F2, c, d, a, b, in[15] + 0xd8a1e681, 14);
    MD5STEP(F2, b, c, d, a, in[4] + 0xe7d3fbc8, 20);
    MD5STEP(F2, a, b, c, d, in[9] + 0x21e1cde6, 5);
    MD5STEP(F2, d, a, b, c, in[14] + 0xc33707d6, 9);
    MD5STEP(F2, c, d, a, b, in[3] + 0xf4d50d87, 14);
    MD5STEP(F2, b, c, d, a, in[8] + 0x455a14ed, 20);
    MD5STEP(F2, a, b, c, d, in[13] + 0xa9e3e905, 5);
    MD5STEP(F2, d, a, b, c, in[2] + 0xfcefa3f8, 9);
    MD5STEP(F2, c, d, a, b, in[7] + 0x676f02d9, 14);
    MD5STEP(F2, b, c, d, a, in[12] + 0x8d2a4c8a, 20);

    MD5STEP(F3, a, b, c, d, in[5] + 0xfffa3942, 4);
    MD5STEP(F3, d, a, b, c, in[8] + 0x8771f681, 11);
    MD5STEP(F3, c, d, a, b, in[11] + 0x6d9d6122, 16);
    MD5STEP(F3, b, c, d, a, in[14] + 0xfde5380c, 23);
    MD5STEP(F3, a, b, c, d, in[1] + 0xa4beea44, 4);
    MD5STEP(F3, d, a, b, c, in[4] + 0x4bdecfa9, 11);
    MD5STEP(F3, c, d, a, b, in[7] + 0xf6bb4b60, 16);
    MD5STEP(F3, b, c, d, a, in[10] + 0xbebfbc70, 23);
    MD5STEP(F3, a, b, c, d, in[13] + 0x289b7ec6, 4);
    MD5STEP(F3, d, a, b, c, in[0] + 0xeaa127fa, 11);
    MD5STEP(F3, c, d, a, b, in[3] + 0xd4ef3085, 16);
    MD5STEP(F3, b, c, d, a, in[6] + 0x04881d05, 23);
    MD5STEP(F3, a, b, c, d, in[9] + 0xd9d4d039, 4);
    MD5STEP(F3, d, a, b, c, in[12] + 0xe6db99e5, 11);
    MD5STEP(F3, c, d, a, b, in[15] + 0x1fa27cf8, 16);
    MD5STEP(F3, b, c, d, a, in[2] + 0xc4ac5665, 23);

    MD5STEP(F4, a, b, c, d, in[0] + 0xf4292244, 6);
    MD5STEP(F4, d, a, b, c, in[7] + 0x432aff97, 10);
    MD5STEP(F4, c, d, a, b, in[14] + 0xab9423a7, 15);
    MD5STEP(F4, b, c, d, a, in[5] + 0xfc93a039, 21);
    MD5STEP(F4, a, b, c, d, in[12] + 0x655b59c3, 6);
    MD5STEP(F4, d, a, b, c, in[3] + 0x8f0ccc92, 10);
    MD5STEP(F4, c, d, a, b, in[10] + 0xffeff47d, 15);
    MD5STEP(F4, b, c, d, a, in[1] + 0x85845dd1, 21);
    MD5STEP(F4, a, b, c, d, in[8] + 0x6fa87e4f, 6);
    MD5STEP(F4, d, a, b, c, in[15] + 0xfe2ce6e0, 10);
    MD5STEP(F4, c, d, a, b, in[6] + 0xa3014314, 15);
    MD5STEP(F4, b, c, d, a, in[13] + 0x4e0811a1, 21);
    MD5STEP(F4, a, b, c, d, in[4] + 0xf7537e82, 6);
    MD5STEP(F4, d, a, b, c, in[11] + 0xbd3af235, 10);
    MD5STEP(F4, c, d, a, b, in[2] + 0x2ad7d2bb, 15);
    MD5STEP(F4, b, c, d, a, in[9] + 0xeb86d391, 21);

    // Adding rather than replacing makes each block's result depend on every earlier block.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}
