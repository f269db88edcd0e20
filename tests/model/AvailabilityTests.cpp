// The availability rules: visible (V) and active (A) marks by firmware build,
// model type, identification bytes and other settings.
#include <gtest/gtest.h>

#include <utility>

#include "ModelFakes.h"

using namespace model_test;

namespace {

// An expectation reads the setting's active field for A and its visible field for V.
enum Mark { A, V };

// Expect holds one check: a setting id, which of its two flags to read, and whether that flag must
// be 1 or 0.
struct Expect {
    int id;
    Mark mark;
    bool on;
};

// By default a case is a build-83 controller of model type 7 with eight channels, not OBD-only and
// with no stored values. The kCases entries set these fields by position, so the order here must
// match them.
struct RuleCase {
    const char* name;
    int build = 83;
    int model = 7;
    int variant = 0;  // identification byte 2
    int ident3 = 0;   // identification byte 3
    int channels = 8;
    bool obdOnly = false;
    // These (id, value) pairs are stored in order before the recompute, so a later pair for the
    // same id wins.
    std::vector<std::pair<int, int>> values;
    std::vector<Expect> expect;
};

// Every build threshold is tested by a pair of cases just below and at the edge, such as 59 and 60
// for 242 to 244. Only the listed settings are checked in each case, and the others may hold any
// mark.
const RuleCase kCases[] = {
    // Build edges.
    {"242-244 hidden below 60", 59, 7, 0, 0, 8, false, {}, {{242, V, false}, {243, V, false}, {244, V, false}}},
    {"242-244 shown from 60", 60, 7, 0, 0, 8, false, {}, {{242, V, true}, {243, V, true}, {244, V, true}}},
    {"262 hidden below 54", 53, 7, 0, 0, 8, false, {}, {{262, V, false}, {60, V, false}}},
    {"262 kept from 54", 54, 7, 0, 0, 8, false, {}, {{262, V, true}, {60, V, true}}},
    {"23 hidden up to 34", 34, 7, 0, 0, 8, false, {}, {{23, V, false}, {260, V, false}}},
    {"23 shown from 35", 35, 7, 0, 0, 8, false, {}, {{23, V, true}, {260, V, true}}},
    {"57-59 hidden below 39", 38, 7, 0, 0, 8, false, {}, {{57, V, false}, {58, V, false}, {59, V, false}}},
    {"57-59 kept from 39", 39, 7, 0, 0, 8, false, {}, {{57, V, true}, {58, V, true}, {59, V, true}}},
    {"47 hidden below 41", 40, 7, 0, 0, 8, false, {}, {{47, V, false}}},
    {"47 kept from 41", 41, 7, 0, 0, 8, false, {}, {{47, V, true}}},
    {"261 hidden below 43", 42, 7, 0, 0, 8, false, {}, {{261, V, false}}},
    {"261 shown from 43", 43, 7, 0, 0, 8, false, {}, {{261, V, true}}},
    {"30 hidden below 51", 50, 7, 0, 0, 8, false, {}, {{30, V, false}}},
    {"30 kept from 51", 51, 7, 0, 0, 8, false, {}, {{30, V, true}}},
    {"240-241 hidden below 58", 57, 7, 0, 0, 8, false, {}, {{240, V, false}, {241, V, false}}},
    {"240-241 kept from 58", 58, 7, 0, 0, 8, false, {}, {{240, V, true}, {241, V, true}}},
    {"245, 252, 246 hidden below 60", 59, 7, 0, 0, 8, false, {}, {{245, V, false}, {252, V, false}, {246, V, false}}},
    {"245, 252, 246 shown from 60", 60, 7, 0, 0, 8, false, {}, {{245, V, true}, {252, V, true}, {246, V, true}}},
    {"252 hidden on model 42", 60, 42, 0, 0, 8, false, {}, {{252, V, false}, {245, V, true}, {246, V, true}}},
    {"246 and 261 hidden on model 41", 83, 41, 0, 0, 8, false, {}, {{246, V, false}, {261, V, false}}},
    {"2 editable from 60", 60, 7, 0, 0, 8, false, {}, {{2, A, true}}},
    {"3 and 181 follow 243 from 60", 60, 7, 0, 0, 8, false, {{243, 1}}, {{3, A, false}, {181, A, false}}},
    {"3 and 181 keep their mark below 60", 59, 7, 0, 0, 8, false, {{243, 1}}, {{3, A, true}, {181, A, true}}},
    {"247-251 hidden below 83", 82, 7, 0, 20, 8, false, {}, {{247, V, false}, {248, V, false}, {251, V, false}}},
    {"247-251 shown at 83 with byte 3 = 20", 83, 7, 0, 20, 8, false, {}, {{247, V, true}, {249, V, true}}},
    {"247-251 shown below 83 on model 41", 60, 41, 0, 21, 8, false, {}, {{247, V, true}, {250, V, true}}},
    {"247 hidden unless byte 3 is 20 or 21", 83, 7, 0, 22, 8, false, {}, {{247, V, false}, {248, V, true}}},
    // Identification bytes and the OBD module.
    {"182 needs bit 0 of byte 2 and its flags", 83, 7, 1, 0, 8, false, {}, {{182, V, false}}},
    {"184 hidden when only the OBD module answers", 83, 7, 0, 0, 8, true, {{63, 1}},
     {{184, V, false}, {184, A, true}, {189, V, false}, {190, V, false}, {268, V, false}}},
    // Settings that depend on others.
    {"channel settings by cylinders and channels", 83, 7, 0, 0, 6, false, {{1, 4}, {118, 0}},
     {{96, V, true}, {101, V, true}, {102, V, false}, {99, A, true}, {100, A, false}, {104, V, false}}},
    {"second-pressure channel settings need bit 1 of 118", 83, 7, 0, 0, 4, false, {{1, 2}, {118, 2}},
     {{104, V, true}, {105, A, true}, {106, A, false}, {107, V, true}, {108, V, false}}},
    {"7 by setting 0", 83, 7, 0, 0, 8, false, {{0, 1}}, {{7, A, true}, {21, A, false}}},
    {"21-22 by settings 0 and 20", 83, 7, 0, 0, 8, false, {{0, 2}, {20, 3}}, {{21, A, true}, {22, A, true}, {7, A, false}}},
    {"21-22 off above 3", 83, 7, 0, 0, 8, false, {{0, 2}, {20, 4}}, {{21, A, false}}},
    {"algorithm 1", 83, 7, 0, 0, 8, false, {{63, 1}, {184, 2}},
     {{184, V, true}, {176, V, false}, {48, A, false}, {189, A, true}, {190, A, true}, {242, A, true}, {268, A, true}}},
    {"algorithm 0", 83, 7, 0, 0, 8, false, {{63, 0}, {184, 2}},
     {{184, V, false}, {176, V, true}, {49, A, true}, {189, A, false}, {190, A, false}, {269, A, false}}},
    {"by setting 57 = 3", 83, 7, 0, 0, 8, false, {{57, 3}},
     {{59, A, true}, {58, A, false}, {60, A, false}, {245, A, true}, {252, A, true}, {240, A, true}}},
    {"by setting 57 = 2", 83, 7, 0, 0, 8, false, {{57, 2}}, {{60, A, true}, {240, A, false}}},
    {"by settings 4, 15, 177, 37, 30, 248", 83, 7, 0, 0, 8, false, {{4, 1}, {15, 5}, {177, 1}, {37, 1}, {30, 2}, {248, 1}},
     {{260, A, false}, {261, A, true}, {178, A, true}, {35, A, true}, {241, A, true}, {249, A, true}, {251, A, true}}},
    {"defaults of the dependent settings", 83, 7, 0, 0, 8, false, {},
     {{261, A, false}, {178, A, false}, {35, A, false}, {241, A, false}, {250, A, false}, {260, A, true}}},
};

// SCOPED_TRACE labels any failure inside the loop with the case name, since every case runs in
// this single test.
TEST(RecomputeSettings, RulesByBuildModelAndSettings) {
    for (const RuleCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case builds a new model, so no mark or stored value carries over from the previous
        // case.
        TSterownik m;
        auto& info = m.ControllerInfo();
        info.firmwareBuild = c.build;
        info.modelType = c.model;
        info.variant = c.variant;
        info.versionMajor = c.ident3;
        info.channels = c.channels;
        m.SetObdModuleOnly(c.obdOnly);
        for (auto [id, value] : c.values) m.StoreSettingValue(id, value);
        // With true, the marks are first reset from the table flags, which the next test shows;
        // the availability rules then apply.
        m.RecomputeSettings(true);
        for (const Expect& e : c.expect) {
            const TNastawa& s = m.GetSetting(e.id);
            // The flag is compared as an integer against 1 or 0, and a failure names the setting
            // and which flag was read.
            EXPECT_EQ(e.mark == A ? s.active : s.visible, e.on ? 1 : 0) << "setting " << e.id << (e.mark == A ? " A" : " V");
        }
    }
}

// With flags 2, setting 5 becomes hidden and inactive only on a reset. The call without reset
// leaves the visible mark it already had. Setting 182 with flags 1 and variant 1 becomes visible
// after the reset, while with default flags the rule cases expect it hidden.
TEST(RecomputeSettings, ResetStartsFromTheTableFlags) {
    TSterownik m;
    m.GetSetting(5).flags = 2;  // the controller does not have it
    m.GetSetting(182).flags = 1;
    m.ControllerInfo().variant = 1;
    m.RecomputeSettings(false);
    EXPECT_TRUE(m.GetSetting(5).visible);  // without reset the mark stays
    m.RecomputeSettings(true);
    EXPECT_FALSE(m.GetSetting(5).visible);
    EXPECT_FALSE(m.GetSetting(5).active);
    EXPECT_TRUE(m.GetSetting(182).visible);
}

// Only model 7 keeps offset 0 and scale 0.06; models 41 and 42 get offset 1 and the other scale.
TEST(RecomputeSettings, Setting3ScalingByModel) {
    for (int model : {41, 42, 7}) {
        TSterownik m;
        m.ControllerInfo().modelType = model;
        // The scaling is applied even without a reset of the marks.
        m.RecomputeSettings(false);
        const bool special = model != 7;
        EXPECT_EQ(m.GetSetting(3).offset, special ? 1 : 0) << model;
        EXPECT_DOUBLE_EQ(m.GetSetting(3).scale, special ? 0.23255813953488372 : 0.06) << model;
    }
}

// Codes recorded before the two calls are discarded. Each call, with or without reset, then adds
// exactly one ceSettingsRecomputed and nothing else.
TEST(RecomputeSettings, AlwaysEndsWithEvent57) {
    TSterownik m;
    EventRecorder events;
    m.SetEventHandler(events.handler());
    events.codes.clear();
    m.RecomputeSettings(true);
    m.RecomputeSettings(false);
    EXPECT_EQ(events.codes, (std::vector<std::int32_t>{ceSettingsRecomputed, ceSettingsRecomputed}));
}

}  // namespace
