// The tables are built once from their curves: 19200 / p for the first
// pressure curve, 10000 / i for the reciprocal, and straight lines between the
// known points for the second pressure curve and the temperature factor.
#include "model/CalibrationTables.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace model::calibration {

namespace {

struct Point {
    int index, value;
};

// Straight lines through the points, flat before the first and after the last.
template <std::size_t N>
int Interpolate(const Point (&points)[N], int index) {
    if (index <= points[0].index) return points[0].value;
    for (std::size_t k = 1; k < N; ++k) {
        const Point& a = points[k - 1];
        const Point& b = points[k];
        if (index <= b.index)
            return int(std::lround(a.value + double(b.value - a.value) * (index - a.index) / (b.index - a.index)));
    }
    return points[N - 1].value;
}

// The second pressure curve, used from 512 (turbocharged engines, high offsets).
constexpr Point kHighPressure[] = {{512, 191}, {567, 128}, {572, 128}, {709, 119}};
constexpr Point kTemperature[] = {{88, 64}, {120, 100}, {159, 128}, {160, 128}, {254, 166}};

// 19200 / p: density relative to 1.5 bar absolute, x 128.
constexpr int kPressureNumerator = 19200;
constexpr int kPressureSaturated = 75;  // below 76 the entry is 255
constexpr int kInverseNumerator = 10000;
constexpr int kInverseSaturated = 39;   // below 40 the entry is 255

template <std::size_t N, class F>
std::array<std::uint8_t, N> Build(F entry) {
    std::array<std::uint8_t, N> table{};
    for (std::size_t i = 0; i < N; ++i) table[i] = std::uint8_t(std::clamp(entry(int(i)), 0, 255));
    return table;
}

const std::array<std::uint8_t, 768> kPressureTable = Build<768>([](int i) {
    if (i <= kPressureSaturated) return 255;
    if (i < 512) return kPressureNumerator / i;
    return Interpolate(kHighPressure, i);
});
const std::array<std::uint8_t, 256> kTemperatureTable = Build<256>([](int i) { return Interpolate(kTemperature, i); });
const std::array<std::uint8_t, 256> kInverseTable =
    Build<256>([](int i) { return i <= kInverseSaturated ? 255 : kInverseNumerator / i; });

template <std::size_t N>
std::uint8_t At(const std::array<std::uint8_t, N>& table, int index) {
    return table[std::size_t(std::clamp(index, 0, int(N) - 1))];
}

}  // namespace

std::uint8_t PressureTableEntry(int index) { return At(kPressureTable, index); }
std::uint8_t TemperatureTableEntry(int index) { return At(kTemperatureTable, index); }
std::uint8_t InverseTableEntry(int index) { return At(kInverseTable, index); }

}  // namespace model::calibration
