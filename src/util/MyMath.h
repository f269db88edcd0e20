#pragma once
// Integer division with a chosen rounding direction, floating-point rounding by
// method, byte-buffer tests and sums, row-by-row copy between byte grids, and
// hexadecimal digits. Pure functions, no allocation.
#include <cstdint>
#include <type_traits>

namespace MyMath {

// Quotient first, remainder second; a == quot * b + rem (wrapping for unsigned).
template <typename T>
struct DivResult {
    T quot;
    T rem;
    friend constexpr bool operator==(const DivResult&, const DivResult&) = default;
};

using div32_t = DivResult<std::int32_t>;
using div64_t = DivResult<std::int64_t>;
using udiv32_t = DivResult<std::uint32_t>;
using udiv64_t = DivResult<std::uint64_t>;

namespace detail {

// Truncating division with the two cases C++ leaves undefined pinned down, so a
// bad divisor gives a defined result instead of a trap: b == 0 gives (0, a) in
// every rounding direction, and the most negative value divided by -1 gives the
// wrapped quotient (a, 0). Both keep a == quot * b + rem.
template <typename T>
constexpr DivResult<T> TruncDiv(T a, T b) {
    if (b == 0) return {0, a};
    if constexpr (static_cast<T>(-1) < 0) {
        if (b == -1) return {static_cast<T>(0 - static_cast<std::make_unsigned_t<T>>(a)), 0};
    }
    return {static_cast<T>(a / b), static_cast<T>(a % b)};
}

template <typename T>
constexpr DivResult<T> FloorDiv(T a, T b) {
    DivResult<T> d = TruncDiv(a, b);
    if (d.rem != 0 && b != 0 && (a ^ b) < 0) {
        --d.quot;
        d.rem += b;
    }
    return d;
}

template <typename T>
constexpr DivResult<T> CeilDiv(T a, T b) {
    DivResult<T> d = TruncDiv(a, b);
    if (d.rem != 0 && b != 0 && (a ^ b) >= 0) {
        ++d.quot;
        d.rem -= b;
    }
    return d;
}

template <typename T>
constexpr DivResult<T> UnsignedCeilDiv(T a, T b) {
    DivResult<T> d = TruncDiv(a, b);
    if (d.rem != 0 && b != 0) {
        ++d.quot;
        d.rem -= b;  // wraps, as the invariant expects
    }
    return d;
}

}  // namespace detail

// Unsigned truncating division, the counterparts of div, ldiv and lldiv. The `l`
// variants keep the 32-bit operands of the original (its long is 32 bits).
constexpr udiv32_t udiv(std::uint32_t a, std::uint32_t b) { return detail::TruncDiv(a, b); }
constexpr udiv32_t uldiv(std::uint32_t a, std::uint32_t b) { return detail::TruncDiv(a, b); }
constexpr udiv64_t ulldiv(std::uint64_t a, std::uint64_t b) { return detail::TruncDiv(a, b); }

// floor(a / b); the remainder is zero or has the sign of b.
constexpr div32_t floordiv(std::int32_t a, std::int32_t b) { return detail::FloorDiv(a, b); }
constexpr div32_t lfloordiv(std::int32_t a, std::int32_t b) { return detail::FloorDiv(a, b); }
constexpr div64_t llfloordiv(std::int64_t a, std::int64_t b) { return detail::FloorDiv(a, b); }

// ceil(a / b); the remainder is zero or has the opposite sign of b.
constexpr div32_t ceildiv(std::int32_t a, std::int32_t b) { return detail::CeilDiv(a, b); }
constexpr div32_t lceildiv(std::int32_t a, std::int32_t b) { return detail::CeilDiv(a, b); }
constexpr div64_t llceildiv(std::int64_t a, std::int64_t b) { return detail::CeilDiv(a, b); }

// ceil(a / b) unsigned; the remainder is 0 or (a mod b) - b wrapped.
constexpr udiv32_t uceildiv(std::uint32_t a, std::uint32_t b) { return detail::UnsignedCeilDiv(a, b); }
constexpr udiv32_t ulceildiv(std::uint32_t a, std::uint32_t b) { return detail::UnsignedCeilDiv(a, b); }
constexpr udiv64_t ullceildiv(std::uint64_t a, std::uint64_t b) { return detail::UnsignedCeilDiv(a, b); }

enum FloatRoundMethod_ : std::uint8_t {
    FloatRoundFloor = 0,
    FloatRoundCeil = 1,
    FloatRoundTrunc = 2,
    FloatRoundAway = 3,
    FloatRoundHalfTrunc = 4,
    FloatRoundHalfAway = 5,
    FloatRoundHalfUp = 6,  // any larger value behaves as this one
};

// Integral-valued result in the argument's own type. The value +-0.5 is formed
// in extended precision and rounded as a double, so floatroundl rounds to
// double precision first.
float floatroundf(float x, FloatRoundMethod_ method);
double floatround(double x, FloatRoundMethod_ method);
long double floatroundl(long double x, FloatRoundMethod_ method);

// True for n == 0.
bool memeq(const void* a, const void* b, unsigned n);
bool ismemempty(const void* p, unsigned n);
// 32-bit sums of the bytes as unsigned (0..255) and as signed (-128..127) values.
std::uint32_t memsum(const void* p, unsigned n);
std::int32_t memsums(const void* p, unsigned n);

// Copies a grid of srcLen bytes in rows of srcRow into the dstLen bytes starting at
// linear position dstStart of a grid with rows of dstRow. A destination byte at
// row r, column k takes source byte r * srcRow + k when k < srcRow and that byte
// exists, otherwise the low byte of fill. Returns the number of source bytes copied.
unsigned copyvec(void* dst, unsigned dstLen, unsigned dstRow, const void* src, unsigned srcLen,
                 unsigned srcRow, unsigned dstStart, int fill);

// 0-15 for a hexadecimal digit of either case, otherwise def.
unsigned char HexCharToIntDef(char c, unsigned char def);
// The digit of v (0-15) in the chosen case, def above 15.
char IntToHexCharDef(unsigned char v, char def, bool upper);

}  // namespace MyMath
