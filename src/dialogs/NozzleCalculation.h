#pragma once
// The nozzle calculator's arithmetic without its window: the injector table,
// the quality classes, the nozzle diameter formula, the power units and the
// result bar.
#include <array>
#include <optional>
#include <string>

#include "ui/VclColor.h"

namespace nozzle {

// The class library's "no colour".
inline constexpr ui::TColor clNone = 0x1FFFFFFF;

enum TPowerUnit : int { pu_Hp = 0, pu_kW = 1 };

// A quality class: its colour and text (the no-class value: clNone, empty).
struct TLimFmtValue {
    ui::TColor colour = clNone;
    std::string text;
    bool operator==(const TLimFmtValue&) const = default;
};
inline const TLimFmtValue kNoClass{};
// One class entry: diameters from lowerLimit on (mm).
struct TFmtLst {
    double lowerLimit = 0;
    TLimFmtValue value;
};
// A class list: the default class below the first entry, then the entries by rising limit.
struct TFmtList {
    TLimFmtValue byDefault;
    std::array<TFmtLst, 3> entries;
};

// One row of the injector list: the controller's injector id (setting 9; -1 none), its
// coefficients, the recommended largest diameter (0: the row has quality classes instead).
struct TInjectorList {
    int id = -1;
    const char* name = "";
    double c1 = 0, c2 = 0;
    double maximum = 0;
    const TFmtList* classes = nullptr;
};
inline constexpr int kInjectorRows = 12;
const std::array<TInjectorList, kInjectorRows>& Injectors();
// The first row of an injector id, or -1 (ids of -1 never match).
int RowOfInjectorId(int id);

// The inputs as the window's fields hold them; an index of -1 is a list with no choice.
struct TInputs {
    int injector = -1;       // row 0-11
    int mode = -1;           // 0 sequential, 1 semi-sequential, 2 full group
    int fuel = -1;           // 0 LPG, 1 CNG
    int cylinders = 0;
    double powerHp = 0;      // 0: not given
    int maxInjectionMs = 0;  // the longest petrol injection time
    double pressureBar = 0;  // absolute gas pressure
};
struct TResult {
    double diameter = 0;  // mm, rounded to one decimal, at least 0.1
    double minimum = 0;   // the recommended range
    double maximum = 0;
    TLimFmtValue quality;  // the row's class of the diameter, or the no-class value
};
// Nothing when a list has no choice, the row is unknown, there are no cylinders
// or no engine power is given.
std::optional<TResult> ComputeNozzle(const TInputs& in);
// The result text: the class when there is one, else the diameter as "0.0".
std::string ResultText(const TResult& result);

// The power spinner: its range and position in a unit, and the power in hp of a value in a unit.
struct TPowerRange {
    int min = 0, max = 0;
};
TPowerRange PowerRange(TPowerUnit unit);
int PowerPosition(TPowerUnit unit, double powerHp);
double HpOf(TPowerUnit unit, double value);
// A power given from elsewhere (the vehicle data) as the spinner can show it: nothing for 0 or
// less (not given), else kept within the spinner's range.
std::optional<double> ShownPowerHp(double powerHp);

// The result bar over a scale of 25 % below the minimum, 50 % for the range and 25 % above.
struct TBar {
    bool warnings = false;  // the panel of the two warnings
    bool scale = false;
    bool tooSmall = false, tooBig = false;
    bool fills = false;  // with a class: the whole bar area in the class colour
    int width = 0;       // without a class
    ui::TColor colour = 0;
};
// scaleRight: the right edge of the scale's maximum cell; areaWidth: the bar area's client width.
TBar BarOf(const TResult& result, int scaleRight, int areaWidth);

}  // namespace nozzle
