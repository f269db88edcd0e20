/*
 * Tests for how a live reading becomes a number and a text, and for the mapping between reading
 * ids, tags, injection-time readings and OBD readings. Param builds a reading from a few fields. A
 * table of cases then checks LiveDisplayValue and FormatLiveValue together, with and without the
 * unit. TLiveValueTexts, which keeps a text for each reading id, is checked against
 * FormatLiveValue after each single change. The id helpers are checked by round trips and at the
 * edges of their ranges.
 */
#include "pages/LiveValue.h"
#include "pages/LiveValueTexts.h"
#include "pages/ReadingIds.h"

#include <gtest/gtest.h>

#include <functional>

#include "controls/Afr.h"
#include "util/FormatSettings.h"

namespace {

// Both flags are stored as 1 or 0, in unitSuffix and afrDisplay; fields not set here keep their
// defaults.
TParametrBiezacy Param(double value, std::int32_t unit, const char* unitText, const char* format,
                       bool unitShown, bool afr = false) {
    TParametrBiezacy p;
    p.value = value;
    p.unit = unit;
    p.unitText = unitText;
    p.format = format;
    p.unitSuffix = unitShown ? 1 : 0;
    p.afrDisplay = afr ? 1 : 0;
    return p;
}

// display is the expected LiveDisplayValue; withUnit and bare are the expected texts with and
// without the unit.
struct LiveCase {
    const char* what;
    TParametrBiezacy param;
    double display;
    const char* withUnit;
    const char* bare;
};

TEST(LiveValue, TextAndDisplayValueInMetricAndUsUnits) {
    // Worked values: 100 °C shown in Fahrenheit is 100 × 9/5 + 32 = 212, −40 maps to itself, and 2
    // bar is 29.0075… psi, which the picture "0.00" rounds to 29.01. A text with the unit ends in
    // a blank, and so does one whose unit is switched off; a bare text has no trailing blank.
    const LiveCase cases[] = {
        {"metric temperature", Param(85, kUnitCelsius, "\xC2\xB0""C", "0.0", true), 85, "85.0 \xC2\xB0""C ", "85.0"},
        {"Fahrenheit from Celsius", Param(100, kUnitFahrenheit, "\xC2\xB0""F", "0.0", true), 212,
         "212.0 \xC2\xB0""F ", "212.0"},
        {"Fahrenheit below zero", Param(-40, kUnitFahrenheit, "\xC2\xB0""F", "0", true), -40, "-40 \xC2\xB0""F ", "-40"},
        {"metric pressure", Param(1.25, kUnitBar, "bar", "0.00", true), 1.25, "1.25 bar ", "1.25"},
        {"psi from bar", Param(2, kUnitPsi, "psi", "0.00", true), 29.00753615789382, "29.01 psi ", "29.01"},
        {"unit not shown ends in one blank", Param(3.5, kUnitBar, "bar", "0.0", false), 3.5, "3.5 ", "3.5"},
        {"other units unchanged", Param(2450, 1, "rpm", "0", true), 2450, "2450 rpm ", "2450"},
    };
    const TAfr afr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(LiveDisplayValue(c.param), c.display);
        EXPECT_EQ(FormatLiveValue(c.param, afr, true), c.withUnit);
        EXPECT_EQ(FormatLiveValue(c.param, afr, false), c.bare);
    }
}

TEST(LiveValue, AfrReadingShowsOneDecimalWithoutUnit) {
    TAfr afr;  // 0 V -> 7.35, 5 V -> 22.39
    const auto lambda = Param(2.5, 1, "V", "0.000", true, true);
    // 2.5 V is mid-range, so (7.35 + 22.39) / 2 = 14.87 shows as 14.9; after the change, (7.35 +
    // 17.39) / 2 = 12.37 shows as 12.4.
    EXPECT_EQ(FormatLiveValue(lambda, afr, true), "14.9");
    EXPECT_EQ(FormatLiveValue(lambda, afr, false), "14.9");
    afr.Afr2 = 17.39;  // the line the installer set moves the text
    EXPECT_EQ(FormatLiveValue(lambda, afr, true), "12.4");
    // The voltage itself stays the display value (the dial shows volts).
    EXPECT_DOUBLE_EQ(LiveDisplayValue(lambda), 2.5);
}

// The kept texts follow every change of what they show, one change at a time,
// both with and without the unit; two readings keep texts of their own.
TEST(LiveValue, KeptTextsFollowEveryChangeOfWhatTheyShow) {
    TAfr afr;
    // Each step compares the kept text with a fresh FormatLiveValue, so a text kept past a change
    // fails the step that made that change.
    TLiveValueTexts texts(afr);
    // The separator is saved because the last step changes the global setting; it is restored
    // after the loop so later tests see the original.
    const util::TFormatSettings separators = util::FormatSettings();
    TParametrBiezacy p = Param(85, kUnitCelsius, "\xC2\xB0""C", "0.0", true);
    TParametrBiezacy other = Param(1.25, kUnitBar, "bar", "0.00", true);
    const struct {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"first frame", [] {}},
        {"same value", [] {}},
        {"value within the picture's rounding", [&] { p.value = 85.04; }},
        {"new value", [&] { p.value = 86; }},
        {"unit system switched", [&] {
             p.unit = kUnitFahrenheit;
             p.unitText = "\xC2\xB0""F";
         }},
        {"picture", [&] { p.format = "0"; }},
        {"unit no longer shown", [&] { p.unitSuffix = 0; }},
        {"unit text alone", [&] {
             p.unitSuffix = 1;
             p.unitText = "F";
         }},
        {"negative zero", [&] {
             // -0.0 == 0.0 as doubles, so the step after this one changes only the sign of the
             // value, not its equality.
             p.unit = 1;
             p.value = -0.0;
             p.format = "0.0";
         }},
        {"positive zero", [&] { p.value = 0.0; }},
        {"shown as AFR", [&] {
             p.afrDisplay = 1;
             p.value = 2.5;
         }},
        {"AFR line moved", [&] { afr.Afr2 = 17.39; }},
        {"decimal separator", [] { util::FormatSettings().DecimalSeparator = U','; }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Reading 8 has its own parameter; checking it on each step shows that reading 7's changes
        // never overwrite its kept text.
        EXPECT_EQ(texts.Text(7, p, true).toStdString(), FormatLiveValue(p, afr, true));
        EXPECT_EQ(texts.Text(7, p, false).toStdString(), FormatLiveValue(p, afr, false));
        EXPECT_EQ(texts.Text(8, other, true).toStdString(), FormatLiveValue(other, afr, true));
    }
    util::FormatSettings() = separators;
}

TEST(ReadingIds, TagsTimesAndObdIdsRoundTrip) {
    for (int id : {1, 12, 13, 28, 34, 262, 300}) {
        SCOPED_TRACE(id);
        // ReadingIdOfTag takes back a name tag and also passes a plain id through unchanged.
        EXPECT_EQ(ReadingIdOfTag(ReadingNameTag(id)), id);
        EXPECT_EQ(ReadingIdOfTag(id), id);
    }
    EXPECT_EQ(ReadingNameTag(7), -500800700);
    for (int cylinder = 1; cylinder <= 8; ++cylinder) {
        SCOPED_TRACE(cylinder);
        EXPECT_TRUE(IsPetrolTimeReading(PetrolTimeReading(cylinder)));
        EXPECT_TRUE(IsGasTimeReading(GasTimeReading(cylinder)));
        // Cylinders 1 to 8 map to injector indexes 0 to 7, for petrol and gas times alike.
        EXPECT_EQ(InjectorOfTimeReading(GasTimeReading(cylinder)), cylinder - 1);
        EXPECT_EQ(InjectorOfTimeReading(PetrolTimeReading(cylinder)), cylinder - 1);
    }
    EXPECT_FALSE(IsPetrolTimeReading(29));
    EXPECT_FALSE(IsGasTimeReading(12));
    // 34 and 35 mark the upper edge of the live-parameter ids, and 0 is outside.
    EXPECT_TRUE(IsLiveParameterReading(34));
    EXPECT_FALSE(IsLiveParameterReading(35));
    EXPECT_FALSE(IsLiveParameterReading(0));
    EXPECT_TRUE(IsObdReading(ObdReadingId(12)));
    EXPECT_EQ(ObdPidOfReading(ObdReadingId(12)), 12);
    // The base itself is not an OBD reading; only ids built from a PID are.
    EXPECT_FALSE(IsObdReading(kObdReadingBase));
    // The fuel-trim ids run from 262 to 265 inclusive; both neighbours are checked.
    EXPECT_TRUE(IsObdFuelTrimReading(262));
    EXPECT_TRUE(IsObdFuelTrimReading(265));
    EXPECT_FALSE(IsObdFuelTrimReading(261));
    EXPECT_FALSE(IsObdFuelTrimReading(266));
}

}  // namespace
