/*
 * Edits and expands the curves kept in the 256-byte settings image, each point an x,y byte pair
 * from a base index and a y of 0 marking an empty point. The repair and sort functions reorder
 * points by rising x, restarting the scan after each swap and keeping the caller's selected index
 * on the moved point. The interpolation functions turn the points into 256-entry tables by
 * straight lines and draw only where x rises, so they rely on sorted points. The default and reset
 * functions write fresh curves.
 */
#include "controls/MapChartCurves.h"

#include <algorithm>
#include <utility>

namespace mapchart {
namespace {

constexpr int kNarrowEnd = 200;  // end of the time axis 0..20 ms
constexpr int kWideEnd = 255;    // end of the extended axis 0..25.5 ms
// The temperature curves run from -30 to +100 degrees (byte - 128).
constexpr int kTemperatureLowX = 98;
constexpr int kTemperatureHighX = 228;

// The writable overloads return references so repairs edit the settings image in place.
std::uint8_t& X(SettingsImage s, int base, int i) { return s[static_cast<std::size_t>(base + 2 * i)]; }
std::uint8_t& Y(SettingsImage s, int base, int i) { return s[static_cast<std::size_t>(base + 2 * i + 1)]; }
int X(ConstSettingsImage s, int base, int i) { return s[static_cast<std::size_t>(base + 2 * i)]; }
int Y(ConstSettingsImage s, int base, int i) { return s[static_cast<std::size_t>(base + 2 * i + 1)]; }

void SwapPoints(SettingsImage s, int base, int i, int j, int& selected) {
    std::swap(X(s, base, i), X(s, base, j));
    std::swap(Y(s, base, i), Y(s, base, j));
    if (selected == i)
        selected = j;
    else if (selected == j)
        selected = i;
}

std::uint8_t ClampByte(long double v) {
    // Example: -3.7 truncates to -3 and clamps to 0; 300.2 becomes 255.
    const long long t = static_cast<long long>(v);  // truncation toward zero
    return static_cast<std::uint8_t>(std::clamp<long long>(t, 0, 255));
}

// Straight line from (xL, yL) to (xR, yR) into table[from..to].
void FillSegment(CurveTable table, int xL, int yL, int xR, int yR, int to) {
    // When `to` lies past xR the line is extrapolated and ClampByte holds it to 0..255; from (100,
    // 120) to (200, 90), entry 150 gets 105. Both callers skip segments whose xR does not exceed
    // xL, which would divide by zero.
    for (int m = xL; m <= to && m <= 255; ++m)
        table[static_cast<std::size_t>(m)] =
            ClampByte(yL - static_cast<long double>(m - xL) * (yL - yR) / (xR - xL));
}

}  // namespace

bool RepairMultiplierCurve(SettingsImage s, int& selected) {
    const int b = kMultiplierBase;
    bool changed = false;
    if (X(s, b, 0) != 0) {
        X(s, b, 0) = 0;
        changed = true;
    }
    std::uint8_t& endX = X(s, b, kMultiplierEnd);
    // An end x below 200 rises to 200 and any x from 201 to 254 snaps to 255; 230 becomes 255.
    if (endX < kNarrowEnd) {
        endX = kNarrowEnd;
        changed = true;
    } else if (endX > kNarrowEnd && endX != kWideEnd) {
        endX = kWideEnd;
        changed = true;
    }
    // An inner point past the end is cleared whole; one with an x but no y loses its x and becomes
    // empty.
    for (int i = 1; i < kMultiplierEnd; ++i) {
        if (X(s, b, i) > endX) {
            X(s, b, i) = 0;
            Y(s, b, i) = 0;
            changed = true;
        } else if (X(s, b, i) != 0 && Y(s, b, i) == 0) {
            X(s, b, i) = 0;
            changed = true;
        }
    }
    for (int i = 1; i <= 13; ++i) {
        int j = i + 1;
        while (j < kMultiplierEnd && (X(s, b, j) == 0 || Y(s, b, j) == 0)) ++j;
        if (j < kMultiplierEnd && X(s, b, j) < X(s, b, i)) {
            SwapPoints(s, b, i, j, selected);
            changed = true;
            i = 0;  // scan again from the first inner point
        }
    }
    return changed;
}

bool FitMultiplierEndToAxis(SettingsImage s, int timeRange) {
    const int b = kMultiplierBase;
    std::uint8_t& endX = X(s, b, kMultiplierEnd);
    if (timeRange == kWideEnd) {
        if (endX == kWideEnd) return false;
        endX = kWideEnd;
        return true;
    }
    if (endX <= kNarrowEnd) return false;
    for (int i = 1; i < kMultiplierEnd; ++i)
        if (X(s, b, i) >= kNarrowEnd) X(s, b, i) = Y(s, b, i) = 0;
    endX = kNarrowEnd;
    return true;
}

void InterpolateMultiplierTable(ConstSettingsImage s, CurveTable table) {
    const int b = kMultiplierBase;
    // Point 0 always opens the first segment, whatever its y; later points with y 0 are skipped.
    int left = 0;
    for (int i = 1; i < kMultiplierPoints; ++i) {
        if (Y(s, b, i) == 0) continue;
        const int xL = X(s, b, left), xR = X(s, b, i);
        if (xR > xL) FillSegment(table, xL, Y(s, b, left), xR, Y(s, b, i), i == kMultiplierEnd ? 255 : xR);
        left = i;
    }
}

SettingsRange MultiplierWriteRange(int first, int count, bool changed) {
    // Example: first 70, count 2 after a repair gives {64, 32}; a range starting below 64 is sent
    // as given.
    if (first >= kMultiplierBase && changed) return {kMultiplierBase, kMultiplierSettings};
    return {first, count};
}

bool SortCorrectionCurve(SettingsImage s, int base, int& selected) {
    bool swapped = false;
    for (int i = 1; i <= 5; ++i) {
        int j = i + 1;
        while (j < kCorrectionPoints - 1 && Y(s, base, j) == 0) ++j;
        if (j < kCorrectionPoints - 1 && X(s, base, j) < X(s, base, i)) {
            SwapPoints(s, base, i, j, selected);
            swapped = true;
            i = 0;
        }
    }
    return swapped;
}

bool InterpolateCorrectionTable(ConstSettingsImage s, int base, CurveTable table) {
    int first = -1, last = -1;
    for (int i = 0; i < kCorrectionPoints; ++i) {
        if (Y(s, base, i) == 0) continue;
        if (first < 0) first = i;
        if (last >= 0) {
            const int xL = X(s, base, last), xR = X(s, base, i);
            if (xR > xL) FillSegment(table, xL, Y(s, base, last), xR, Y(s, base, i), xR);
        }
        last = i;
    }
    if (first < 0) return false;  // an empty curve leaves the table as it is
    // Flat before the first and after the last defined point; the last is
    // point 7 on every curve the editor keeps, an emptied end point must not
    // flatten the whole table to 0.
    std::fill_n(table.begin(), X(s, base, first), static_cast<std::uint8_t>(Y(s, base, first)));
    if (X(s, base, last) != 255)
        std::fill(table.begin() + X(s, base, last), table.end(), static_cast<std::uint8_t>(Y(s, base, last)));
    return true;
}

void BuildDefaultMultiplierCurve(SettingsImage s, int timeRange) {
    const int b = kMultiplierBase;
    // Settings 66..93 are points 1..14; point 0 is kept.
    std::fill(s.begin() + 66, s.begin() + 94, 0);
    const int idleWord = s[52] + 256 * s[53];
    // The idle injection time word counts 0.5 us; the curve's x is in 0.1 ms.
    const int a = static_cast<int>(static_cast<long double>(0.005) * idleWord);
    const int y = s[65];
    X(s, b, 1) = static_cast<std::uint8_t>(std::min(a, 255));
    Y(s, b, 1) = static_cast<std::uint8_t>(y);
    X(s, b, kMultiplierEnd) = static_cast<std::uint8_t>(timeRange);
    Y(s, b, kMultiplierEnd) = static_cast<std::uint8_t>(y);
    // From a of 60 up the curve stays flat at y between point 1 and the end.
    if (a >= 60) return;
    // Below 6 ms idle time the engine needs less gas at higher loads: a
    // falling curve down to three quarters of the idle multiplier.
    const auto scaled = [](double f, int v) { return static_cast<int>(static_cast<long double>(f) * v); };
    // Example: a 20 and y 120 give c 40 and points (20, 120), (40, 118), (60, 108), (80, 96),
    // (100, 91), (120, 90), with the end's y 90; point 1 is rewritten with the same (a, y).
    const int c = a < 30 ? 40 : a < 46 ? scaled(1.2, a) : scaled(1.1, a);
    const int points[6][2] = {{a, y},
                              {c, y - 2},
                              {a <= 50 ? 60 : 70, scaled(0.9, y)},
                              {80, scaled(0.8, y)},
                              {100, scaled(0.76, y)},
                              {120, scaled(0.75, y)}};
    for (int i = 0; i < 6; ++i) {
        X(s, b, i + 1) = static_cast<std::uint8_t>(std::clamp(points[i][0], 0, 255));
        Y(s, b, i + 1) = static_cast<std::uint8_t>(std::clamp(points[i][1], 0, 255));
    }
    Y(s, b, kMultiplierEnd) = static_cast<std::uint8_t>(scaled(0.75, y));
}

void ResetCorrectionCurve(SettingsImage s, int base) {
    std::fill_n(s.begin() + base, 2 * kCorrectionPoints, 0);
    // The first base is the pressure curve; the inner points stay zeroed, so they count as empty.
    const bool pressure = base == kCorrectionBases[0];
    X(s, base, 0) = pressure ? 0 : kTemperatureLowX;
    Y(s, base, 0) = kNeutralCorrection;
    X(s, base, kCorrectionPoints - 1) = pressure ? 255 : kTemperatureHighX;
    Y(s, base, kCorrectionPoints - 1) = kNeutralCorrection;
}

}  // namespace mapchart
