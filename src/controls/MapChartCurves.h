#pragma once
// The map chart's curve arithmetic: the multiplier curve (16 points in
// settings 64..95) and the three correction curves (8 points each from
// settings 128, 144 and 160) are repaired, sorted and turned into the
// 256-entry tables the controller receives. Plain functions over the
// settings image so that every rule is testable without a widget.
#include <cstdint>
#include <span>

namespace mapchart {

using SettingsImage = std::span<std::uint8_t, 256>;
using ConstSettingsImage = std::span<const std::uint8_t, 256>;
using CurveTable = std::span<std::uint8_t, 256>;

// Multiplier curve: point i is (setting 64 + 2i, setting 65 + 2i).
inline constexpr int kMultiplierBase = 64;
inline constexpr int kMultiplierPoints = 16;
inline constexpr int kMultiplierEnd = kMultiplierPoints - 1;
inline constexpr int kMultiplierSettings = 2 * kMultiplierPoints;
// Correction curves: gas pressure, reducer temperature, gas temperature.
inline constexpr int kCorrectionPoints = 8;
inline constexpr int kCorrectionBases[3] = {128, 144, 160};
inline constexpr int kNeutralCorrection = 128;

// A settings range for the write command.
struct SettingsRange {
    int first = 0;
    int count = 0;
    friend bool operator==(const SettingsRange&, const SettingsRange&) = default;
};

// Repairs and sorts the multiplier curve in place (end point at 200 or 255,
// no point beyond it, no point without a y, points in rising x). `selected`
// follows a moved point. Returns whether anything changed.
bool RepairMultiplierCurve(SettingsImage settings, int& selected);

// The end point as the time axis shows it (`timeRange` 200 or 255): on the
// extended axis it moves to 255; on the 0..20 ms axis an end point beyond
// 200 comes back to 200 and every inner point beyond 199 goes. Returns
// whether anything changed (the caller commits the curve then).
bool FitMultiplierEndToAxis(SettingsImage settings, int timeRange);

// Fills the table between consecutive points with a y, straight lines, the
// last segment carried on to 255.
void InterpolateMultiplierTable(ConstSettingsImage settings, CurveTable table);

// The settings to send after a multiplier commit: the whole curve when a
// repair touched it, else what the caller changed.
SettingsRange MultiplierWriteRange(int first, int count, bool changed);

// Sorts the inner points 1..6 of the correction curve at `base`; `selected`
// follows a moved point. Returns whether points were swapped.
bool SortCorrectionCurve(SettingsImage settings, int base, int& selected);

// Fills the working table from the correction curve at `base`: straight
// lines between the points, flat before the first and after the last.
// False, the table as it was, for a curve with no points.
bool InterpolateCorrectionTable(ConstSettingsImage settings, int base, CurveTable table);

// The default multiplier curve after a calibration (Standard algorithm):
// built from the idle injection time (settings 52/53) and the current
// multiplier (setting 65), ending at `timeRange`.
void BuildDefaultMultiplierCurve(SettingsImage settings, int timeRange);

// Neutral correction curve at `base`: two end points at y 128 spanning the
// curve's x range (98..228 for the temperature curves, 0..255 for pressure).
void ResetCorrectionCurve(SettingsImage settings, int base);

}  // namespace mapchart
