// The map analysis over small hand-made maps: cleaning of the collected
// maps, the display copies, the statistics behind the advice and the
// verdict, and the flags of non-neutral corrections.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "controls/MapChartAnalysis.h"

namespace {

using namespace mapchart;

// Two 32 x 32 byte maps, petrol and gas, and a 256-byte settings block. Cell puts column c and row
// r at c * 32 + r, so one column is 32 consecutive bytes; for example Cell(3, 10) is 106. Run
// hands writable views of both maps to AnalyseMaps, so whatever the cleaning changes shows up in
// these arrays and the tests read it back from them.
struct Maps {
    std::array<std::uint8_t, 1024> petrol{}, gas{};
    std::array<std::uint8_t, 256> settings{};
    static std::size_t Cell(int c, int r) { return static_cast<std::size_t>(c * 32 + r); }
    void Both(int c, int r, int p, int g) {
        petrol[Cell(c, r)] = static_cast<std::uint8_t>(p);
        gas[Cell(c, r)] = static_cast<std::uint8_t>(g);
    }
    // The default kNoReducerTemperature gives no reducer temperature; in the advice test it yields
    // no cold-reducer flag.
    MapAnalysis Run(int reducerTemperature = kNoReducerTemperature) {
        return AnalyseMaps(MapImage(petrol), MapImage(gas), ConstSettingsImage(settings), reducerTemperature);
    }
};

// Row 10 compares the lowest columns with cells further right. With only columns 3 and 6 (two
// cells) the 40 at column 0 is left alone. Adding column 9 makes three cells, and 40, below 0.7 x
// 100 = 70, is then cleared, while 125 stays. The gas case checks the other bound: 131 over three
// 100s exceeds 1.3 x 100 = 130 and is cleared as well.
TEST(MapChartAnalysis, OutliersOfTheLowestColumnsNeedThreeCellsToCompareWith) {
    Maps two, three;
    for (Maps* m : {&two, &three}) {
        m->petrol[Maps::Cell(0, 10)] = 40;  // far below 0.7 x 100
        m->petrol[Maps::Cell(1, 10)] = 125;  // inside 70..130
        m->petrol[Maps::Cell(3, 10)] = 100;
        m->petrol[Maps::Cell(6, 10)] = 100;
    }
    three.petrol[Maps::Cell(9, 10)] = 100;
    // The returned analyses are dropped here: only what the cleaning wrote back into the arrays is
    // checked.
    two.Run();
    three.Run();
    EXPECT_EQ(two.petrol[Maps::Cell(0, 10)], 40);
    EXPECT_EQ(three.petrol[Maps::Cell(0, 10)], 0);  // written into the model's map
    EXPECT_EQ(three.petrol[Maps::Cell(1, 10)], 125);

    Maps high;
    for (int c : {2, 4, 8}) high.gas[Maps::Cell(c, 5)] = 100;
    high.gas[Maps::Cell(1, 5)] = 131;
    high.Run();
    EXPECT_EQ(high.gas[Maps::Cell(1, 5)], 0);
}

// A lone idle-row pair with petrol 51 and gas 50 at column 4 loses its petrol value, while gas
// keeps its 50.
TEST(MapChartAnalysis, IdleRowDropsImplausibleTimes) {
    Maps m;
    m.Both(4, 0, 51, 50);
    m.Run();
    EXPECT_EQ(m.petrol[Maps::Cell(4, 0)], 0);
    EXPECT_EQ(m.gas[Maps::Cell(4, 0)], 50);
}

// The returned analysis holds the display copy and the arrays hold the collected map, so each
// check reads one or the other on purpose.
TEST(MapChartAnalysis, DisplayCopySmoothsSpikesAndFillsGapsFromTheCollectedMap) {
    Maps m;
    // Row 10: 60 _ 80 ; column 5 rows 9..11: 70 / spike 90 / 70.
    m.petrol[Maps::Cell(4, 10)] = 60;
    m.petrol[Maps::Cell(6, 10)] = 80;
    m.petrol[Maps::Cell(5, 9)] = 70;
    m.petrol[Maps::Cell(5, 11)] = 70;
    // A copy, so the gap case and the later spike case start from the same four cells.
    Maps filled = m;
    const MapAnalysis gap = filled.Run();
    EXPECT_EQ(gap.petrol[Maps::Cell(5, 10)], (70 + 70) >> 1);  // both neighbours pairs: (70 + 70) / 2
    EXPECT_EQ(filled.petrol[Maps::Cell(5, 10)], 0);              // the model's map keeps its gap

    // A 90 between two 70s is off their mean by 20 and is smoothed. A 74 is off by only 4 and is
    // left as collected.
    m.petrol[Maps::Cell(5, 10)] = 90;
    const MapAnalysis spike = m.Run();
    EXPECT_EQ(spike.petrol[Maps::Cell(5, 10)], 70);  // (70 + 70) / 2 from both directions
    m.petrol[Maps::Cell(5, 10)] = 74;
    EXPECT_EQ(m.Run().petrol[Maps::Cell(5, 10)], 74);  // within 0.5 ms stays
}

// 123 is counted in petrol class 12 with sum 123, and 205 in gas class 20; these set lowest to 12
// and highest to 20. The 205 turns on extendedRange, and empty maps leave it off.
TEST(MapChartAnalysis, ClassStatisticsAndTheExtendedRange) {
    Maps m;
    m.Both(10, 20, 123, 0);
    m.Both(15, 22, 0, 205);
    const MapAnalysis a = m.Run();
    EXPECT_EQ(a.classes.petrolCount[12], 1);
    EXPECT_EQ(a.classes.petrolSum[12], 123);
    EXPECT_EQ(a.classes.gasCount[20], 1);
    EXPECT_EQ(a.classes.lowest, 12);
    EXPECT_EQ(a.classes.highest, 20);
    EXPECT_TRUE(a.extendedRange);
    EXPECT_FALSE(Maps{}.Run().extendedRange);
}

// The current idle multiplier sits in setting 56, and the difference is petrol minus gas at one
// cell. A difference of 0..3 keeps the current value, 4 lowers it by 1 and 7 by 2, and negative
// differences raise it the same way. The would-be results 97 (from 99) and 159 (from 157) come out
// as 0, which means no advice.
TEST(MapChartAnalysis, SuggestedIdleMultiplierStepsWithTheAverageDifference) {
    struct Case {
        int difference;
        int current;
        int expected;
    };
    const Case cases[] = {{0, 128, 128},  {3, 128, 128},  {4, 128, 127}, {7, 128, 126},
                          {-4, 128, 129}, {-7, 128, 130}, {7, 99, 0},    {-7, 157, 0}};
    for (const Case& c : cases) {
        Maps m;
        m.settings[56] = static_cast<std::uint8_t>(c.current);
        m.Both(2, 2, 40 + c.difference, 40);
        EXPECT_EQ(m.Run().suggestedIdleMultiplier, c.expected) << c.difference << " " << c.current;
    }
    EXPECT_EQ(Maps{}.Run().suggestedIdleMultiplier, 0);  // no pairs, no advice
}

// The row-13 pair and the column-12 pair are left out, so one pair remains, with difference 100 -
// 95 = 5.
TEST(MapChartAnalysis, LoadStatisticsStartAtRow14) {
    Maps m;
    m.Both(5, 13, 90, 80);
    m.Both(5, 14, 100, 95);
    m.Both(12, 20, 100, 95);  // column 12 is outside the load block
    const MapAnalysis a = m.Run();
    EXPECT_EQ(a.load.pairs, 1);
    EXPECT_EQ(a.load.differenceSum, 5);
}

// Idle block: columns 1..5, rows 1..4; load block: columns 2..11, rows 14..24.
// Cells three apart: the display copy keeps them as collected and fills
// nothing between them.
Maps Verdicts(int idleDiff, int loadDiff, double gasFactor = 1.0) {
    Maps m;
    // Setting 95 holds the current multiplier. 100 here matches the suggested 100 ("keep 1.00") in
    // the slope test.
    m.settings[95] = 100;
    const int idle[4][2] = {{1, 1}, {4, 1}, {1, 4}, {4, 4}};
    // Gas is 40 - idleDiff, so idleDiff is the petrol-minus-gas difference at each of the four
    // idle cells.
    for (const auto& cell : idle) m.Both(cell[0], cell[1], 40, 40 - idleDiff);
    const int load[6][2] = {{2, 14}, {5, 14}, {8, 14}, {11, 14}, {2, 17}, {5, 17}};
    for (int i = 0; i < 6; ++i) {
        // Petrol runs 40, 50 ... 90 over the six load cells. Gas follows it times gasFactor, minus
        // loadDiff, so a factor of 1.2 changes the slope without adding any offset.
        const int p = 40 + 10 * i;
        m.Both(load[i][0], load[i][1], p, static_cast<int>(p * gasFactor) - loadDiff);
    }
    return m;
}

// An idle difference of 4 fails on idle. With -4 idle and 9 load the verdict is still
// IdleMismatch, so idle is judged before load. An idle difference of 3 passes and lets a load
// difference of 6 fail. A 1.2 slope alone fails on load.
TEST(MapChartAnalysis, VerdictNeedsEnoughPairsAndLooksAtIdleFirst) {
    struct Case {
        int idleDiff, loadDiff;
        double gasFactor;
        Verdict expected;
    };
    const Case cases[] = {
        {0, 0, 1.0, Verdict::Good},         {4, 0, 1.0, Verdict::IdleMismatch}, {-4, 9, 1.0, Verdict::IdleMismatch},
        {3, 6, 1.0, Verdict::LoadMismatch}, {0, 0, 1.2, Verdict::LoadMismatch},
    };
    for (const Case& c : cases) {
        Maps m = Verdicts(c.idleDiff, c.loadDiff, c.gasFactor);
        const MapAnalysis a = m.Run();
        ASSERT_EQ(a.idle.pairs, 4);
        ASSERT_EQ(a.load.pairs, 6);
        EXPECT_EQ(a.verdict, c.expected) << c.idleDiff << " " << c.loadDiff << " " << c.gasFactor;
    }
    Maps few = Verdicts(9, 9);
    // Zeroing both maps at (1, 1) removes one idle pair. With 3 pairs, even differences of 9 give
    // Good.
    few.Both(1, 1, 0, 0);  // only 3 idle pairs left
    EXPECT_EQ(few.Run().verdict, Verdict::Good);
}

TEST(MapChartAnalysis, SuggestedMultiplierScalesTheCurrentOneBySlopes) {
    Maps same = Verdicts(0, 0);
    EXPECT_EQ(same.Run().suggestedMultiplier, 100);  // gas equals petrol: keep 1.00
    EXPECT_DOUBLE_EQ(same.Run().slope1, 1.0);
    Maps far = Verdicts(0, 0, 2.8);
    far.settings[95] = 100;
    // With gas 2.8 times petrol, the suggestion would pass 2.00 and comes out as 0.
    EXPECT_EQ(far.Run().suggestedMultiplier, 0);  // beyond 2.00: no suggestion
}

// Setting 63 picks the algorithm and setting 95 holds the multiplier. In the cases, setting 8 at 1
// hides the cold-reducer advice, setting 61 at 0 adds CalibrateIdle, a reducer at 49 counts as
// cold while 50 does not, 131 and 79 trip the high and low multiplier flags, and setting 0 at 1
// suppresses the low flag.
TEST(MapChartAnalysis, AdviceFlags) {
    struct Case {
        int algorithm, setting0, multiplier, setting61, setting8, reducer;
        int expected;
    };
    const int points = kAdvicePetrolPoints | kAdviceGasPoints;
    const Case cases[] = {
        {0, 0, 150, 0, 0, kNoReducerTemperature, 0},  // Standard: only the temperature advice
        {0, 0, 150, 0, 0, 30, kAdviceColdReducer},
        {0, 0, 150, 0, 1, 30, 0},
        {1, 0, 100, 4, 0, 50, points},
        {1, 0, 100, 0, 0, 49, points | kAdviceCalibrateIdle | kAdviceColdReducer},
        {1, 0, 131, 4, 0, 60, points | kAdviceMultiplierHigh},
        {1, 0, 79, 4, 0, 60, points | kAdviceMultiplierLow},
        {1, 1, 79, 4, 0, 60, points},
    };
    for (const Case& c : cases) {
        Maps m;
        m.settings[63] = static_cast<std::uint8_t>(c.algorithm);
        m.settings[0] = static_cast<std::uint8_t>(c.setting0);
        m.settings[95] = static_cast<std::uint8_t>(c.multiplier);
        m.settings[61] = static_cast<std::uint8_t>(c.setting61);
        m.settings[8] = static_cast<std::uint8_t>(c.setting8);
        const MapAnalysis a = m.Run(c.reducer);
        // &c - cases prints the failing case's index.
        EXPECT_EQ(a.adviceFlags, c.expected) << &c - cases;
        EXPECT_EQ(a.pressureScale, c.algorithm ? 500 : 250);
    }
}

// Both banks filled with 100 give no flags. Each later step changes a setting or a cell and checks
// which flag bits appear.
TEST(MapChartAnalysis, ActiveCorrectionFlags) {
    std::array<std::uint8_t, 256> s{};
    std::array<std::uint8_t, 1024> bank1{}, bank2{};
    bank1.fill(100);
    bank2.fill(100);
    const auto flags = [&] { return ActiveCorrections(ConstSettingsImage(s), {ConstMapImage(bank1), ConstMapImage(bank2)}); };
    EXPECT_EQ(flags(), 0);
    bank2[5] = 120;
    EXPECT_EQ(flags(), 0);  // bank 2 counts only with a second bank
    s[118] = 0x40;
    // With bank 2 still at 120 in one cell, setting 118 = 0x40 makes the result 256. Clearing it
    // returns the result to 0.
    EXPECT_EQ(flags(), 256);
    s[118] = 0;
    bank1[24 * 32] = 0;  // outside the 20 used columns
    EXPECT_EQ(flags(), 0);
    // Setting 1 gives four cylinders. 130 in setting 99 (cylinder 4) raises flag 1, and setting
    // 108 lies beyond the fourth cylinder.
    s[1] = 4;
    s[99] = 130;  // cylinder 4 of bank 1
    s[108] = 130;  // beyond the cylinder count
    EXPECT_EQ(flags(), 1);
    s[179] = 1;
    s[29] = 2;
    EXPECT_EQ(flags(), 1 | 4 | 8);
    // Settings 129 and 137 are y values of points 0 and 4 of the curve at 128, with 140 off the
    // neutral 128. Together with settings 144 and 147 they add flag 512.
    s[129] = 128;
    s[137] = 140;
    s[144] = 98;
    s[147] = 128;
    s[161] = 100;  // gated off: setting 160 is 0
    EXPECT_EQ(flags(), 1 | 4 | 8 | 512);
}

}  // namespace
