/*
 * Fits least-squares curves to x/y point lists: a slope, a straight line and a polynomial of any
 * degree, plus Horner evaluation of the polynomial's coefficients. The line fits share one pass
 * over the points that collects five running sums, and derive slope and intercept from them in
 * closed form. The polynomial fit builds the normal equations from powers of each x, reduces them
 * by Gaussian elimination and back-substitutes. It returns nothing when the system is near
 * singular or yields a non-finite coefficient.
 */
#include "controls/MapChartFits.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace mapchart {
namespace {

// Pivot threshold relative to the largest diagonal sum of the normal equations, so the test scales
// with the data.
constexpr double kSingularRatio = 1e-12;

struct Sums {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
};

// Single pass; an empty span leaves every sum 0.
Sums Sum(std::span<const FitPoint> points) {
    Sums s;
    for (const FitPoint& p : points) {
        s.n += 1;
        s.sx += p.x;
        s.sy += p.y;
        s.sxx += p.x * p.x;
        s.sxy += p.x * p.y;
    }
    return s;
}

}  // namespace

double LeastSquaresSlope(std::span<const FitPoint> points) {
    const Sums s = Sum(points);
    // Determinant n·Sxx − Sx²; it is 0 when every x is equal or the span is empty. Example
    // (0,1),(1,3),(2,5): n=3, Sx=3, Sy=9, Sxx=5, Sxy=13, so d=15−9=6 and the slope is (39−27)/6=2.
    const double d = s.n * s.sxx - s.sx * s.sx;
    return d == 0 ? 0 : (s.n * s.sxy - s.sx * s.sy) / d;
}

std::optional<Line> FitLine(std::span<const FitPoint> points) {
    const Sums s = Sum(points);
    const double d = s.n * s.sxx - s.sx * s.sx;
    if (d == 0) return std::nullopt;
    const double b = (s.n * s.sxy - s.sx * s.sy) / d;
    // Intercept (Sy − b·Sx)/n; for the points above, (9 − 2·3)/3 = 1, giving y = 1 + 2x. n is
    // nonzero here because d is nonzero.
    return Line{(s.sy - b * s.sx) / s.n, b};
}

std::optional<std::vector<double>> FitPolynomial(std::span<const FitPoint> points, int degree) {
    if (degree < 0 || points.empty()) return std::nullopt;
    const std::size_t m = static_cast<std::size_t>(degree) + 1;
    // Normal equations sum x^(i+j) c_j = sum y x^i as an augmented m x (m+1) matrix.
    std::vector<std::vector<double>> a(m, std::vector<double>(m + 1));
    // Holds x^0 up to x^(2m−1); the sums need up to x^(2m−2), the highest index i+j reaches.
    std::vector<double> power(2 * m);
    for (const FitPoint& p : points) {
        power[0] = 1.0;
        for (std::size_t k = 1; k < power.size(); ++k) power[k] = power[k - 1] * p.x;
        for (std::size_t i = 0; i < m; ++i) {
            for (std::size_t j = 0; j < m; ++j) a[i][j] += power[i + j];
            a[i][m] += p.y * power[i];
        }
    }
    // A pivot this small against the largest sum means the points cannot
    // tell the coefficients apart (too few distinct x for the degree).
    double largest = 0;
    // The diagonal a[0][0] is the point count, so largest is at least 1 for any non-empty input.
    for (std::size_t i = 0; i < m; ++i) largest = std::max(largest, std::fabs(a[i][i]));
    const double tiny = largest * kSingularRatio;
    for (std::size_t col = 0; col < m; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < m; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        if (std::fabs(a[pivot][col]) <= tiny) return std::nullopt;
        // Partial pivoting: the row with the largest entry in this column is swapped up, limiting
        // rounding growth.
        std::swap(a[pivot], a[col]);
        for (std::size_t r = col + 1; r < m; ++r) {
            const double f = a[r][col] / a[col][col];
            for (std::size_t k = col; k <= m; ++k) a[r][k] -= f * a[col][k];
        }
    }
    std::vector<double> c(m);
    // Back substitution from the last row upward, using the coefficients already solved to its
    // right.
    for (std::size_t i = m; i-- > 0;) {
        double v = a[i][m];
        for (std::size_t j = i + 1; j < m; ++j) v -= a[i][j] * c[j];
        c[i] = v / a[i][i];
        if (!std::isfinite(c[i])) return std::nullopt;
    }
    return c;
}

double EvaluatePolynomial(std::span<const double> coefficients, double x) {
    double v = 0;
    // Horner's rule from the highest coefficient down; {1,2,3} at x=2 gives 3, then 3·2+2=8, then
    // 8·2+1=17. An empty list gives 0.
    for (std::size_t i = coefficients.size(); i-- > 0;) v = v * x + coefficients[i];
    return v;
}

}  // namespace mapchart
