/*
 * Tests the MyMath helpers. Floor and ceiling division are checked in 32 and 64 bits, signed and
 * unsigned. Rounding is checked in each method for float, double and long double. The buffer
 * helpers memeq, ismemempty and the byte sums are covered, as are hex digit conversion and
 * copyvec. copyvec is a row-wise copy with fill, and it is compared with a byte-by-byte reference
 * on fixed and random layouts.
 */
#include "util/MyMath.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using namespace MyMath;

// One division row: the operands and the expected quotient and remainder, with a == quot * b + rem
// in every row.
struct DivCase {
    std::int64_t a, b, quot, rem;
};

// Expected values from Python: floor is a // b, ceil is -((-a) // b), rem = a - quot * b.
const DivCase kFloor[] = {
    {7, 2, 3, 1},     {-7, 2, -4, 1},   {7, -2, -4, -1}, {-7, -2, 3, -1}, {6, 3, 2, 0},
    {-6, 3, -2, 0},   {6, -3, -2, 0},   {0, 5, 0, 0},    {1, 7, 0, 1},    {-1, 7, -1, 6},
    {2147483647, 2, 1073741823, 1},     {-2147483648, 2, -1073741824, 0}, {-2147483648, 3, -715827883, 1},
};
// Ceiling gives the remainder the opposite sign to b: -7 / 2 gives -3, and -7 - (-3 * 2) = -1.
const DivCase kCeil[] = {
    {7, 2, 4, -1},    {-7, 2, -3, -1},  {7, -2, -3, 1},  {-7, -2, 4, 1},  {6, 3, 2, 0},
    {-6, 3, -2, 0},   {6, -3, -2, 0},   {0, 5, 0, 0},    {1, 7, 1, -6},   {-1, 7, 0, -1},
    {2147483647, 2, 1073741824, -1},    {-2147483648, 2, -1073741824, 0}, {-2147483648, 3, -715827882, -2},
};

TEST(MyMathDivision, FloorAndCeilingInEveryWidth) {
    for (const DivCase& c : kFloor) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        // Every table value fits in 32 bits, INT32_MIN and INT32_MAX included, so the narrowing
        // keeps it exact.
        const auto a = static_cast<std::int32_t>(c.a), b = static_cast<std::int32_t>(c.b);
        const div32_t expect{static_cast<std::int32_t>(c.quot), static_cast<std::int32_t>(c.rem)};
        EXPECT_EQ(floordiv(a, b), expect);
        EXPECT_EQ(lfloordiv(a, b), expect);
        // The extra parentheses keep the comma inside the braces from splitting the macro
        // arguments.
        EXPECT_EQ(llfloordiv(c.a, c.b), (div64_t{c.quot, c.rem}));
    }
    for (const DivCase& c : kCeil) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        const auto a = static_cast<std::int32_t>(c.a), b = static_cast<std::int32_t>(c.b);
        const div32_t expect{static_cast<std::int32_t>(c.quot), static_cast<std::int32_t>(c.rem)};
        EXPECT_EQ(ceildiv(a, b), expect);
        EXPECT_EQ(lceildiv(a, b), expect);
        EXPECT_EQ(llceildiv(c.a, c.b), (div64_t{c.quot, c.rem}));
    }
}

TEST(MyMathDivision, SixtyFourBitOperandsBeyondThirtyTwoBits) {
    // a = -2^40 - 1 and b = 2^20: the floor quotient is -2^20 - 1, and a - q * b = -2^40 - 1 +
    // 2^40 + 2^20 = 2^20 - 1.
    const std::int64_t a = -(std::int64_t{1} << 40) - 1, b = std::int64_t{1} << 20;
    EXPECT_EQ(llfloordiv(a, b), (div64_t{-(1 << 20) - 1, (1 << 20) - 1}));
    EXPECT_EQ(llceildiv(a, b), (div64_t{-(1 << 20), -1}));
    // c = 2^62 + 5 and d = -2^33: the floor quotient is -2^29 - 1, so rem = 2^62 + 5 - (2^62 +
    // 2^33) = 5 - 2^33.
    const std::int64_t c = (std::int64_t{1} << 62) + 5, d = -(std::int64_t{1} << 33);
    EXPECT_EQ(llfloordiv(c, d), (div64_t{-536870913, -8589934587}));
    EXPECT_EQ(llceildiv(c, d), (div64_t{-536870912, 5}));
}

TEST(MyMathDivision, UnsignedTruncatingAndCeiling) {
    EXPECT_EQ(udiv(7, 2), (udiv32_t{3, 1}));
    EXPECT_EQ(uldiv(0xFFFFFFFFu, 16), (udiv32_t{0x0FFFFFFFu, 15}));
    EXPECT_EQ(ulldiv(0xFFFFFFFFFFFFFFFFull, 10), (udiv64_t{1844674407370955161ull, 5}));
    // Remainder (a mod b) - b wraps to the operand width.
    EXPECT_EQ(uceildiv(7, 2), (udiv32_t{4, 0xFFFFFFFFu}));
    EXPECT_EQ(ulceildiv(6, 3), (udiv32_t{2, 0}));
    // A ceiling quotient of 1 leaves 1 - 0xFFFFFFFF, which wraps to 2.
    EXPECT_EQ(uceildiv(1, 0xFFFFFFFFu), (udiv32_t{1, 2}));
    EXPECT_EQ(ullceildiv(0xFFFFFFFFFFFFFFFFull, 2), (udiv64_t{0x8000000000000000ull, 0xFFFFFFFFFFFFFFFFull}));
    // 2^63 + 1 over 2^32 is 2^31 plus a remainder of 1, so the ceiling is 2^31 + 1, and 1 - 2^32
    // wraps to 2^64 - 2^32 + 1.
    EXPECT_EQ(ullceildiv(0x8000000000000001ull, 0x100000000ull), (udiv64_t{2147483649ull, 18446744069414584321ull}));
}

// Outside the callers' contract, but defined: no trap, and a == quot * b + rem.
TEST(MyMathDivision, ZeroDivisorAndOverflowGiveDefinedResults) {
    // With a zero divisor the quotient is 0 and the remainder is a, which keeps a == quot * b +
    // rem.
    EXPECT_EQ(floordiv(5, 0), (div32_t{0, 5}));
    EXPECT_EQ(ceildiv(-5, 0), (div32_t{0, -5}));
    EXPECT_EQ(uceildiv(9, 0), (udiv32_t{0, 9}));
    EXPECT_EQ(ullceildiv(9, 0), (udiv64_t{0, 9}));
    EXPECT_EQ(udiv(9, 0), (udiv32_t{0, 9}));
    // INT32_MIN / -1 has no 32-bit quotient; INT32_MIN with remainder 0 still satisfies the
    // identity modulo 2^32.
    EXPECT_EQ(floordiv(INT32_MIN, -1), (div32_t{INT32_MIN, 0}));
    EXPECT_EQ(ceildiv(INT32_MIN, -1), (div32_t{INT32_MIN, 0}));
    EXPECT_EQ(llfloordiv(INT64_MIN, -1), (div64_t{INT64_MIN, 0}));
    EXPECT_EQ(floordiv(-9, -1), (div32_t{9, 0}));
}

TEST(MyMathRounding, EveryMethodOnTheTableValues) {
    struct Row {
        int method;
        double r25, rm25, r26, rm26;
    };
    // The columns hold results for 2.5, -2.5, 2.6 and -2.6. HalfUp differs from HalfAway only at
    // -2.5, where the tie goes up to -2, and the row for 200 equals the HalfUp row.
    const Row rows[] = {
        {FloatRoundFloor, 2, -3, 2, -3},     {FloatRoundCeil, 3, -2, 3, -2},
        {FloatRoundTrunc, 2, -2, 2, -2},     {FloatRoundAway, 3, -3, 3, -3},
        {FloatRoundHalfTrunc, 2, -2, 3, -3}, {FloatRoundHalfAway, 3, -3, 3, -3},
        {FloatRoundHalfUp, 3, -2, 3, -3},    {200, 3, -2, 3, -3},  // above 6 behaves as 6
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.method);
        // The int column allows an out-of-range method such as 200 to be passed through the enum
        // type.
        const auto m = static_cast<FloatRoundMethod_>(r.method);
        EXPECT_EQ(floatround(2.5, m), r.r25);
        EXPECT_EQ(floatround(-2.5, m), r.rm25);
        EXPECT_EQ(floatround(2.6, m), r.r26);
        EXPECT_EQ(floatround(-2.6, m), r.rm26);
        // The float and long double variants are checked on two columns each, mixing ties and
        // non-ties.
        EXPECT_EQ(floatroundf(2.5f, m), static_cast<float>(r.r25));
        EXPECT_EQ(floatroundf(-2.6f, m), static_cast<float>(r.rm26));
        EXPECT_EQ(floatroundl(-2.5L, m), static_cast<long double>(r.rm25));
        EXPECT_EQ(floatroundl(2.6L, m), static_cast<long double>(r.r26));
    }
}

TEST(MyMathRounding, SpecialValues) {
    EXPECT_TRUE(std::isnan(floatround(std::nan(""), FloatRoundHalfAway)));
    // -0 takes the non-negative column: floor(-0 + 0.5) is 0.
    EXPECT_EQ(floatround(-0.0, FloatRoundHalfAway), 0.0);
    // The largest double below 0.5 still floors to 0.
    EXPECT_EQ(floatround(0.49999999999999994, FloatRoundFloor), 0.0);
    // At -0.5 the two half methods part: HalfAway gives -1 and HalfTrunc gives 0.
    EXPECT_EQ(floatround(-0.5, FloatRoundHalfAway), -1.0);
    EXPECT_EQ(floatround(-0.5, FloatRoundHalfTrunc), 0.0);
}

// floatroundl goes through double: 2^53 + 1 (exact in extended) becomes 2^53.
TEST(MyMathRounding, LongDoubleRoundsToDoubleFirst) {
    // volatile makes the value be read at run time, so the conversion to double is not folded at
    // compile time.
    volatile long double x = 9007199254740993.0L;
    EXPECT_EQ(floatroundl(x, FloatRoundCeil), 9007199254740992.0L);
}

TEST(MyMathBuffers, EqualityAndEmptinessAtWordBoundaries) {
    for (unsigned n : {0u, 3u, 4u, 5u, 9u}) {
        SCOPED_TRACE(n);
        // Each buffer has one byte past the range, so a change there can be seen to be ignored; n
        // takes values on and beside multiples of 4 and 8.
        std::vector<unsigned char> a(n + 1, 0x5A), b(n + 1, 0x5A), zero(n + 1, 0);
        EXPECT_TRUE(memeq(a.data(), b.data(), n));
        EXPECT_TRUE(ismemempty(zero.data(), n));
        if (n == 0) continue;
        b[n - 1] ^= 1;
        zero[n - 1] = 1;
        EXPECT_FALSE(memeq(a.data(), b.data(), n));
        EXPECT_FALSE(ismemempty(zero.data(), n));
        // The byte after the range does not count.
        EXPECT_TRUE(memeq(a.data(), b.data(), n - 1));
        EXPECT_TRUE(ismemempty(zero.data(), n - 1));
    }
    // A zero length with null pointers counts as equal and empty.
    EXPECT_TRUE(memeq(nullptr, nullptr, 0));
    EXPECT_TRUE(ismemempty(nullptr, 0));
}

TEST(MyMathBuffers, UnsignedAndSignedSums) {
    const unsigned char bytes[] = {0xFF, 0x01};
    // memsum adds bytes as unsigned (255 + 1 = 256), memsums as signed chars (-1 + 1 = 0); the
    // next pair gives 128 + 128 + 127 = 383 and -128 - 128 + 127 = -129.
    EXPECT_EQ(memsum(bytes, 2), 256u);
    EXPECT_EQ(memsums(bytes, 2), 0);
    const unsigned char high[] = {0x80, 0x80, 0x7F};
    EXPECT_EQ(memsum(high, 3), 383u);
    EXPECT_EQ(memsums(high, 3), -129);
    EXPECT_EQ(memsum(nullptr, 0), 0u);
}

// The rule of copyvec, byte by byte: an independent statement of what the
// row-wise copy must produce.
unsigned ReferenceCopy(std::vector<unsigned char>& dst, unsigned dstRow, const std::vector<unsigned char>& src,
                       unsigned srcRow, unsigned dstStart, int fill) {
    unsigned copied = 0;
    for (std::size_t i = 0; i < dst.size(); ++i) {
        // p is the destination position counted from dstStart, held in 64 bits; row r and column k
        // map it to source index s. For example dstRow 32, srcRow 25 and p = 40 give r = 1, k = 8
        // and s = 33.
        const std::uint64_t p = dstStart + i;
        const std::uint64_t r = p / dstRow, k = p % dstRow;
        const std::uint64_t s = r * srcRow + k;
        // A byte is copied only when its column exists in a source row and s lies inside src; any
        // other byte gets the low byte of fill.
        if (k < srcRow && s < src.size()) {
            dst[i] = src[s];
            ++copied;
        } else {
            dst[i] = static_cast<unsigned char>(fill);
        }
    }
    return copied;
}

std::vector<unsigned char> Counting(unsigned n) {
    std::vector<unsigned char> v(n);
    // Since 7 is odd, any 256 consecutive values differ, so a byte taken from the wrong place
    // shows up.
    for (unsigned i = 0; i < n; ++i) v[i] = static_cast<unsigned char>(i * 7 + 1);
    return v;
}

TEST(MyMathCopyvec, NarrowMapUnpacksIntoThirtyTwoColumns) {
    const auto src = Counting(500);
    std::vector<unsigned char> dst(1024, 0xEE);
    // 500 bytes at 25 per row make 20 source rows in 32 rows of 32, so rows 20 to 31 and columns
    // 25 to 31 get the fill 100, and all 500 bytes are copied.
    EXPECT_EQ(copyvec(dst.data(), 1024, 32, src.data(), 500, 25, 0, 100), 500u);
    for (unsigned r = 0; r < 32; ++r)
        for (unsigned k = 0; k < 32; ++k) {
            const unsigned char expect = (r < 20 && k < 25) ? src[r * 25 + k] : 100;
            ASSERT_EQ(dst[r * 32 + k], expect) << "row " << r << " column " << k;
        }
}

TEST(MyMathCopyvec, EdgeLayouts) {
    const auto src = Counting(64);
    std::vector<unsigned char> dst(16, 0xEE);

    // Equal widths, start beyond the source: nothing copied, all filled.
    EXPECT_EQ(copyvec(dst.data(), 16, 8, src.data(), 64, 8, 100, 0x1FF), 0u);
    EXPECT_EQ(dst, std::vector<unsigned char>(16, 0xFF));  // the low byte of fill

    // Narrower destination rows drop the extra source columns.
    EXPECT_EQ(copyvec(dst.data(), 16, 4, src.data(), 64, 8, 0, 0), 16u);
    for (unsigned i = 0; i < 16; ++i) EXPECT_EQ(dst[i], src[(i / 4) * 8 + i % 4]);

    // A start in the middle of a row at a column beyond the source rows: fill up
    // to the next row, which starts with source row 1.
    EXPECT_EQ(copyvec(dst.data(), 8, 8, src.data(), 64, 4, 6, 0xAA), 4u);
    EXPECT_EQ(dst[0], 0xAA);
    EXPECT_EQ(dst[1], 0xAA);
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(dst[2 + i], src[4 + i]);
    EXPECT_EQ(dst[6], 0xAA);

    // A zero row width on one side only: fill, nothing copied.
    EXPECT_EQ(copyvec(dst.data(), 16, 0, src.data(), 64, 8, 0, 3), 0u);
    EXPECT_EQ(dst, std::vector<unsigned char>(16, 3));
    EXPECT_EQ(copyvec(dst.data(), 16, 8, src.data(), 64, 0, 0, 4), 0u);
    EXPECT_EQ(dst, std::vector<unsigned char>(16, 4));

    // Empty destination and empty source.
    EXPECT_EQ(copyvec(nullptr, 0, 32, src.data(), 64, 25, 0, 0), 0u);
    // An empty source leaves the whole destination filled, with 0 copied.
    EXPECT_EQ(copyvec(dst.data(), 16, 8, nullptr, 0, 4, 0, 9), 0u);
    EXPECT_EQ(dst, std::vector<unsigned char>(16, 9));
}

TEST(MyMathCopyvec, AgreesWithTheByteRuleOnManyLayouts) {
    // A fixed seed makes the 3000 layouts the same on every run.
    std::mt19937 random(20261212);
    for (int n = 0; n < 3000; ++n) {
        const unsigned srcLen = random() % 80, dstLen = random() % 80;
        const unsigned srcRow = 1 + random() % 12, dstRow = 1 + random() % 12;
        // On every 50th layout the start lies just below 2^32, so positions pass 2^32 inside the
        // buffer; the reference maps them to rows far past the source, and the output is all fill.
        const unsigned dstStart = n % 50 == 0 ? 0xFFFFFFF0u : random() % 100;
        const auto src = Counting(srcLen);
        // Both buffers start with the same bytes, so any byte neither side writes still compares
        // equal.
        std::vector<unsigned char> got(dstLen, 0xEE), expect(dstLen, 0xEE);
        const unsigned copied = copyvec(got.data(), dstLen, dstRow, src.data(), srcLen, srcRow, dstStart, 0x5C);
        ASSERT_EQ(copied, ReferenceCopy(expect, dstRow, src, srcRow, dstStart, 0x5C))
            << srcLen << " " << srcRow << " -> " << dstLen << " " << dstRow << " at " << dstStart;
        ASSERT_EQ(got, expect);
    }
}

TEST(MyMathHex, DigitsBothWays) {
    const struct {
        char c;
        unsigned char v;
    } digits[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'F', 15}, {'a', 10}, {'f', 15},
                  {'g', 255}, {'G', 255}, {'/', 255}, {':', 255}, {'@', 255}, {'`', 255}, {'\xC3', 255}};
    for (const auto& d : digits) EXPECT_EQ(HexCharToIntDef(d.c, 255), d.v) << d.c;
    // The third argument selects upper case; values above 15 give the default character.
    EXPECT_EQ(IntToHexCharDef(0, '?', true), '0');
    EXPECT_EQ(IntToHexCharDef(11, '?', true), 'B');
    EXPECT_EQ(IntToHexCharDef(11, '?', false), 'b');
    EXPECT_EQ(IntToHexCharDef(16, '?', true), '?');
    EXPECT_EQ(IntToHexCharDef(255, '?', false), '?');
}

}  // namespace
