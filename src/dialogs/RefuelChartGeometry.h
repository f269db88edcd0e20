#pragma once
// The refuelling register chart as lines and texts in paint-box pixels, without
// a widget: 1 pixel per 0.02 V upwards from the zero line at H - 40, 1 pixel per
// sample (one a second) to the right from x = 31, a grid line every 30 s.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace refuelchart {

// The register's length: 512 samples, oldest first.
constexpr int kSamples = 512;

struct TPoint {
    int x = 0, y = 0;
    bool operator==(const TPoint&) const = default;
};
// A line from `from` to `to`, the end pixel included.
struct TLine {
    TPoint from, to;
    bool operator==(const TLine&) const = default;
};
// A text whose top-left corner is `at`.
struct TText {
    TPoint at;
    std::string text;
    bool operator==(const TText&) const = default;
};

struct TChart {
    TText unit;                         // "[V]", black
    TPoint frameTopLeft, frameBottomRight;  // the white plot, its outline included
    TLine zeroLine;                     // black, dotted
    std::vector<TLine> thresholdLines;  // black, dotted: settings 19, 18, 17, 16
    std::vector<TText> voltageLabels;   // "0" and the thresholds' voltages
    std::vector<TLine> gridLines;       // light grey, dotted: every 30 s
    std::vector<TText> timeLabels;      // "[min]", "0" and the minutes of the grid lines
    std::vector<TPoint> samples;        // the blue line, from the zero line at x = 31 on
};

// thresholds: the positions (0-255) of settings 16, 17, 18, 19; minutes: the unit text "min".
TChart Layout(int height, const std::array<int, 4>& thresholds, const std::int32_t* samples,
              const std::string& minutes);

}  // namespace refuelchart
