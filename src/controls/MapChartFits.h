#pragma once
// Least-squares fits of the map chart: the slope through the origin-free
// pair list, the straight line and the polynomial that smooth the drawn
// envelopes and scatter lines.
#include <optional>
#include <span>
#include <vector>

namespace mapchart {

struct FitPoint {
    double x = 0;
    double y = 0;
};

// Slope b of the least-squares line y = a + b x; 0 when every x is equal.
double LeastSquaresSlope(std::span<const FitPoint> points);

struct Line {
    double a = 0;  // intercept
    double b = 0;  // slope
};
// The least-squares line; none when every x is equal (N Sxx - Sx Sx = 0).
std::optional<Line> FitLine(std::span<const FitPoint> points);

// Coefficients c0..cd of the least-squares polynomial of degree d (normal
// equations, Gaussian elimination with partial pivoting); none when the
// system is singular.
std::optional<std::vector<double>> FitPolynomial(std::span<const FitPoint> points, int degree);

double EvaluatePolynomial(std::span<const double> coefficients, double x);

}  // namespace mapchart
