#include "util/MyMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace MyMath {

namespace {

// memset/memcpy refuse null pointers even for zero lengths.
void Fill(unsigned char* out, unsigned n, unsigned char byte) {
    if (n != 0) std::memset(out, byte, n);
}

// The rounding rules of FloatRoundMethod_. The +-0.5 is added in extended
// precision and the sum is then rounded to double before floor or ceil.
double RoundExtended(long double x, FloatRoundMethod_ method) {
    const bool negative = x < 0;  // NaN and -0 take the non-negative column
    auto floorOf = [](long double v) { return std::floor(static_cast<double>(v)); };
    auto ceilOf = [](long double v) { return std::ceil(static_cast<double>(v)); };
    switch (method) {
    case FloatRoundFloor: return floorOf(x);
    case FloatRoundCeil: return ceilOf(x);
    case FloatRoundTrunc: return negative ? ceilOf(x) : floorOf(x);
    case FloatRoundAway: return negative ? floorOf(x) : ceilOf(x);
    case FloatRoundHalfTrunc: return negative ? floorOf(x + 0.5L) : ceilOf(x - 0.5L);
    case FloatRoundHalfAway: return negative ? ceilOf(x - 0.5L) : floorOf(x + 0.5L);
    default: return floorOf(x + 0.5L);  // FloatRoundHalfUp and every larger value
    }
}

}  // namespace

float floatroundf(float x, FloatRoundMethod_ method) {
    return static_cast<float>(RoundExtended(x, method));
}

double floatround(double x, FloatRoundMethod_ method) { return RoundExtended(x, method); }

long double floatroundl(long double x, FloatRoundMethod_ method) { return RoundExtended(x, method); }

bool memeq(const void* a, const void* b, unsigned n) { return n == 0 || std::memcmp(a, b, n) == 0; }

bool ismemempty(const void* p, unsigned n) {
    const auto* bytes = static_cast<const unsigned char*>(p);
    unsigned i = 0;
    for (; i + 4 <= n; i += 4) {
        std::uint32_t word;
        std::memcpy(&word, bytes + i, 4);
        if (word != 0) return false;
    }
    for (; i < n; ++i)
        if (bytes[i] != 0) return false;
    return true;
}

std::uint32_t memsum(const void* p, unsigned n) {
    const auto* bytes = static_cast<const unsigned char*>(p);
    std::uint32_t sum = 0;
    for (unsigned i = 0; i < n; ++i) sum += bytes[i];
    return sum;
}

std::int32_t memsums(const void* p, unsigned n) {
    const auto* bytes = static_cast<const signed char*>(p);
    std::uint32_t sum = 0;  // wraps instead of overflowing on huge buffers
    for (unsigned i = 0; i < n; ++i) sum += static_cast<std::uint32_t>(static_cast<std::int32_t>(bytes[i]));
    return static_cast<std::int32_t>(sum);
}

unsigned copyvec(void* dst, unsigned dstLen, unsigned dstRow, const void* src, unsigned srcLen,
                 unsigned srcRow, unsigned dstStart, int fill) {
    auto* out = static_cast<unsigned char*>(dst);
    const auto* in = static_cast<const unsigned char*>(src);
    const auto fillByte = static_cast<unsigned char>(fill);

    if (dstRow == srcRow) {  // same layout (a row width of 0 included): one linear run
        const unsigned start = std::min(dstStart, srcLen);
        const unsigned n = std::min(dstLen, srcLen - start);
        if (n != 0) std::memcpy(out, in + start, n);
        Fill(out + n, dstLen - n, fillByte);
        return n;
    }
    if (dstRow == 0 || srcRow == 0) {
        Fill(out, dstLen, fillByte);
        return 0;
    }

    // One destination row segment at a time; positions in 64 bits so that a
    // start near the top of the 32-bit range cannot wrap.
    unsigned copied = 0;
    std::uint64_t pos = dstStart;
    for (unsigned i = 0; i < dstLen;) {
        const std::uint64_t row = pos / dstRow;
        const unsigned col = static_cast<unsigned>(pos % dstRow);
        const unsigned segment = std::min(dstRow - col, dstLen - i);
        const std::uint64_t from = row * srcRow + col;
        unsigned n = 0;
        if (col < srcRow && from < srcLen)
            n = static_cast<unsigned>(std::min<std::uint64_t>({segment, srcRow - col, srcLen - from}));
        if (n != 0) std::memcpy(out + i, in + from, n);
        Fill(out + i + n, segment - n, fillByte);
        copied += n;
        i += segment;
        pos += segment;
    }
    return copied;
}

unsigned char HexCharToIntDef(char c, unsigned char def) {
    if (c >= '0' && c <= '9') return static_cast<unsigned char>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<unsigned char>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<unsigned char>(c - 'a' + 10);
    return def;
}

char IntToHexCharDef(unsigned char v, char def, bool upper) {
    if (v > 15) return def;
    return (upper ? "0123456789ABCDEF" : "0123456789abcdef")[v];
}

}  // namespace MyMath
