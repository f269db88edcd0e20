// The live frame's bookkeeping: engine-speed events and the wait-state line,
// frame after frame.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/LiveFrameBookkeeping.h"

namespace {

TEST(RpmFrame, EachChangeOfEngineSpeedIsLoggedOnceAndTheFirstRunningFrameAlways) {
    struct Frame {
        bool running;
        std::optional<TWorkStateEvent> event;
        int lostAfter;
    };
    struct Case {
        const char* name;
        int lost;
        bool seen;
        std::vector<Frame> frames;
    };
    const std::vector<Case> cases = {
        {"a run that starts with the engine running", 0, false,
         {{true, wseRpmAppeared, 0}, {true, {}, 0}, {false, wseRpmLost, 1}, {false, {}, 1}, {true, wseRpmAppeared, 0}}},
        {"a run that starts with the engine off", 0, false,
         {{false, wseRpmLost, 1}, {false, {}, 1}, {true, wseRpmAppeared, 0}, {true, {}, 0}}},
        {"a loss logged before the window saw a running frame", 1, false,
         {{false, {}, 1}, {true, wseRpmAppeared, 0}}},
        {"running seen and the loss cleared elsewhere", 0, true, {{true, {}, 0}, {false, wseRpmLost, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int lost = c.lost;
        bool seen = c.seen;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            EXPECT_EQ(RpmFrame(c.frames[i].running, lost, seen), c.frames[i].event);
            EXPECT_EQ(lost, c.frames[i].lostAfter);
            if (c.frames[i].running) {
                EXPECT_TRUE(seen);
            }
        }
    }
}

TEST(WaitLineFrame, ANewTextIsShownOnceAndTheInfoPanelClearsAfterFifteenQuietFrames) {
    const auto text = [](std::int32_t reason) { return "wait " + std::to_string(reason); };
    std::string last;
    int quiet = 0;
    struct Frame {
        std::vector<std::int32_t> reasons;
        std::optional<std::string> shown;
        bool clear;
    };
    std::vector<Frame> frames = {
        {{3}, "wait 3", false},
        {{3}, std::nullopt, false},                  // the same text is not shown again
        {{3, 5}, "wait 3 / wait 5", false},          // several reasons in one line
        {{}, std::nullopt, false},                   // no wait: nothing to show, a quiet frame
    };
    for (int i = 2; i < kQuietFramesToClearInfo; ++i) frames.push_back({{}, std::nullopt, false});
    frames.push_back({{}, std::nullopt, true});      // the fifteenth quiet frame clears
    frames.push_back({{}, std::nullopt, true});      // and every one after it
    frames.push_back({{0}, "wait 0", true});         // reason 0 reads as quiet but has a text
    frames.push_back({{4}, "wait 4", false});        // a wait starts the count again
    frames.push_back({{}, std::nullopt, false});
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const TWaitLineStep step = WaitLineFrame(frames[i].reasons, text, last, quiet);
        EXPECT_EQ(step.show, frames[i].shown);
        EXPECT_EQ(step.clearInfo, frames[i].clear);
    }
    EXPECT_EQ(last, "");
    EXPECT_EQ(quiet, 1);
}

// The end of a calibration between frames: what the info panel does then and
// at the frames after it.
TEST(WaitLineCalibrationEnded, AnEndedWaitLeavesTheLineAtOnceAndAWaitThatGoesOnStays) {
    const auto text = [](std::int32_t reason) { return "wait " + std::to_string(reason); };
    constexpr int kEnd = -1;  // a step that is the calibration's end, not a frame
    struct Step {
        std::vector<std::int32_t> reasons;  // {kEnd}: the end
        bool clear;                         // the info panel is emptied at this step
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"the fuel wait passed a few frames before the end (a success)",
         {{{19}, false}, {{}, false}, {{}, false}, {{kEnd}, true}, {{}, true}}},
        {"the end while the frames still carry the fuel wait (a stop or a fault)",
         {{{19}, false}, {{kEnd}, false}, {{}, true}, {{}, true}}},
        {"a controller's wait that goes on after the end",
         {{{3}, false}, {{kEnd}, false}, {{3}, false}, {{}, false}}},
        {"an end long after the last wait", {{{}, true}, {{kEnd}, true}, {{}, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string last;
        int quiet = 0;
        for (int i = 0; i < kQuietFramesToClearInfo; ++i) WaitLineFrame({}, text, last, quiet);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const Step& step = c.steps[i];
            const bool cleared = step.reasons == std::vector<std::int32_t>{kEnd}
                                     ? WaitLineCalibrationEnded(quiet)
                                     : WaitLineFrame(step.reasons, text, last, quiet).clearInfo;
            EXPECT_EQ(cleared, step.clear);
        }
    }
}

}  // namespace
