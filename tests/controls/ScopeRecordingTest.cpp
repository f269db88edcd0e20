// Live frames of the simulated controller recorded by the view, as the main
// window feeds them: every frame one record, unchanged, in order.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "controls/Scope.h"
#include "session/InProcessFixture.h"

namespace {

struct ScopeRecordingSession : InProcessSession {
    std::unique_ptr<TScope> scope{new TScope};
    std::vector<std::vector<std::uint8_t>> frames;

    ScopeRecordingSession() {
        scope->resize(640, 320);
        scope->StartRecording(TSamplePeriodMs{100}, TRecordSize{512});
        model.SetEventHandler(TControllerEventHandler(this, &ScopeRecordingSession::OnFrame));
    }
    void OnFrame(std::int32_t code, void* data, std::int32_t length) {
        OnEvent(code, data, length);
        if (code != ceLiveFrame) return;
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        frames.emplace_back(bytes, bytes + length);
        scope->AddSample(bytes, true);
    }
};

TEST_F(ScopeRecordingSession, EveryLiveFrameBecomesOneRecordInOrder) {
    ASSERT_TRUE(ConnectToLive());
    Run(3000);
    ASSERT_GE(frames.size(), 20u);
    ASSERT_EQ(scope->RecordCount(), int(frames.size()));
    for (std::size_t k = 0; k < frames.size(); ++k) {
        ASSERT_EQ(frames[k].size(), 512u);
        EXPECT_EQ(std::memcmp(scope->Store() + (k + 1) * 512, frames[k].data(), 512), 0) << k;  // slot 1 first
    }
    EXPECT_FALSE(scope->Picture().isNull());
}

}  // namespace
