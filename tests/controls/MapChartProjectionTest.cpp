// The 3-D view's projection: the three view tables checked cell by cell,
// the tilt blending of the angles and where the box lands on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "controls/MapChartProjection.h"

namespace {

using namespace mapchart;

// An expected table: values listed one per turn value from `listedFrom` on,
// plus runs of one repeated value {first, last, value}.
struct Run {
    int first;
    int last;
    int value;
};

// Every turn step starts at -1. The listed values fill the table from listedFrom on, and the runs
// are written after them, so a run overrides a listed value where they overlap.
std::vector<int> Expand(std::initializer_list<int> listed, int listedFrom, std::initializer_list<Run> runs) {
    std::vector<int> table(kTurnSteps, -1);
    int t = listedFrom;
    for (int v : listed) table[static_cast<std::size_t>(t++)] = v;
    for (const Run& r : runs)
        for (int i = r.first; i <= r.last; ++i) table[static_cast<std::size_t>(i)] = r.value;
    return table;
}

// The ASSERT stops on a cell nobody listed, so every turn step needs an expected value before any
// comparison counts.
void ExpectTable(const std::array<int, kTurnSteps>& actual, const std::vector<int>& expected, const char* name) {
    for (int t = 0; t < kTurnSteps; ++t) {
        ASSERT_NE(expected[static_cast<std::size_t>(t)], -1) << name << " has no expected cell " << t;
        EXPECT_EQ(actual[static_cast<std::size_t>(t)], expected[static_cast<std::size_t>(t)]) << name << "[" << t << "]";
    }
}

// T1 lists 80 values for steps 0..79, then 0 for 80..100. T2 lists 28 values for steps 20..47,
// with runs of 180 below and 270 above.
TEST(MapChartProjection, ViewTablesCellByCell) {
    ExpectTable(kRpmAxisDegrees,
                Expand({277, 279, 282, 283, 285, 287, 289, 291, 293, 295, 297, 299, 301, 303, 305, 307,
                        309, 311, 313, 315, 317, 319, 321, 324, 326, 328, 330, 333, 335, 337, 339, 342,
                        343, 345, 347, 350, 352, 354, 356, 360, 360, 360, 360, 350, 340, 330, 320, 310,
                        300, 292, 294, 297, 300, 302, 302, 307, 309, 311, 313, 315, 317, 319, 321, 324,
                        326, 328, 330, 333, 335, 337, 339, 342, 343, 345, 347, 350, 352, 354, 356, 360},
                       0, {{80, 100, 0}}),
                "T1");
    ExpectTable(kLoadAxisDegrees,
                Expand({182, 184, 186, 189, 191, 193, 195, 198, 200, 202, 204, 207, 209, 211, 213, 216, 218,
                        220, 220, 225, 230, 239, 245, 249, 254, 256, 267, 266},
                       20, {{0, 19, 180}, {48, 100, 270}}),
                "T2");
    std::vector<int> t3 = Expand({280, 310, 325, 328, 332, 340, 345, 349, 355, 360}, 40, {{0, 39, 270}, {50, 59, 0}});
    const std::vector<int> tail = Expand({2,  4,  6,  10, 12, 14, 16, 19, 21, 23, 25, 29, 30, 32,
                                          35, 37, 39, 41, 43, 45, 47, 49, 51, 53, 55, 57, 59, 61,
                                          63, 65, 67, 69, 71, 73, 75, 77, 79, 81, 83, 85, 87},
                                         60, {});
    // Only the tail's listed part, from step 60 on, is copied; its own cells below 60 are still -1
    // and stay out.
    std::copy(tail.begin() + 60, tail.end(), t3.begin() + 60);
    ExpectTable(kTimeAxisDegrees, t3, "T3");
}

// Degrees to radians: 2π / 360.
constexpr double kDegree = 6.283185307 / 360;

// In each case a1 equals T1 at the turn, whatever the tilt. Turn 150 reads step 100.
TEST(MapChartProjection, AnglesBlendWithTheTilt) {
    struct Case {
        int turn, tilt;
        double a1, a2, a3;  // degrees
    };
    const Case cases[] = {
        {0, 100, 277, 180, 270},
        {25, 50, 328, 186, 270},   // (193 - 180) x 50 / 100 + 180 = 186 (integer)
        {25, 0, 328, 180, 270},
        {45, 30, 330, 256, 340},
        {70, 50, 339, 270, 12.5},  // 25 x 0.5
        {100, 100, 0, 270, 87},
        {150, 100, 0, 270, 87},    // clamped to the table
    };
    for (const Case& c : cases) {
        const Projection p = MakeProjection({c.turn, c.tilt, 1000, 600, 0, 200});
        EXPECT_NEAR(p.a1, c.a1 * kDegree, 1e-12) << c.turn << "/" << c.tilt;
        EXPECT_NEAR(p.a2, c.a2 * kDegree, 1e-12) << c.turn << "/" << c.tilt;
        EXPECT_NEAR(p.a3, c.a3 * kDegree, 1e-12) << c.turn << "/" << c.tilt;
    }
}

// s1 is (0.5 x 600 - 50) / 256 = 250 / 256. "across" is 300 - 41 = 259, so s2 is 2.59 and s3 is
// 259 / 200 = 1.295. Projecting the origin lands on the centre (559, 276).
TEST(MapChartProjection, ScalesFitTheBoxIntoTheSizeBasis) {
    EXPECT_EQ(SizeBasis(1000, 600), 600);
    EXPECT_EQ(SizeBasis(700, 600), 472);
    const Projection p = MakeProjection({25, 100, 1000, 600, 48, 200});
    const double across = 600 / (0.9 + 1.1) - 25 - 16;
    EXPECT_DOUBLE_EQ(p.s1, (0.5 * 600 - 50) / 256);
    EXPECT_DOUBLE_EQ(p.s2, across * 0.01);
    EXPECT_DOUBLE_EQ(p.s3, across / 200);
    EXPECT_EQ(p.cx, 559);
    EXPECT_EQ(p.cy, 276);
    EXPECT_EQ(Project(p, 0, 0, 0), (ScreenPoint{559, 276}));
    // A flat view (tilt 0) collapses the RPM axis.
    const Projection flat = MakeProjection({25, 0, 1000, 600, 0, 200});
    // At tilt 0, RPM coordinates +128 and -128 land on the same screen point.
    EXPECT_EQ(Project(flat, 0, 0, 128), Project(flat, 0, 0, -128));
    // Time axis straight up at turn 0: larger times are higher on the screen.
    const Projection front = MakeProjection({0, 100, 1000, 600, 0, 200});
    // Screen y grows downward, so the higher time projects to the smaller y. x matches to within a
    // pixel.
    const ScreenPoint low = Project(front, -100, 0, 0), high = Project(front, 100, 0, 0);
    EXPECT_NEAR(low.x, high.x, 1);
    EXPECT_GT(low.y, high.y);
    EXPECT_EQ(MakeProjection({0, 100, 1000, 600, 0, 0}).s3, 0);  // no time range: no division by 0
}

}  // namespace
