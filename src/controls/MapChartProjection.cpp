/*
 * Builds the 3-D chart's parallel projection and maps box points to the screen. MakeProjection
 * clamps turn and tilt, looks up the three axis angles in the degree tables at the turn index, and
 * lets the tilt foreshorten some of them. It derives per-axis pixel scales from the size basis,
 * and places the box centre beside the button column. Project then sums the three axis vectors,
 * each scaled by its coordinate, onto that centre.
 */
#include "controls/MapChartProjection.h"

#include <algorithm>
#include <cmath>

namespace mapchart {
namespace {

// 2π over 360.
constexpr double kRadiansPerDegree = 6.283185307 / 360;
// The button column takes 118 pixels and the box leaves 110 to the right.
constexpr int kButtonColumn = 118;
// Button column plus the box's right margin: 118 + 110.
constexpr int kBasisMargin = 228;

}  // namespace

// Turning from the time side (0) over the corner (40..49) to the RPM side.
const std::array<int, kTurnSteps> kRpmAxisDegrees = {
    277, 279, 282, 283, 285, 287, 289, 291, 293, 295, 297, 299, 301, 303, 305, 307, 309, 311, 313, 315, 317,
    319, 321, 324, 326, 328, 330, 333, 335, 337, 339, 342, 343, 345, 347, 350, 352, 354, 356, 360, 360, 360,
    360, 350, 340, 330, 320, 310, 300, 292, 294, 297, 300, 302, 302, 307, 309, 311, 313, 315, 317, 319, 321,
    324, 326, 328, 330, 333, 335, 337, 339, 342, 343, 345, 347, 350, 352, 354, 356, 360, 0,   0,   0,   0,
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0};
const std::array<int, kTurnSteps> kLoadAxisDegrees = {
    180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 180, 182,
    184, 186, 189, 191, 193, 195, 198, 200, 202, 204, 207, 209, 211, 213, 216, 218, 220, 220, 225, 230, 239,
    245, 249, 254, 256, 267, 266, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270,
    270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270,
    270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270};
const std::array<int, kTurnSteps> kTimeAxisDegrees = {
    270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270,
    270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 270, 280, 310,
    325, 328, 332, 340, 345, 349, 355, 360, 0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   2,   4,   6,
    10,  12,  14,  16,  19,  21,  23,  25,  29,  30,  32,  35,  37,  39,  41,  43,  45,  47,  49,  51,  53,
    55,  57,  59,  61,  63,  65,  67,  69,  71,  73,  75,  77,  79,  81,  83,  85,  87};

// Example: a chart 1000 wide and 600 high gives 1000−228=772; 600 is smaller, so the basis is 600.
int SizeBasis(int width, int height) { return height < width - kBasisMargin ? height : width - kBasisMargin; }

Projection MakeProjection(const ProjectionInput& in) {
    const int t = std::clamp(in.turn, 0, kTurnSteps - 1);
    const int tilt = std::clamp(in.tilt, 0, 100);
    // Safe to index because t has been clamped to 0..kTurnSteps−1.
    const auto at = [t](const std::array<int, kTurnSteps>& table) { return table[static_cast<std::size_t>(t)]; };
    Projection p;
    p.a1 = at(kRpmAxisDegrees) * kRadiansPerDegree;
    // Between the side views the load axis swings with the tilt from the
    // horizontal (180 degrees); beyond them the time axis does.
    const int a2 = t > 19 && t < 40 ? (at(kLoadAxisDegrees) - 180) * tilt / 100 + 180 : at(kLoadAxisDegrees);
    p.a2 = a2 * kRadiansPerDegree;
    // Past turn 59 the time axis angle is the table value times the tilt fraction, so tilt 0 gives
    // angle 0.
    const double a3 = t > 59 ? at(kTimeAxisDegrees) * tilt * 0.01 : at(kTimeAxisDegrees);
    p.a3 = a3 * kRadiansPerDegree;
    const double b = SizeBasis(in.width, in.height);
    // The box's extent across shrinks as tilt grows, and loses a fixed 25 pixels and a third of
    // the lambda strip height. With basis 600, tilt 0 and no strip, it is 600/1.1 − 25 ≈ 520.5.
    const double across = b / (0.009 * tilt + 1.1) - 25 - in.stripHeight / 3;
    // RPM scale grows linearly with tilt, so it is 0 at tilt 0 and the RPM axis collapses to a
    // point.
    p.s1 = (0.5 * b - 50) / 256 * tilt * 0.01;
    p.s2 = across * 0.01;
    // A zero time range would divide by zero, so the time axis scale becomes 0 instead.
    p.s3 = in.timeRange ? across / in.timeRange : 0;
    // Centre shifted right by half the button column, so the box is centred in the area beside it.
    p.cx = (in.width + kButtonColumn) / 2;
    p.cy = (in.height - in.stripHeight) / 2;
    return p;
}

ScreenPoint Project(const Projection& p, double t, double l, double r) {
    const double x = std::cos(p.a1) * r * p.s1 + p.cx + std::cos(p.a2) * l * p.s2 + std::cos(p.a3) * t * p.s3;
    const double y = std::sin(p.a1) * r * p.s1 + p.cy + std::sin(p.a2) * l * p.s2 + std::sin(p.a3) * t * p.s3;
    // The cast truncates toward zero rather than rounding.
    return {static_cast<int>(x), static_cast<int>(y)};
}

}  // namespace mapchart
