#pragma once
// The 3-D view's parallel projection: three axis directions taken from the
// view tables at the turn value (0..100), foreshortened by the tilt
// (0..100), and the scales that fit the box into the size basis.
#include <array>

namespace mapchart {

inline constexpr int kTurnSteps = 101;
// Axis directions in degrees by turn value: RPM axis, load axis, time axis.
extern const std::array<int, kTurnSteps> kRpmAxisDegrees;
extern const std::array<int, kTurnSteps> kLoadAxisDegrees;
extern const std::array<int, kTurnSteps> kTimeAxisDegrees;

struct Projection {
    double a1 = 0, a2 = 0, a3 = 0;  // radians: RPM, load, time axis
    double s1 = 1, s2 = 1, s3 = 1;  // pixels per unit along each axis
    int cx = 0, cy = 0;             // screen point of the box centre
};

struct ProjectionInput {
    int turn = 0;       // 0..100, clamped
    int tilt = 0;       // 0..100, clamped
    int width = 0;      // chart width W
    int height = 0;     // chart height H
    int stripHeight = 0;  // lambda strip height S
    int timeRange = 200;
};

// Size basis of the box: the height, or the width beside the button column
// when that is smaller.
int SizeBasis(int width, int height);
Projection MakeProjection(const ProjectionInput& in);

struct ScreenPoint {
    int x = 0, y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};
// Box-centred time t, load l and RPM r to the screen (truncated).
ScreenPoint Project(const Projection& p, double t, double l, double r);

}  // namespace mapchart
