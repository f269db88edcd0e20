// The multiplier and correction curves: repair of a broken curve, sorting
// with the selection following its point, the tables built from the points
// and the default curve after a calibration.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "controls/MapChartCurves.h"

namespace {

using namespace mapchart;

// 256 settings bytes. Multiplier point i is the x,y byte pair at 64 + 2i, so its 16 points fill
// bytes 64..95 and point 15 is the end point. A correction curve is 8 pairs from its base.
struct Settings {
    std::array<std::uint8_t, 256> bytes{};
    SettingsImage image() { return SettingsImage(bytes); }
    void Multiplier(int i, int x, int y) {
        bytes[static_cast<std::size_t>(64 + 2 * i)] = static_cast<std::uint8_t>(x);
        bytes[static_cast<std::size_t>(65 + 2 * i)] = static_cast<std::uint8_t>(y);
    }
    std::pair<int, int> MultiplierPoint(int i) const {
        return {bytes[static_cast<std::size_t>(64 + 2 * i)], bytes[static_cast<std::size_t>(65 + 2 * i)]};
    }
    void Correction(int base, int i, int x, int y) {
        bytes[static_cast<std::size_t>(base + 2 * i)] = static_cast<std::uint8_t>(x);
        bytes[static_cast<std::size_t>(base + 2 * i + 1)] = static_cast<std::uint8_t>(y);
    }
    std::pair<int, int> CorrectionPoint(int base, int i) const {
        return {bytes[static_cast<std::size_t>(base + 2 * i)], bytes[static_cast<std::size_t>(base + 2 * i + 1)]};
    }
};

// An end x above 200 goes to 255 (201 and 230), and one at or below 200 goes to 200 (0 and 150).
// Ends already at 200 or 255 are left alone and the repair returns false.
TEST(MapChartMultiplierCurve, EndPointSnapsToOneOfTheTwoAxisEnds) {
    struct Case {
        int endX;
        int expectedEnd;
        bool changed;
    };
    const Case cases[] = {{230, 255, true}, {150, 200, true}, {0, 200, true}, {200, 200, false}, {255, 255, false}, {201, 255, true}};
    for (const Case& c : cases) {
        Settings s;
        s.Multiplier(0, 0, 100);
        s.Multiplier(15, c.endX, 90);
        int selected = -1;
        EXPECT_EQ(RepairMultiplierCurve(s.image(), selected), c.changed) << c.endX;
        EXPECT_EQ(s.MultiplierPoint(15), std::make_pair(c.expectedEnd, 90)) << c.endX;
    }
}

// Point 0 is moved back to x 0. A point with an x but y 0 is emptied to (0, 0). A point at 199
// survives an end moved to 200, while one at 201 past an end at 200 is cleared.
TEST(MapChartMultiplierCurve, PointsBeyondTheEndAndPointsWithoutYAreCleared) {
    Settings s;
    s.Multiplier(0, 7, 100);  // point 0 always sits at x 0
    s.Multiplier(1, 120, 95);
    s.Multiplier(2, 180, 0);  // x without y
    s.Multiplier(3, 199, 93);
    s.Multiplier(15, 150, 90);  // becomes 200: 199 stays inside
    int selected = -1;
    ASSERT_TRUE(RepairMultiplierCurve(s.image(), selected));
    EXPECT_EQ(s.MultiplierPoint(0), std::make_pair(0, 100));
    EXPECT_EQ(s.MultiplierPoint(1), std::make_pair(120, 95));
    EXPECT_EQ(s.MultiplierPoint(2), std::make_pair(0, 0));
    EXPECT_EQ(s.MultiplierPoint(3), std::make_pair(199, 93));

    Settings beyond;
    beyond.Multiplier(1, 201, 95);
    beyond.Multiplier(15, 200, 90);
    ASSERT_TRUE(RepairMultiplierCurve(beyond.image(), selected));
    EXPECT_EQ(beyond.MultiplierPoint(1), std::make_pair(0, 0));
}

// At drawing the end point follows the axis the chart shows: an end point at
// 255 on the 0..20 ms axis could be neither seen nor selected.
TEST(MapChartMultiplierCurve, EndPointFollowsTheTimeAxisShown) {
    struct Case {
        int range, endX, innerX;
        int expectedEnd, expectedInnerX;
        bool changed;
    };
    const Case cases[] = {
        {255, 200, 150, 255, 150, true},   // extended axis: to its end
        {255, 255, 230, 255, 230, false},
        {200, 255, 199, 200, 199, true},   // back to 200; 199 stays
        {200, 255, 200, 200, 0, true},     // a point at 200 goes with it
        {200, 230, 220, 200, 0, true},
        {200, 200, 150, 200, 150, false},
    };
    for (const Case& c : cases) {
        // range * 1000 + endX tells the cases apart, e.g. 200255.
        SCOPED_TRACE(c.range * 1000 + c.endX);
        Settings s;
        s.Multiplier(0, 0, 100);
        s.Multiplier(3, c.innerX, 95);
        s.Multiplier(15, c.endX, 90);
        EXPECT_EQ(FitMultiplierEndToAxis(s.image(), c.range), c.changed);
        EXPECT_EQ(s.MultiplierPoint(15), std::make_pair(c.expectedEnd, 90));
        // An expectedInnerX of 0 means the inner point is expected to be cleared to (0, 0).
        EXPECT_EQ(s.MultiplierPoint(3), c.expectedInnerX ? std::make_pair(c.innerX, 95) : std::make_pair(0, 0));
        EXPECT_EQ(s.MultiplierPoint(0), std::make_pair(0, 100));
    }
}

// The inner points 120, 40 and 80 end up in x order in slots 1, 3 and 4, across the empty slot 2.
// The selected point 1 (x 120) moves with its point to slot 4.
TEST(MapChartMultiplierCurve, SortSwapsPointsAcrossGapsAndTheSelectionFollows) {
    Settings s;
    s.Multiplier(0, 0, 100);
    s.Multiplier(1, 120, 95);
    s.Multiplier(2, 0, 0);  // gap
    s.Multiplier(3, 40, 99);
    s.Multiplier(4, 80, 97);
    s.Multiplier(15, 200, 90);
    int selected = 1;
    ASSERT_TRUE(RepairMultiplierCurve(s.image(), selected));
    EXPECT_EQ(s.MultiplierPoint(1), std::make_pair(40, 99));
    EXPECT_EQ(s.MultiplierPoint(3), std::make_pair(80, 97));
    EXPECT_EQ(s.MultiplierPoint(4), std::make_pair(120, 95));
    EXPECT_EQ(selected, 4);
    EXPECT_EQ(s.MultiplierPoint(15), std::make_pair(200, 90));  // the end point never moves
    // A repaired curve goes out whole; an untouched one as the caller changed it.
    EXPECT_EQ(MultiplierWriteRange(70, 2, true), (SettingsRange{64, 32}));
    EXPECT_EQ(MultiplierWriteRange(70, 2, false), (SettingsRange{70, 2}));
    EXPECT_EQ(MultiplierWriteRange(56, 1, true), (SettingsRange{56, 1}));
}

// Values are truncated, not rounded. Between (0, 100) and (100, 50), x 1 gives 99.5 → 99 and x 3
// gives 98.5 → 98. The empty point at 150 is skipped, so 100..200 falls 10 in 100 steps to 40. The
// same slope carries on past the end: 230 → 37 and 255 → 34.5 → 34.
TEST(MapChartMultiplierCurve, TableRunsStraightBetweenPointsAndOnToTheEnd) {
    Settings s;
    s.Multiplier(0, 0, 100);
    s.Multiplier(1, 100, 50);
    s.Multiplier(2, 150, 0);  // empty: skipped
    s.Multiplier(15, 200, 40);
    std::array<std::uint8_t, 256> table{};
    InterpolateMultiplierTable(s.image(), table);
    const std::pair<int, int> expected[] = {{0, 100}, {1, 99}, {3, 98}, {50, 75}, {99, 50}, {100, 50},
                                            {150, 45}, {200, 40}, {230, 37}, {255, 34}};
    for (auto [m, v] : expected) EXPECT_EQ(table[static_cast<std::size_t>(m)], v) << m;

    // A rising last segment carried to 255 saturates instead of wrapping.
    Settings rising;
    // The slope 50 / 200 would reach 263.75 at 255; the table keeps it at 255.
    rising.Multiplier(0, 0, 200);
    rising.Multiplier(15, 200, 250);
    InterpolateMultiplierTable(rising.image(), table);
    EXPECT_EQ(table[200], 250);
    EXPECT_EQ(table[255], 255);
}

// The curve at 144 holds points 0 (98), 1 (180), 3 (130) and 7 (228). Sorting swaps slots 1 and 3
// and leaves both ends alone, and selection 3 follows its point to 1. A second sort finds the
// curve in order and returns false.
TEST(MapChartCorrectionCurve, SortKeepsTheEndsAndWidensNothingWhenInOrder) {
    constexpr int base = 144;
    Settings s;
    s.Correction(base, 0, 98, 128);
    s.Correction(base, 1, 180, 140);
    s.Correction(base, 3, 130, 120);
    s.Correction(base, 7, 228, 128);
    int selected = 3;
    EXPECT_TRUE(SortCorrectionCurve(s.image(), base, selected));
    EXPECT_EQ(s.CorrectionPoint(base, 1), std::make_pair(130, 120));
    EXPECT_EQ(s.CorrectionPoint(base, 3), std::make_pair(180, 140));
    EXPECT_EQ(selected, 1);
    EXPECT_FALSE(SortCorrectionCurve(s.image(), base, selected));
}

// The table is filled with 7 first, so each expected cell proves it was written. Below x 20 the
// value stays at 100. From 60 to 200, y rises 20 over 140, so 130 → 150 and 199 → 159.86 → 159.
// From 200 on it stays at 160.
TEST(MapChartCorrectionCurve, TableIsFlatOutsideTheDefinedPoints) {
    constexpr int base = 128;
    Settings s;
    s.Correction(base, 0, 20, 100);
    s.Correction(base, 1, 60, 140);
    s.Correction(base, 7, 200, 160);
    std::array<std::uint8_t, 256> table{};
    table.fill(7);
    InterpolateCorrectionTable(s.image(), base, table);
    const std::pair<int, int> expected[] = {{0, 100}, {19, 100}, {20, 100}, {40, 120}, {60, 140},
                                            {130, 150}, {199, 159}, {200, 160}, {255, 160}};
    for (auto [m, v] : expected) EXPECT_EQ(table[static_cast<std::size_t>(m)], v) << m;

    // An emptied end point leaves the table flat after the last defined one,
    // not zeroed from x 0 on.
    Settings open;
    open.Correction(base, 0, 0, 128);
    open.Correction(base, 2, 100, 150);
    EXPECT_TRUE(InterpolateCorrectionTable(open.image(), base, table));
    EXPECT_EQ(table[0], 128);
    EXPECT_EQ(table[100], 150);
    EXPECT_EQ(table[255], 150);

    // A curve with no point builds nothing: the table stays as it was, and the caller is told.
    const std::array<std::uint8_t, 256> kept = table;
    EXPECT_FALSE(InterpolateCorrectionTable(Settings{}.image(), base, table));
    EXPECT_EQ(table, kept);
}

// Each curve is filled with 9 first. The curve at 128 resets to x 0..255 and the curves at 144 and
// 160 to x 98..228, each with both end points at y 128. The bytes at base - 1 and base + 16 keep
// their 9, so a reset writes only the curve's 16 bytes.
TEST(MapChartCorrectionCurve, ResetGivesTwoNeutralEndPointsOverTheCurveRange) {
    for (auto [base, low, high] : {std::tuple{128, 0, 255}, std::tuple{144, 98, 228}, std::tuple{160, 98, 228}}) {
        Settings s;
        s.bytes.fill(9);
        ResetCorrectionCurve(s.image(), base);
        EXPECT_EQ(s.CorrectionPoint(base, 0), std::make_pair(low, 128));
        EXPECT_EQ(s.CorrectionPoint(base, 7), std::make_pair(high, 128));
        for (int i = 1; i < 7; ++i) EXPECT_EQ(s.CorrectionPoint(base, i), std::make_pair(0, 0)) << base << " " << i;
        EXPECT_EQ(s.bytes[static_cast<std::size_t>(base - 1)], 9);
        EXPECT_EQ(s.bytes[static_cast<std::size_t>(base + 16)], 9);
    }
}

TEST(MapChartDefaultCurve, FollowsTheIdleTimeOfTheCalibration) {
    struct Case {
        int idleWord;  // settings 52/53
        std::array<std::pair<int, int>, 7> points;  // points 1..6 and the end point
    };
    // y = 100 throughout; a = idle word x 0.005.
    const Case cases[] = {
        {5000, {{{25, 100}, {40, 98}, {60, 90}, {80, 80}, {100, 76}, {120, 75}, {200, 75}}}},
        {6000, {{{30, 100}, {35, 98}, {60, 90}, {80, 80}, {100, 76}, {120, 75}, {200, 75}}}},  // int(1.2 x 30) is 35
        {9600, {{{48, 100}, {52, 98}, {60, 90}, {80, 80}, {100, 76}, {120, 75}, {200, 75}}}},
        {10400, {{{52, 100}, {57, 98}, {70, 90}, {80, 80}, {100, 76}, {120, 75}, {200, 75}}}},
        {12000, {{{60, 100}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 100}}}},
    };
    for (const Case& c : cases) {
        Settings s;
        // The idle word is stored low byte first: 5000 = 0x1388 gives 0x88 in byte 52 and 0x13 in
        // byte 53.
        s.bytes[52] = static_cast<std::uint8_t>(c.idleWord & 0xff);
        s.bytes[53] = static_cast<std::uint8_t>(c.idleWord >> 8);
        s.Multiplier(0, 0, 100);
        s.Multiplier(5, 90, 90);  // an old point is cleared
        // 200 is the end x the default curve is built to, as the expected end points show.
        BuildDefaultMultiplierCurve(s.image(), 200);
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(s.MultiplierPoint(i), c.points[static_cast<std::size_t>(i - 1)]) << c.idleWord << " point " << i;
        EXPECT_EQ(s.MultiplierPoint(15), c.points[6]) << c.idleWord;
        EXPECT_EQ(s.MultiplierPoint(0), std::make_pair(0, 100));
    }
}

}  // namespace
