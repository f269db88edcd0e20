#include "util/Extended.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// Operands come through volatile doubles so that nothing is folded at compile
// time and the products are formed at run time, as in the program.
TEST(Extended, ProductsTruncateAsInEightyBitArithmetic) {
    const struct {
        int factor;
        double value;
        std::int64_t extended, plainDouble;
    } cases[] = {
        {25, 0.6, 14, 15},   // 0.6 is 0.59999999999999997...; x 25 = 14.9999999999999994
        {30, 1.2, 35, 36},   // 35.99999999999999866...
        {50, 1.98, 98, 99},  // 98.99999999999999911...
        {10, 0.5, 5, 5},     // exact products agree
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        volatile int factor = c.factor;
        volatile double value = c.value;
        EXPECT_EQ(util::TruncMul(factor, value), c.extended);
        EXPECT_EQ(static_cast<std::int64_t>(factor * value), c.plainDouble);  // what double would give
    }
}

TEST(Extended, QuotientsAndLargeCounts) {
    volatile double a = 0.3, b = 0.01;  // 29.999999999999998... in extended, 30.0 in double
    EXPECT_EQ(util::TruncDiv(a, b), 29);
    EXPECT_EQ(static_cast<std::int64_t>(a / b), 30);
    volatile double c = -7, d = 2;
    EXPECT_EQ(util::TruncDiv(c, d), -3);  // toward zero
    // A 64-bit counter times a factor keeps every bit of the count: 2^60 + 1
    // would lose its last bit in double.
    volatile std::uint64_t count = (std::uint64_t{1} << 60) + 1;
    volatile double one = 1.0;
    EXPECT_EQ(util::TruncMul(count, one), (std::int64_t{1} << 60) + 1);
}

TEST(Extended, OutOfRangeClampsAndNanIsZero) {
    const long double inf = std::numeric_limits<long double>::infinity();
    EXPECT_EQ(util::TruncExtended(1e30L), INT64_MAX);
    EXPECT_EQ(util::TruncExtended(-1e30L), INT64_MIN);
    EXPECT_EQ(util::TruncExtended(9223372036854775807.0L), INT64_MAX);
    EXPECT_EQ(util::TruncExtended(9223372036854775808.0L), INT64_MAX);
    EXPECT_EQ(util::TruncExtended(-9223372036854775808.0L), INT64_MIN);
    EXPECT_EQ(util::TruncExtended(-inf), INT64_MIN);
    EXPECT_EQ(util::TruncExtended(std::numeric_limits<long double>::quiet_NaN()), 0);
    EXPECT_EQ(util::TruncExtended(-7.9L), -7);
    volatile double one = 1, zero = 0;
    EXPECT_EQ(util::TruncDiv(one, zero), INT64_MAX);
    EXPECT_EQ(util::TruncDiv(-one, zero), INT64_MIN);
    EXPECT_EQ(util::TruncDiv(zero, zero), 0);
}

}  // namespace
