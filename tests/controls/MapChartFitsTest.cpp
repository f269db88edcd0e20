// Least-squares fits used by the analysis and the drawn smoothing lines.
#include <gtest/gtest.h>

#include <vector>

#include "controls/MapChartFits.h"

namespace {

using namespace mapchart;

// Mean x is 1.5 and mean y 4.125. The sum of (x - 1.5)(y - 4.125) is 10.75 and the sum of (x -
// 1.5)² is 5, so b = 10.75 / 5 = 2.15 and a = 4.125 - 2.15 x 1.5 = 0.9.
TEST(MapChartFits, LineThroughScatteredPoints) {
    const std::vector<FitPoint> points = {{0, 1}, {1, 3}, {2, 5}, {3, 7.5}};
    const auto line = FitLine(points);
    ASSERT_TRUE(line);
    EXPECT_NEAR(line->b, 2.15, 1e-12);
    EXPECT_NEAR(line->a, 0.9, 1e-12);
    EXPECT_NEAR(LeastSquaresSlope(points), 2.15, 1e-12);
}

// With every x the same, the x spread is zero, so no line or polynomial fits, and the slope falls
// back to 0. An empty list gives the same result.
TEST(MapChartFits, DegenerateInputsGiveNoFit) {
    const std::vector<FitPoint> vertical = {{5, 1}, {5, 9}, {5, 4}};
    EXPECT_FALSE(FitLine(vertical));
    EXPECT_EQ(LeastSquaresSlope(vertical), 0);
    EXPECT_EQ(LeastSquaresSlope({}), 0);
    EXPECT_FALSE(FitPolynomial(vertical, 2));
    EXPECT_FALSE(FitPolynomial({}, 3));
    const std::vector<FitPoint> two = {{1, 1}, {2, 2}};
    EXPECT_FALSE(FitPolynomial(two, 3));  // four unknowns from two points
}

TEST(MapChartFits, PolynomialRecoversACubicAndSmoothsNoise) {
    const auto cubic = [](double x) { return 2 - 0.5 * x + 0.03 * x * x - 0.0004 * x * x * x; };
    std::vector<FitPoint> points;
    for (int x = 0; x <= 50; x += 5) points.push_back({double(x), cubic(x)});
    const auto c = FitPolynomial(points, 3);
    ASSERT_TRUE(c);
    // Eleven exact samples of the cubic give it back to within 1e-7, between the samples too.
    for (double x : {0.0, 12.5, 33.0, 50.0}) EXPECT_NEAR(EvaluatePolynomial(*c, x), cubic(x), 1e-7) << x;

    // Degree 1 equals the straight line.
    const std::vector<FitPoint> noisy = {{0, 1}, {1, 3}, {2, 5}, {3, 7.5}};
    const auto linear = FitPolynomial(noisy, 1);
    ASSERT_TRUE(linear);
    // Coefficient 0 is the constant and coefficient 1 the x term, matching a and b of FitLine.
    EXPECT_NEAR((*linear)[0], 0.9, 1e-12);
    EXPECT_NEAR((*linear)[1], 2.15, 1e-12);
}

}  // namespace
