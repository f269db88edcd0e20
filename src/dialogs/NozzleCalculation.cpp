/*
 * Holds the nozzle calculator's injector table. From the window's inputs it computes a rounded
 * nozzle diameter, the recommended range and, for calibrated injectors, a quality class chosen by
 * diameter. It also converts engine power between hp and kW for the power spinner, keeps a power
 * given from elsewhere within the spinner's range, and sizes and colours the result bar. The
 * window fills TInputs, calls ComputeNozzle, and passes the TResult to ResultText and BarOf; no
 * state is kept here.
 */
#include "dialogs/NozzleCalculation.h"

#include <algorithm>
#include <cmath>

#include "util/DelphiFormat.h"

namespace nozzle {

namespace {

using ui::Rgb;

// The calculator's green (0, 170, 0): a class and a bar within the range.
constexpr ui::TColor kGreen = 43520;

// Quality classes of the calibrated-nozzle injectors, by the diameter they end up with.
const TFmtList kQualityClasses{
    {ui::clBlack, "C (black)"},
    {{{2.7, {ui::clRed, "B (red)"}}, {2.9, {kGreen, "A (green)"}}, {3.2, {Rgb(85, 85, 255), "A+ (blue)"}}}},
};

// Two rows share id 15, and RowOfInjectorId finds only the first of them. Rows with id -1 cannot
// be found by id. Rows with classes have maximum 0.
const std::array<TInjectorList, kInjectorRows> kRows{{
    {3, "HV Rail 3 ohm", 0.84, 1.1, 3.0, nullptr},
    {2, "HV Rail 2 ohm", 0.73, 1.12, 3.5, nullptr},
    {15, "HV Compact 1.9 ohm", 1.07, 1.0, 3.0, nullptr},
    {4, "HV Flow 1 ohm", 0.21, 1.8, 4.0, nullptr},
    {5, "HV Flow 1.3 ohm", 0.25, 1.8, 4.0, nullptr},
    {6, "HV Flow 2 ohm", 0.29, 1.8, 4.0, nullptr},
    {15, "HV Compact 2 ohm", 1.12, 1.0, 3.0, nullptr},
    {18, "HV Sprint 1.9 ohm", 0.3, 1.8, 3.5, nullptr},
    {16, "HV Calibrated 3 ohm", 1.05, 1.0, 0, &kQualityClasses},
    {-1, "HV Calibrated 2 ohm", 1.07, 1.0, 0, &kQualityClasses},
    {-1, "HV Calibrated 1 ohm", 1.1, 1.0, 0, &kQualityClasses},
    {11, "HV Max 1.3 ohm", 0.23, 1.7, 4.0, nullptr},
}};

// The formula's terms. The arithmetic runs in extended precision, as the original's does.
constexpr long double kModeFactor[] = {0.0L, 0.0008L, 0.0016L};  // sequential, semi-sequential, full group
constexpr long double kFuelTerm[] = {0.0L, 0.2L};                // LPG, CNG
// Any smaller computed diameter is raised to this value before rounding.
constexpr double kSmallestDiameter = 0.1;
constexpr double kRecommendedMinimum = 1.5;

// Horsepower in kilowatts; the spinner's range is 25 to 400 hp.
constexpr long double kKwPerHp = 0.73549875L;
// In kW the spinner runs from 18 (25 × 0.7355 = 18.39) to 294 (400 × 0.7355 = 294.2).
constexpr double kLeastHp = 25, kMostHp = 400;

// Round half up, as the spinner's positions are.
int RoundHalfUp(long double v) { return int(std::floor(v + 0.5L)); }

// The bar: the range takes the middle half of the scale; a bar is never thinner than 5 pixels.
constexpr long double kRangeShare = 0.5L, kBelowShare = 0.25L;
constexpr int kThinnestBar = 5;
constexpr ui::TColor kInRange = kGreen;
constexpr ui::TColor kOutOfRange = ui::clRed;

}  // namespace

const std::array<TInjectorList, kInjectorRows>& Injectors() { return kRows; }

int RowOfInjectorId(int id) {
    // Returns at once, since rows carrying id -1 would otherwise match.
    if (id == -1) return -1;
    for (int row = 0; row < kInjectorRows; ++row)
        if (kRows[std::size_t(row)].id == id) return row;
    return -1;
}

std::optional<TResult> ComputeNozzle(const TInputs& in) {
    // A cylinder count of 0 is rejected before it is used as a divisor.
    if (in.injector < 0 || in.injector >= kInjectorRows || in.cylinders == 0) return std::nullopt;
    if (in.mode < 0 || in.mode > 2 || in.fuel < 0 || in.fuel > 1) return std::nullopt;
    // Written as !(p > 0) so that NaN is rejected along with zero and negative powers.
    if (!(in.powerHp > 0)) return std::nullopt;
    const TInjectorList& row = kRows[std::size_t(in.injector)];
    const long double x = in.cylinders, y = in.maxInjectionMs, z = in.pressureBar, p = in.powerHp;
    // Example for row 0 (c1 0.84, c2 1.1) with 4 cylinders, 10 ms, 2 bar, 100 hp, sequential and
    // LPG: 0.84 × (0.39375 − 0.42 + 2.23125) = 1.8522, minus 0.45 plus 0.65625 is 2.05845, times
    // 1.1 is 2.2643.
    long double d = row.c2 * (row.c1 * (1.575L / x - 0.042L * y + 2.23125L) - (p - 100) * kModeFactor[in.mode] / x -
                              0.45L * (z - 1) + 0.035L * (p - 25) / x + kFuelTerm[in.fuel]);
    if (d < kSmallestDiameter) d = kSmallestDiameter;
    TResult r;
    // Rounds to one decimal, half up: 2.2643 becomes 2.3.
    r.diameter = double(std::floor(d * 10 + 0.5L) * 0.1L);
    r.minimum = kRecommendedMinimum;
    r.maximum = row.maximum;
    if (row.classes) {
        r.quality = row.classes->byDefault;
        // The entries rise, so the last limit not above the diameter wins. For example, 3.0 gives
        // A (green), 2.6 keeps the default C (black), and 3.2 gives A+.
        for (const TFmtLst& entry : row.classes->entries)
            if (entry.lowerLimit <= r.diameter) r.quality = entry.value;
    }
    return r;
}

std::string ResultText(const TResult& result) {
    // An empty text marks the no-class value, so only rows without classes show the number.
    return result.quality.text.empty() ? util::FormatFloat("0.0", result.diameter) : result.quality.text;
}

TPowerRange PowerRange(TPowerUnit unit) {
    if (unit == pu_kW) return {RoundHalfUp(kLeastHp * kKwPerHp), RoundHalfUp(kMostHp * kKwPerHp)};
    return {int(kLeastHp), int(kMostHp)};
}

int PowerPosition(TPowerUnit unit, double powerHp) {
    // For example, 100 hp in kW is 73.55, which gives spinner position 74.
    return RoundHalfUp(unit == pu_kW ? powerHp * kKwPerHp : (long double)powerHp);
}

// The inverse of PowerPosition, unrounded.
double HpOf(TPowerUnit unit, double value) { return unit == pu_kW ? double(value / kKwPerHp) : value; }

std::optional<double> ShownPowerHp(double powerHp) {
    if (!(powerHp > 0)) return std::nullopt;
    // For example, 450 hp is shown as 400 and 10 hp as 25.
    return std::clamp(powerHp, kLeastHp, kMostHp);
}

TBar BarOf(const TResult& r, int scaleRight, int areaWidth) {
    TBar bar;
    const double range = r.maximum - r.minimum;
    // A colour other than clNone means the row has classes.
    const bool quality = r.quality.colour != clNone;
    // Class rows have maximum 0, so their range is negative and neither the warnings panel nor the
    // scale shows; tooSmall and tooBig are still set.
    bar.warnings = range > 0;
    bar.scale = range > 0 && !quality;
    bar.tooSmall = r.diameter < r.minimum;
    bar.tooBig = r.diameter > r.maximum;
    if (quality) {
        bar.fills = true;
        bar.colour = r.quality.colour;
        bar.width = areaWidth;
        return bar;
    }
    // A diameter at the minimum gives 0.25 and one at the maximum gives 0.75. For example, range
    // 1.5 to 3.0 with a diameter of 2.3 gives 0.517, so a scaleRight of 300 makes the bar 155
    // wide.
    const long double share = range > 0 ? (r.diameter - r.minimum) * kRangeShare / range + kBelowShare : 0;
    // Kept at least 5 wide and at most the bar area's width; an area narrower than 5 still gets 5.
    bar.width = std::clamp(int(std::llround(scaleRight * share)), kThinnestBar, std::max(kThinnestBar, areaWidth));
    // Green only within the range, ends included; otherwise red.
    bar.colour = r.minimum <= r.diameter && r.diameter <= r.maximum ? kInRange : kOutOfRange;
    return bar;
}

}  // namespace nozzle
