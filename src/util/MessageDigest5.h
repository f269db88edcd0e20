#pragma once
// MD5 message digest (RFC 1321), fed in pieces; used for firmware-image trailers
// and the working-time lock. Allocates nothing: the whole state is in the object.
#include <cstdint>

class TMessageDigest5 {
public:
    static constexpr unsigned BLOCKSIZE = 64;
    static constexpr unsigned HashSize = 16;

    TMessageDigest5();
    TMessageDigest5(const void* data, unsigned size);

    void Reset();
    // Appends size bytes; size 0 changes nothing.
    void AddData(const void* data, unsigned size);
    // Writes the 16-byte digest and starts over; writes nothing when no byte was
    // added since the last reset (callers always add data first).
    void FinalDigest(void* digest);

    static std::uint32_t F1(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return z ^ (x & (y ^ z)); }
    static std::uint32_t F2(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return F1(z, x, y); }
    static std::uint32_t F3(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
    static std::uint32_t F4(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (x | ~z); }

    // The step of RFC 1321: w = ((w + f(x, y, z) + data) <<< s) + x.
    static void MD5STEP(std::uint32_t (*f)(std::uint32_t, std::uint32_t, std::uint32_t), std::uint32_t& w,
                        std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t data, int s) {
        w += f(x, y, z) + data;
        w = (w << s) | (w >> (32 - s));
        w += x;
    }

private:
    static void Transform(std::uint32_t state[4], const std::uint8_t* block);

    bool dataAdded_ = false;
    std::uint32_t state_[4] = {};
    std::uint32_t bitsLow_ = 0;
    std::uint32_t bitsHigh_ = 0;
    std::uint8_t block_[BLOCKSIZE] = {};
};
