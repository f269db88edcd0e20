#pragma once
// The map analysis: cleans the collected petrol and gas time maps, builds
// the smoothed display copies, the per-class statistics, the regression
// slopes, the suggested multipliers, the advice flags and the verdict that
// the Set-up button acts on. Also the flags of non-neutral corrections.
#include <array>
#include <cstdint>
#include <span>

#include "controls/MapChartCurves.h"

namespace mapchart {

// The collected maps: 32 x 32 bytes, index column x 32 + row; the chart uses
// 20 RPM columns and 25 load/time rows. 0 is an empty cell.
inline constexpr int kMapColumns = 20;
inline constexpr int kMapRows = 25;
inline constexpr int kMapStride = 32;
using MapImage = std::span<std::uint8_t, 1024>;
using ConstMapImage = std::span<const std::uint8_t, 1024>;
using DisplayMap = std::array<std::uint8_t, kMapColumns * kMapStride>;

inline constexpr int kNoReducerTemperature = -128;

// Per time class (value / 10, i.e. 1 ms wide) the collected values.
struct ClassStatistics {
    std::array<int, 32> petrolCount{}, petrolSum{}, gasCount{}, gasSum{};
    int lowest = 20;
    int highest = 0;
};

// What a region (idle or load) of the two maps holds.
struct RegionStatistics {
    int pairs = 0;        // cells holding both values
    int differenceSum = 0;  // sum of petrol - gas over the pairs
    int petrolCells = 0;
    int gasCells = 0;
    int AverageDifference() const { return pairs ? differenceSum / pairs : 0; }
};

enum AdviceFlag : int {
    kAdviceCalibrateIdle = 1,
    kAdvicePetrolPoints = 2,
    kAdviceGasPoints = 4,
    kAdviceColdReducer = 8,
    kAdviceMultiplierHigh = 16,
    kAdviceMultiplierLow = 32,
};

enum class Verdict { Good = 0, IdleMismatch = 1, LoadMismatch = 2 };

struct MapAnalysis {
    DisplayMap petrol{};
    DisplayMap gas{};
    ClassStatistics classes;
    bool extendedRange = false;  // a value above 19.9 ms: the axis runs to 25.5 ms
    double slope1 = 0;           // gas against petrol over all cells
    double slope2 = 0;           // the same over the lower RPM half, through the origin
    RegionStatistics idle, load;
    int suggestedMultiplier = 0;      // 0: none
    int suggestedIdleMultiplier = 0;  // 0: none
    int pressureScale = 250;
    int adviceFlags = 0;
    Verdict verdict = Verdict::Good;
};

// Runs the analysis. Outliers of the two lowest columns and implausible
// cells of row 0 are zeroed in the model's maps themselves.
MapAnalysis AnalyseMaps(MapImage petrol, MapImage gas, ConstSettingsImage settings, int reducerTemperature);

// Bits of corrections that are not neutral (the indicators beside the tab).
struct CorrectionMaps {
    ConstMapImage bank1;
    ConstMapImage bank2;
};
int ActiveCorrections(ConstSettingsImage settings, CorrectionMaps maps);

}  // namespace mapchart
