// The calibration page's texts, answers and limits, one table per rule.
#include "pages/CalibrationRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Calibration.h"
#include "shell/ModulJezyka.h"

namespace {

// Checks the calibration page's text and value rules against tables of expected results, with each
// case traced so that a failing row names itself. The fixture loads the English language module
// before each test, so every expected string is the English one. The slider test takes no language
// and runs without the fixture.
struct CalibrationRules : ::testing::Test {
    TModulJezyka language;
    CalibrationRules() { language.LoadLanguage(ljEnglish); }
};

// Codes -1, 4 and 15 give an empty text. Only 11 and 12 put the cylinder number into the text, and
// only 13 joins the injector list with commas, so code 14 ignores the cylinder and injectors it is
// given.
TEST_F(CalibrationRules, EachFaultCodeHasItsText) {
    const struct {
        int code, cylinder;
        std::vector<std::int32_t> injectors;
        const char* text;
    } cases[] = {
        {-1, 0, {}, ""},
        {0, 0, {}, "Minimum gas pressure error"},
        {1, 0, {}, "Petrol injectors times error"},
        {2, 0, {}, "No RPM"},
        {3, 0, {}, "No ignition"},
        {4, 0, {}, ""},
        {5, 0, {}, "Please open errors tab and erase errors."},
        {6, 0, {}, "Setting error - Number of cylinders"},
        {7, 0, {}, "Setting error - Cylinders per coil"},
        {8, 0, {}, "Setting error - petrol injection type"},
        {9, 0, {}, "Multiplier error - minimum value. Apply nozzles with smaller diameter or decrease gas pressure."},
        {10, 0, {}, "Multiplier error - maximum value. Apply nozzles with bigger diameter or increase gas pressure."},
        {11, 2, {}, "Unstable petrol injection time on cylinder no. : 2"},
        {12, 7, {}, "No injection time or incorrect injection time on cylinder no. : 7"},
        {13, 0, {3}, "Check connection of injector no.: : 3"},
        {13, 0, {1, 4, 6}, "Check connection of injector no.: : 1, 4, 6"},
        {13, 0, {}, "Check connection of injector no.: : "},  // an empty list names nobody
        {14, 3, {2}, "Calibration interrupted: the connection with the controller was set up again. Start the "
                     "calibration once more."},
        {15, 3, {2}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(pages::CalibrationFaultText(c.code, c.cylinder, c.injectors, language), c.text);
    }
}

// The answer follows the code modulo three from 0 to 5: 0 and 3 (RPM) give 0, 1 and 4 (MAP) give
// 1, and 2 and 5 (reducer temperature) give 2. Codes -1 and 6 have no text and no answer, and
// value_or(-1) turns their empty optional into the table's -1.
TEST_F(CalibrationRules, EachQuestionHasItsTextAndItsAnswer) {
    const struct {
        int code;
        const char* text;
        int answer;  // -1 none
    } cases[] = {
        {-1, "", -1},
        {0, "RPM too high. Do you want to continue ?", 0},
        {1, "MAP too high. Do you want to continue ?", 1},
        {2, "Reducer temperature too low. Temperature higher than 50°C is recommended. Do you want to continue ?", 2},
        {3, "RPM too low. Do you want to continue ?", 0},
        {4, "MAP too low. Do you want to continue ?", 1},
        {5, "Reducer temperature too high. Do you want to continue ?", 2},
        {6, "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(pages::CalibrationNoticeText(c.code, language), c.text);
        EXPECT_EQ(pages::CalibrationNoticeAnswer(c.code).value_or(-1), c.answer);
    }
}

// Only phase 3 shows the step and step count, so step 4 of 10 reads Idle (4/10). Phases 0 and 4
// show nothing even with a step set, and each case builds a fresh panel so that no field carries
// over.
TEST_F(CalibrationRules, TheStageCaptionFollowsThePhase) {
    const struct {
        int phase, step, steps;
        const char* text;
    } cases[] = {
        {0, 0, 0, ""}, {1, 0, 0, "Settings checking"}, {2, 0, 0, "Connection test"},
        {3, 4, 10, "Idle (4/10)"}, {4, 1, 10, ""},
    };
    for (const auto& c : cases) {
        TKalibracjaPanel panel;
        panel.phase = c.phase;
        panel.subPhase = c.step;
        panel.subPhaseCount = c.steps;
        EXPECT_EQ(pages::CalibrationStageText(panel, language), c.text) << c.phase;
    }
}

// The expected values are the base plus the position, held between 70 and 200: 190 + 50 = 240
// becomes 200, 100 - 50 = 50 becomes 70, 70 - 1 = 69 becomes 70, and 120 - 30 = 90 passes
// unchanged.
TEST(CalibrationSlider, TheMultiplierIsTheBasePlusThePositionWithinItsLimits) {
    const struct {
        int position, base, multiplier;
    } cases[] = {
        {50, 190, 200}, {-50, 100, 70}, {0, 120, 120}, {-30, 120, 90}, {50, 100, 150}, {-1, 70, 70}, {1, 200, 200},
        {10, 60, 70},  // a base below the range still writes the minimum
    };
    for (const auto& c : cases)
        EXPECT_EQ(pages::CalibrationSliderMultiplier(c.position, c.base), c.multiplier) << c.position << " " << c.base;
}

// Bits 0x1 and 0x2 each give the injection line, and together they still give it once. The lines
// keep a fixed order, with RPM second for 0x100, and bits 0x1000 and 0x4 add no line.
TEST_F(CalibrationRules, NonDefaultCorrectionsAreListedInTheirOrder) {
    const struct {
        int flags;
        const char* lines;
    } cases[] = {
        {0, ""},
        {0x1, " - Injection parameters correction\n"},
        {0x2, " - Injection parameters correction\n"},
        {0x3, " - Injection parameters correction\n"},
        {0x100, " - RPM correction\n"},
        {0x800 | 0x400 | 0x200 | 0x100 | 0x1,
         " - Injection parameters correction\n - RPM correction\n - Gas press.corr.\n - Red.temp.corr.\n"
         " - Gas temp.corr.\n"},
        {0x1000 | 0x4, ""},  // flags that are no correction
    };
    for (const auto& c : cases) EXPECT_EQ(pages::CalibrationCorrectionLines(c.flags, language), c.lines) << c.flags;
}

// Code -1 shows a dash, 0 to 2 name the three injection types, and codes outside -1 to 2 give an
// empty text.
TEST_F(CalibrationRules, TheDetectedInjectionTypeHasItsText) {
    const struct {
        int code;
        const char* text;
    } cases[] = {{-2, ""}, {-1, "-"}, {0, "Sequential"}, {1, "Semi-sequential"}, {2, "FullGroup"}, {3, ""}};
    for (const auto& c : cases) EXPECT_EQ(pages::InjectionTypeText(c.code, language), c.text) << c.code;
}

}  // namespace
