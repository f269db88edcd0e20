// A reading's name and unit over a plain model: the language's names and the
// lambda, MAF and absolute-pressure rules, as a table.
#include <gtest/gtest.h>

#include "model/Sterownik.h"
#include "pages/ReadingNames.h"
#include "shell/ModulJezyka.h"

namespace {

// Every test gets a fresh model and an English language module; the names object is built over
// both, and the tests change the model afterwards and expect the names to follow.
struct ReadingNamesTest : ::testing::Test {
    TSterownik model;
    TModulJezyka language;
    TReadingNames names{model, language};
    ReadingNamesTest() { language.LoadLanguage(ljEnglish); }
};

TEST_F(ReadingNamesTest, NamesFollowTheLambdaMafAndPressureRules) {
    // Engine type 2 enables the MAF rule; with type 0 a MAF source changes nothing, as the case of
    // source 1 on reading 8 shows.
    constexpr int kPlainEngine = 0, kMafEngine = 2;
    struct Case {
        const char* name;
        int engineType, mafSource;
        int afrOn;  // the reading that shows an air-fuel ratio, 0 none
        bool absolute;
        int id;
        bool shortName;
        const char* shown;
    };
    const Case cases[] = {
        {"a plain name", kPlainEngine, 0, 0, false, 7, false, "Lambda 1"},
        {"a plain short name", kPlainEngine, 0, 0, false, 7, true, "L1"},
        {"AFR on the first lambda", kPlainEngine, 0, 7, false, 7, true, "AFR"},
        {"AFR on the first lambda leaves the second", kPlainEngine, 0, 7, false, 8, false, "Lambda 2"},
        {"MAF source 0 is on the first lambda input", kMafEngine, 0, 0, false, 7, false, "MAF"},
        {"MAF source 0 leaves the second", kMafEngine, 0, 0, false, 8, false, "Lambda 2"},
        {"MAF source 3 is on the second lambda input", kMafEngine, 3, 0, false, 8, true, "MAF"},
        {"MAF source 4 is on neither", kMafEngine, 4, 0, false, 7, false, "Lambda 1"},
        {"a negative MAF source is on neither", kMafEngine, -1, 0, false, 8, false, "Lambda 2"},
        {"MAF needs a MAF engine", kPlainEngine, 1, 0, false, 8, false, "Lambda 2"},
        {"AFR wins over MAF", kMafEngine, 0, 7, false, 7, false, "AFR"},
        {"gas pressure, relative", kPlainEngine, 0, 0, false, 4, false, "Gas pres."},
        {"gas pressure, absolute", kPlainEngine, 0, 0, true, 4, false, "Gas pres. ABS"},
        {"absolute, short", kPlainEngine, 0, 0, true, 4, true, "Gas p. ABS"},
    };
    // All four inputs are set on every case, so a case never inherits the engine type, MAF source,
    // AFR reading or pressure mode of the one before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.GetSetting(0).value = c.engineType;
        model.GetSetting(20).value = c.mafSource;
        // afrOn 7 marks only reading 7, 8 only reading 8, and 0 clears both.
        model.GetLiveParameter(7).afrDisplay = c.afrOn == 7;
        model.GetLiveParameter(8).afrDisplay = c.afrOn == 8;
        model.SetAbsolutePressure(c.absolute);
        EXPECT_EQ(names.Name(c.id, c.shortName), c.shown);
    }
}

// Units are set for live parameters 1 and 4 only; id 0 and an id past 256 must both give an empty
// text.
TEST_F(ReadingNamesTest, OnlyLiveParametersHaveAUnit) {
    model.GetLiveParameter(1).unit = 1;
    model.GetLiveParameter(4).unit = 2;
    EXPECT_EQ(names.Unit(1), "RPM");
    EXPECT_EQ(names.Unit(4), "bar");
    EXPECT_EQ(names.Unit(0), "");
    EXPECT_EQ(names.Unit(256 + 12), "");  // an OBD reading
}

}  // namespace
