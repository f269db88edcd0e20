// The simulated controller's injection times on the oscilloscope tab: the
// page chooses and scales its traces from the controller's identification
// and records its live frames; a petrol and a gas time of the same length
// draw at the same height, on petrol and after the switch to gas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ScopePageHost.h"
#include "SimulatedController.h"
#include "controls/Scope.h"
#include "controls/ScopeRecordStore.h"
#include "gui_common/EnglishTexts.h"
#include "gui_common/GuiHarness.h"
#include "gui_common/ReferenceImage.h"
#include "model/LiveRecord.h"
#include "model/Sterownik.h"
#include "sim/EngineState.h"

namespace {

constexpr int kPetrolTime1 = 13, kGasTime1 = 14;
constexpr int kFrames = 300, kFramesOnPetrol = 100;
// Both traces drawn large enough to show their swing.
constexpr int kGain = 20;

// The engine of frame k: both times of every channel swing between 0.5 and 3.5 ms, in whole
// tenths of a millisecond (a step both times carry exactly); gas after the first frames.
sim::EngineState Engine(int k) {
    sim::EngineState engine;
    const double ms = std::round(10 * (2.0 + 1.5 * std::sin(k / 15.0))) / 10;
    engine.petrolTime.fill(ms);
    engine.gasTime.fill(ms);
    engine.mode = k < kFramesOnPetrol ? sim::WorkMode::Petrol : sim::WorkMode::Gas;
    return engine;
}

// English texts first: the page names its traces when it makes them.
struct ScopeInjectionTimes : ::testing::Test, gui_test::EnglishTexts {
    TSterownik model;
    pages_test::ScopePageHost host{model, language, "halvane-scope-times"};

    ScopeInjectionTimes() {
        pages_test::IdentifyAsSimulated(model);
        host.page->SetupScopeChannels(model.GetIdentificationWord(), false);
    }
    TScope& Scope() { return host.page->Scope(); }
};

TEST_F(ScopeInjectionTimes, EqualPetrolAndGasTimesDrawAtEqualHeight) {
    TScope& scope = Scope();
    ASSERT_NE(scope.FindTrace(kPetrolTime1), nullptr);
    ASSERT_NE(scope.FindTrace(kGasTime1), nullptr);
    // The first channel's two times alone (beside the state bands), each in its band with the same gain.
    for (wykres& t : scope.Traces()) {
        if (t.id < 1) continue;
        t.visible = t.id == kPetrolTime1 || t.id == kGasTime1;
        t.gain = kGain;
    }
    std::vector<std::vector<std::uint8_t>> frames;
    for (int k = 0; k < kFrames; ++k) {
        frames.push_back(pages_test::SimulatedRecord(Engine(k), model::kLiveRecordSize));
        host.page->FeedLiveFrame(frames.back().data(), std::int32_t(frames.back().size()));
    }

    // Every frame on gas gives both traces the same deflection.
    constexpr int kBand = 100;
    TScopeRecordStatus status;
    TScopeBands bands;
    const auto deflection = [&](const std::vector<std::uint8_t>& frame, int id) {
        return double(DecodeScopeSample(frame, *scope.FindTrace(id), kBand, std::nullopt, status, bands));
    };
    for (int k = kFramesOnPetrol; k < kFrames && !HasNonfatalFailure(); ++k) {
        const std::vector<std::uint8_t>& frame = frames[std::size_t(k)];
        EXPECT_NEAR(deflection(frame, kGasTime1), deflection(frame, kPetrolTime1), 1e-9) << "frame " << k;
    }

    scope.setFont(gui_test::HarnessFont());
    host.sheet.resize(480, 300);  // the view fills the sheet below the tool bar
    scope.Redraw();
    EXPECT_MATCHES_REFERENCE(gui_test::Render(&scope), "scope-injection-times");
    scope.FindTrace(kGasTime1)->visible = false;  // the gas time left out
    scope.Redraw();
    EXPECT_DIFFERS_FROM_REFERENCE(gui_test::Render(&scope), "scope-injection-times");
}

}  // namespace
