// The nozzle calculator's arithmetic: the formula over a table of engines,
// the classes of the calibrated-nozzle rows, rounding, power units and the bar.
#include "dialogs/NozzleCalculation.h"

#include <gtest/gtest.h>

namespace {

using namespace nozzle;

// Builds the inputs in TInputs' member order: injector row, injection mode, fuel, cylinders and
// power in hp come first, and the last two values fill the remaining members by position.
TInputs Engine(int row, int mode, int fuel, int cylinders, double hp, int ms, double bar) {
    return {row, mode, fuel, cylinders, hp, ms, bar};
}

// Each case gives the expected diameter, already rounded to one decimal (the trailing comments
// show the unrounded formula value, e.g. 2.371215 -> 2.4), and the expected text: the number for
// plain rows, the class and its colour for rows 8 to 10.
TEST(NozzleCalculation, DiameterAndClassForATableOfEngines) {
    const struct {
        TInputs in;
        double diameter;
        const char* text;
    } cases[] = {
        {Engine(0, 0, 0, 4, 100, 20, 1.00), 2.4, "2.4"},   // 2.371215
        {Engine(8, 0, 0, 4, 100, 20, 1.00), 2.5, "C (black)"},  // 2.5305
        {Engine(8, 0, 0, 4, 110, 20, 1.00), 2.6, "C (black)"},
        {Engine(8, 0, 0, 4, 115, 20, 1.00), 2.7, "B (red)"},    // a class from its lower limit on
        {Engine(8, 0, 0, 4, 140, 20, 1.00), 2.9, "A (green)"},
        {Engine(8, 0, 0, 4, 170, 20, 1.00), 3.1, "A (green)"},
        {Engine(8, 0, 0, 4, 175, 20, 1.00), 3.2, "A+ (blue)"},
        {Engine(9, 0, 0, 4, 200, 20, 1.00), 3.4, "A+ (blue)"},
        {Engine(9, 0, 1, 4, 200, 20, 1.00), 3.6, "A+ (blue)"},  // CNG adds 0.2 before c2
        {Engine(10, 0, 1, 4, 300, 10, 1.00), 5.0, "A+ (blue)"},
        {Engine(1, 1, 1, 6, 150, 15, 1.20), 2.5, "2.5"},    // 2.456202, semi-sequential
        {Engine(3, 2, 0, 8, 200, 25, 1.50), 1.5, "1.5"},    // 1.45805625, full group
        {Engine(11, 0, 1, 4, 90, 12, 0.80), 2.3, "2.3"},    // 2.289186
        {Engine(7, 1, 0, 6, 120, 18, 1.10), 1.9, "1.9"},    // 1.850085
        {Engine(2, 2, 1, 8, 250, 22, 2.00), 2.3, "2.3"},    // 2.31378875
        {Engine(0, 0, 0, 4, 400, 10, 0.80), 5.7, "5.7"},
        {Engine(3, 0, 0, 16, 25, 30, 4.00), 0.1, "0.1"},    // -2.03: never below 0.1
    };
    // Besides diameter and text, every result must carry the fixed minimum 1.5 and the maximum of
    // its own injector row in the table.
    for (const auto& c : cases) {
        const auto r = ComputeNozzle(c.in);
        ASSERT_TRUE(r.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(r->diameter, c.diameter) << "row " << c.in.injector << " " << c.in.powerHp << " hp";
        EXPECT_EQ(ResultText(*r), c.text) << "row " << c.in.injector << " " << c.in.powerHp << " hp";
        EXPECT_EQ(r->minimum, 1.5);
        EXPECT_EQ(r->maximum, Injectors()[std::size_t(c.in.injector)].maximum);
        // Both sides are booleans, so a row with a classes table must never get clNone and a row
        // without one must always get it.
        EXPECT_EQ(r->quality.colour == clNone, Injectors()[std::size_t(c.in.injector)].classes == nullptr);
    }
}

// The baseline must compute, so each failure below comes from the single field its case spoils.
TEST(NozzleCalculation, NothingWithoutAChoiceCylindersOrPower) {
    const TInputs good = Engine(0, 0, 0, 4, 100, 20, 1.0);
    ASSERT_TRUE(ComputeNozzle(good).has_value());
    const struct {
        const char* what;
        void (*spoil)(TInputs&);
    } cases[] = {
        {"no injector", [](TInputs& in) { in.injector = -1; }},
        {"row 12", [](TInputs& in) { in.injector = 12; }},
        {"no mode", [](TInputs& in) { in.mode = -1; }},
        {"no fuel", [](TInputs& in) { in.fuel = -1; }},
        {"no cylinders", [](TInputs& in) { in.cylinders = 0; }},
        {"no power in the vehicle data", [](TInputs& in) { in.powerHp = 0; }},
        {"negative power", [](TInputs& in) { in.powerHp = -5; }},
    };
    // Each case starts from a fresh copy of the baseline, so no spoiled field carries over into
    // the next case.
    for (const auto& c : cases) {
        TInputs in = good;
        c.spoil(in);
        EXPECT_FALSE(ComputeNozzle(in).has_value()) << c.what;
    }
}

// Maps a setting's injector id to the first table row that uses it; -1 and ids not in the table
// give -1.
TEST(NozzleCalculation, InjectorIdsSelectTheirFirstRow) {
    EXPECT_EQ(RowOfInjectorId(3), 0);
    EXPECT_EQ(RowOfInjectorId(15), 2);  // never row 6
    EXPECT_EQ(RowOfInjectorId(16), 8);
    EXPECT_EQ(RowOfInjectorId(11), 11);
    EXPECT_EQ(RowOfInjectorId(-1), -1);  // rows 9 and 10 only by choice
    EXPECT_EQ(RowOfInjectorId(99), -1);
}

// The kW limits are the hp limits 25 and 400 converted and cut to whole kW, while positions are
// rounded: 73.55 -> 74, and 100.5 hp -> 101 rounds half up.
TEST(NozzleCalculation, PowerInHorsepowerAndKilowatts) {
    EXPECT_EQ(PowerRange(pu_Hp).min, 25);
    EXPECT_EQ(PowerRange(pu_Hp).max, 400);
    EXPECT_EQ(PowerRange(pu_kW).min, 18);   // 18.39
    EXPECT_EQ(PowerRange(pu_kW).max, 294);  // 294.20
    EXPECT_EQ(PowerPosition(pu_kW, 100), 74);  // 73.55
    EXPECT_EQ(PowerPosition(pu_Hp, 100.5), 101);
    // 74 / 0.73549875 = 100.61199968 hp, the factor the window test also divides by.
    EXPECT_NEAR(HpOf(pu_kW, 74), 100.61199968, 1e-8);
    EXPECT_EQ(HpOf(pu_Hp, 74), 74);
    // 74 kW as entered: the formula takes 100.61 hp.
    const auto r = ComputeNozzle(Engine(0, 0, 0, 4, HpOf(pu_kW, 74), 20, 1.0));
    EXPECT_EQ(ResultText(*r), "2.4");

    // Zero or negative power gives no shown value, and any other power is clamped into 25..400 hp.
    EXPECT_FALSE(ShownPowerHp(0).has_value());
    EXPECT_FALSE(ShownPowerHp(-1).has_value());
    EXPECT_EQ(ShownPowerHp(10), 25);
    EXPECT_EQ(ShownPowerHp(120), 120);
    EXPECT_EQ(ShownPowerHp(450), 400);
}

// The bar is measured against a scale whose right edge is 200 px, inside an area 220 px wide.
TEST(NozzleCalculation, BarOverTheScale) {
    constexpr int kScaleRight = 200, kArea = 220;
    const auto bar = [&](TInputs in) { return BarOf(*ComputeNozzle(in), kScaleRight, kArea); };
    const TBar within = bar(Engine(0, 0, 0, 4, 100, 20, 1.0));  // 2.4 in 1.5 to 3.0
    EXPECT_TRUE(within.warnings && within.scale);
    EXPECT_FALSE(within.tooSmall || within.tooBig || within.fills);
    EXPECT_EQ(within.width, 110);  // 200 x (0.9 x 0.5 / 1.5 + 0.25)
    EXPECT_EQ(within.colour, 43520u);

    // A too big diameter is drawn red, and its width is cut to the whole bar area rather than left
    // to run past it.
    const TBar big = bar(Engine(0, 0, 0, 4, 400, 10, 0.8));  // 5.7
    EXPECT_TRUE(big.tooBig);
    EXPECT_EQ(big.colour, ui::clRed);
    EXPECT_EQ(big.width, kArea);  // at most the bar area

    // A too small diameter is also red, with a fixed width of 5 px rather than a proportional one.
    const TBar small = bar(Engine(3, 0, 0, 16, 25, 30, 4.0));  // 0.1
    EXPECT_TRUE(small.tooSmall);
    EXPECT_EQ(small.colour, ui::clRed);
    EXPECT_EQ(small.width, 5);

    // The lower limit is compared strictly, so a diameter of exactly 1.5 stays in range and keeps
    // the in-range colour.
    const TBar edge = bar(Engine(3, 2, 0, 8, 200, 25, 1.5));  // 1.5: the minimum itself is within
    EXPECT_FALSE(edge.tooSmall);
    EXPECT_EQ(edge.colour, 43520u);

    // Rows with quality classes show neither warnings nor scale; the bar fills the area in the
    // class colour.
    const TBar quality = bar(Engine(8, 0, 0, 4, 175, 20, 1.0));  // A+
    EXPECT_FALSE(quality.warnings || quality.scale);
    EXPECT_TRUE(quality.fills);
    EXPECT_EQ(quality.colour, ui::Rgb(85, 85, 255));
}

}  // namespace
