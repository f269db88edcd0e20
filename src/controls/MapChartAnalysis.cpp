/*
 * Runs the map analysis in a fixed order: outliers of the two lowest RPM columns and implausible
 * idle-row cells are zeroed in the caller's petrol and gas maps, then smoothed display copies are
 * built from them. Every later statistic reads those display copies, not the collected maps: the
 * per-class counts, the two slopes from LeastSquaresSlope, the idle and load regions, the
 * suggested multipliers, the advice flags and the verdict. ActiveCorrections separately scans the
 * settings image and the bank maps for values away from neutral and returns a bit set.
 */
#include "controls/MapChartAnalysis.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "controls/MapChartFits.h"

namespace mapchart {
namespace {

// A cell of the two lowest columns further than 30 % from its row's average
// is a collecting artefact (the engine was not settled there).
constexpr double kOutlierLow = 0.7;
constexpr double kOutlierHigh = 1.3;
// Row 0 is the idle row: an injection time above 5 ms there is implausible.
constexpr int kIdleRowLimit = 50;
// A smoothed display value replaces the collected one beyond 0.5 ms.
constexpr int kSmoothingThreshold = 5;
constexpr int kExtendedRangeAbove = 199;
constexpr int kMultiplierMin = 50, kMultiplierMax = 200;
constexpr int kIdleMultiplierMin = 98, kIdleMultiplierMax = 158;
constexpr double kLoadRowShare = 0.6;  // load statistics start at 60 % of the rows
constexpr int kColdReducer = 50;       // degrees C; maps are collected from here on
constexpr double kSlopeLow = 0.95, kSlopeHigh = 1.05;

// Column-major with stride 32: column 2, row 5 is index 69.
std::size_t Cell(int c, int r) { return static_cast<std::size_t>(c * kMapStride + r); }

// Per row, the filled cells of columns 2..9 give an integer average, and cells of columns 0 and 1
// outside 0.7..1.3 times it are zeroed; with an average of 40, anything below 28 or above 52 goes.
void DropColumnOutliers(MapImage map) {
    for (int r = 0; r < kMapRows; ++r) {
        int sum = 0, n = 0;
        for (int c = 2; c <= 9; ++c)
            if (map[Cell(c, r)]) {
                sum += map[Cell(c, r)];
                ++n;
            }
        if (n <= 2) continue;
        const int average = sum / n;
        for (int c = 0; c <= 1; ++c) {
            const long double v = map[Cell(c, r)];
            if (v < static_cast<long double>(kOutlierLow) * average || v > static_cast<long double>(kOutlierHigh) * average)
                map[Cell(c, r)] = 0;
        }
    }
}

// Smoothing of filled cells and filling of empty ones from the four
// neighbours, always read from the collected map.
void BuildDisplay(ConstMapImage map, DisplayMap& display) {
    for (int c = 0; c < kMapColumns; ++c)
        for (int r = 0; r < kMapStride; ++r) display[Cell(c, r)] = map[Cell(c, r)];
    for (int c = 0; c < kMapColumns; ++c)
        for (int r = 0; r < kMapRows; ++r) {
            int h = 0, v = 0;
            // A neighbour average counts only when both neighbours are filled; the bounds keep c +
            // 1 within column 19 and r + 1 within row 24.
            if (c >= 1 && c <= 18 && map[Cell(c - 1, r)] && map[Cell(c + 1, r)])
                h = (map[Cell(c - 1, r)] + map[Cell(c + 1, r)]) >> 1;
            if (r >= 1 && r <= 23 && map[Cell(c, r - 1)] && map[Cell(c, r + 1)])
                v = (map[Cell(c, r - 1)] + map[Cell(c, r + 1)]) >> 1;
            const int value = map[Cell(c, r)];
            if (value) {
                int s = h + v;
                // Example: a filled 40 with h 46 and v 48 gets s 47, more than 5 away, so the
                // display shows 47; an empty cell takes the average of h and v, the one present,
                // or stays 0.
                if (h && v) s /= 2;
                if (s && std::abs(value - s) > kSmoothingThreshold) display[Cell(c, r)] = static_cast<std::uint8_t>(s);
            } else {
                display[Cell(c, r)] = static_cast<std::uint8_t>(h && v ? (h + v) >> 1 : h + v);
            }
        }
}

RegionStatistics Region(const MapAnalysis& a, int c0, int c1, int r0, int r1) {
    RegionStatistics s;
    for (int c = c0; c <= c1; ++c)
        for (int r = r0; r <= r1; ++r) {
            const int p = a.petrol[Cell(c, r)], g = a.gas[Cell(c, r)];
            s.petrolCells += p != 0;
            s.gasCells += g != 0;
            if (p && g) {
                ++s.pairs;
                s.differenceSum += p - g;
            }
        }
    return s;
}

// Adds a collected value to its class; true when it lies beyond 19.9 ms.
bool Count(int value, std::array<int, 32>& count, std::array<int, 32>& sum, ClassStatistics& classes) {
    if (!value) return false;
    // Values run to 255, so k is at most 25 and fits the 32-entry arrays; 123 goes to class 12.
    const int k = value / 10;
    ++count[static_cast<std::size_t>(k)];
    sum[static_cast<std::size_t>(k)] += value;
    classes.lowest = std::min(classes.lowest, k);
    classes.highest = std::max(classes.highest, k);
    return value > kExtendedRangeAbove;
}

int SuggestIdleMultiplier(const RegionStatistics& idle, int current) {
    if (!idle.pairs) return 0;
    const int d = idle.AverageDifference();
    // The current value moves one step per threshold passed by the average difference: d 5 gives
    // current - 1, d -7 gives current + 2; a result outside 98..158 returns 0, no suggestion.
    const int v = current - (d > 3) - (d > 6) + (d < -3) + (d < -6);
    return v < kIdleMultiplierMin || v > kIdleMultiplierMax ? 0 : v;
}

}  // namespace

MapAnalysis AnalyseMaps(MapImage petrol, MapImage gas, ConstSettingsImage s, int reducerTemperature) {
    MapAnalysis a;
    DropColumnOutliers(petrol);
    DropColumnOutliers(gas);
    for (int c = 0; c < kMapColumns; ++c) {
        if (petrol[Cell(c, 0)] > kIdleRowLimit) petrol[Cell(c, 0)] = 0;
        if (gas[Cell(c, 0)] > kIdleRowLimit) gas[Cell(c, 0)] = 0;
    }
    BuildDisplay(petrol, a.petrol);
    BuildDisplay(gas, a.gas);

    // The lower-half fit starts with a (0, 0) point besides the cell pairs.
    std::vector<FitPoint> all, lowerHalf{{0, 0}};
    for (int c = 0; c < kMapColumns; ++c)
        for (int r = 0; r < kMapRows; ++r) {
            const int p = a.petrol[Cell(c, r)], g = a.gas[Cell(c, r)];
            a.extendedRange |= Count(p, a.classes.petrolCount, a.classes.petrolSum, a.classes);
            a.extendedRange |= Count(g, a.classes.gasCount, a.classes.gasSum, a.classes);
            if (p && g) {
                all.push_back({double(p), double(g)});
                if (c <= 9) lowerHalf.push_back({double(p), double(g)});
            }
        }
    a.slope1 = LeastSquaresSlope(all);
    a.slope2 = LeastSquaresSlope(lowerHalf);
    // Example: slopes 1.1 and 1.0 with a current multiplier s[95] of 120 give 126; a result
    // outside 50..200 becomes 0.
    const int multiplier = static_cast<int>((a.slope1 + a.slope2) / 2 * s[95]);
    a.suggestedMultiplier = multiplier < kMultiplierMin || multiplier > kMultiplierMax ? 0 : multiplier;

    a.idle = Region(a, 1, 5, 1, 4);
    a.suggestedIdleMultiplier = SuggestIdleMultiplier(a.idle, s[56]);
    // The load region runs from the row that 60 % of the 25 rows truncates to, through the last
    // row, over columns 2..11.
    const int loadRow = static_cast<int>(kMapRows * static_cast<long double>(kLoadRowShare));
    a.load = Region(a, 2, 11, loadRow, kMapRows - 1);
    // A non-zero s[63] doubles the pressure scale and is needed for the five advices that follow.
    const bool pro = s[63] != 0;
    a.pressureScale = pro ? 500 : 250;

    if (pro) {
        if (!(s[61] & 4)) a.adviceFlags |= kAdviceCalibrateIdle;
        if (a.idle.petrolCells < 5 || a.load.petrolCells < 7) a.adviceFlags |= kAdvicePetrolPoints;
        if (a.idle.gasCells < 5 || a.load.gasCells < 7) a.adviceFlags |= kAdviceGasPoints;
        if (s[0] == 0 && s[95] > 130) a.adviceFlags |= kAdviceMultiplierHigh;
        if (s[0] == 0 && s[95] < 80) a.adviceFlags |= kAdviceMultiplierLow;
    }
    // The cold-reducer advice stands apart from s[63]; the -128 marker for no reading never
    // triggers it.
    if (reducerTemperature < kColdReducer && reducerTemperature != kNoReducerTemperature && s[8] == 0)
        a.adviceFlags |= kAdviceColdReducer;

    // Without at least 4 idle and 6 load pairs the verdict stays Good; an idle difference of 4 or
    // more wins over any load mismatch.
    if (a.idle.pairs >= 4 && a.load.pairs >= 6) {
        const bool slopesOff = a.slope1 < kSlopeLow || a.slope1 > kSlopeHigh || a.slope2 < kSlopeLow || a.slope2 > kSlopeHigh;
        if (std::abs(a.idle.AverageDifference()) >= 4)
            a.verdict = Verdict::IdleMismatch;
        else if (std::abs(a.load.AverageDifference()) > 5 || slopesOff)
            a.verdict = Verdict::LoadMismatch;
    }
    return a;
}

int ActiveCorrections(ConstSettingsImage s, CorrectionMaps maps) {
    const auto offNeutral = [](int v) { return v != 0 && v != kNeutralCorrection; };
    int flags = 0;
    // s[1] sets how many entries from 96 and from 104 are checked, so 4 checks 96..99; the i < 256
    // bound keeps the index inside the image.
    for (int i = 96; i <= 95 + s[1] && i < 256; ++i)
        if (offNeutral(s[static_cast<std::size_t>(i)])) flags |= 1;
    for (int i = 104; i <= 103 + s[1] && i < 256; ++i)
        if (offNeutral(s[static_cast<std::size_t>(i)])) flags |= 2;
    if (s[179]) flags |= 4;
    if (s[29]) flags |= 8;
    // The second bank's map counts only when bit 0x40 of s[118] is set.
    const bool secondBank = s[118] & 0x40;
    for (int c = 0; c < kMapColumns; ++c)
        for (int r = 0; r < kMapRows; ++r)
            if (maps.bank1[Cell(c, r)] != 100 || (secondBank && maps.bank2[Cell(c, r)] != 100)) flags |= 256;
    // The pressure curve is gated by its first y, the temperature curves by
    // their first x.
    const int curveBits[3] = {512, 1024, 2048};
    const int gates[3] = {129, 144, 160};
    for (int k = 0; k < 3; ++k) {
        const int base = kCorrectionBases[k];
        if (!s[static_cast<std::size_t>(gates[k])]) continue;
        for (int i = 0; i < kCorrectionPoints; ++i)
            if (offNeutral(s[static_cast<std::size_t>(base + 2 * i + 1)])) flags |= curveBits[k];
    }
    return flags;
}

}  // namespace mapchart
