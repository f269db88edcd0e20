// The model object: its fresh state, its heap images, notifications and the
// link stage.
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <memory>

#include "ModelFakes.h"

using namespace model_test;

namespace {

// Returns true when each of the n bytes from p equals v. With n of 0 it returns true, because
// std::all_of is true on an empty range.
bool AllBytes(const std::uint8_t* p, std::size_t n, std::uint8_t v) {
    return std::all_of(p, p + n, [v](std::uint8_t b) { return b == v; });
}

TEST(ModelObject, FreshModelPresentsTheDefaultControllerAndImages) {
    TSterownik m;
    const auto& info = m.GetControllerInfo();
    EXPECT_EQ(info.modelType, 7);
    EXPECT_EQ(info.productLine, 3);
    EXPECT_EQ(info.channels, 8);
    EXPECT_EQ(info.firmwareBuild, 83);
    EXPECT_EQ(info.numbers[8], 12);
    EXPECT_FALSE(info.bootloader);
    const auto& im = m.images();
    EXPECT_EQ(im.identification[1], 7);
    EXPECT_EQ(im.identification[4], 8);
    EXPECT_EQ(im.identification[5], 3);
    EXPECT_EQ(im.identification[47], 83);
    EXPECT_EQ(std::count_if(im.identification, im.identification + 512, [](auto b) { return b != 0; }), 4);

    EXPECT_TRUE(AllBytes(im.correctionMap1, 1024, 100));
    EXPECT_TRUE(AllBytes(im.correctionMap2, 1024, 100));
    EXPECT_TRUE(AllBytes(im.multiplierTable, 256, 128));
    EXPECT_TRUE(AllBytes(im.multiplierTable + 256, 256, 100));
    EXPECT_TRUE(AllBytes(im.curveWorkPage, 256, 128));
    EXPECT_TRUE(AllBytes(im.petrolMap, 1024, 0));
    EXPECT_TRUE(AllBytes(im.scope, TSterownik::kScopeBufferSize, 0));

    auto& t = m.GetTransmission();
    EXPECT_EQ(t.linkStatus, 1);
    EXPECT_EQ(t.workMode, 1);
    EXPECT_EQ(t.ignition, 1);
    EXPECT_EQ(t.liveData, 0);
    EXPECT_EQ(t.channelMask, 255u);
    EXPECT_EQ(t.obdLinkState, -1);
    EXPECT_EQ(t.obdProtocol, -1);
    EXPECT_EQ(m.GetLinkStage(), lsIdle);
    EXPECT_EQ(m.GetObdHandling().source, 0);
    EXPECT_EQ(m.GetSwitchPanelLayout().kind, 1);
    EXPECT_EQ(m.GetSwitchPanelLayout().numbers[7], 9);
    EXPECT_EQ(m.GetSwitchPanelLayout().panelKind, -1);
}

// Rows 1 to 6 each hold their row number, ten fixed section sizes and a zero at column 11. Later
// columns switch on at the row where they first appear: 12 to 17 from row 2, 18 from row 3, 19
// (64) and 20 (256) from row 5, and 21 (512) from row 6. For example, row 4 has 1024 in columns 12
// to 18 and zeros in 19 to 21. Rows 0 and 7 to 9 are entirely zero.
TEST(ModelObject, ArchiveLayoutRowsGrowWithTheVersion) {
    TSterownik m;
    const auto& layout = m.images().archiveLayout;
    const std::uint32_t sections[10] = {512, 1024, 256, 1024, 1024, 128, 256, 512, 1024, 512};
    for (std::uint32_t row = 0; row < 10; ++row) {
        const auto& r = layout[row];
        if (row == 0 || row > 6) {
            EXPECT_TRUE(std::all_of(r, r + 22, [](auto v) { return v == 0; })) << row;
            continue;
        }
        EXPECT_EQ(r[0], row);
        EXPECT_TRUE(std::equal(sections, sections + 10, r + 1)) << row;
        EXPECT_EQ(r[11], 0u);
        for (int c = 12; c <= 17; ++c) EXPECT_EQ(r[c], row >= 2 ? 1024u : 0u) << row << ' ' << c;
        EXPECT_EQ(r[18], row >= 3 ? 1024u : 0u) << row;
        EXPECT_EQ(r[19], row >= 5 ? 64u : 0u) << row;
        EXPECT_EQ(r[20], row >= 5 ? 256u : 0u) << row;
        EXPECT_EQ(r[21], row >= 6 ? 512u : 0u) << row;
    }
}

// The model is about 11 MB; building and destroying it must not use the stack
// for its images, even as a local. A thread with a 128 KiB stack would
// overflow otherwise.
void* BuildModel(void* out) {
    TSterownik model;  // a local: the object itself must be small
    *static_cast<std::size_t*>(out) = model.images().identification[47];
    return nullptr;
}

// Images exceeding 10 MB while the whole object stays under 16 KiB shows the images are not stored
// inside the object. The 128 KiB thread stack would overflow if they were built in place. The
// value 83 after join proves the thread ran to its end.
TEST(ModelObject, CreatingTheModelNeverUsesTheStackForItsImages) {
    EXPECT_GT(sizeof(TSterownik::Images), std::size_t(10'000'000));
    EXPECT_LT(sizeof(TSterownik), std::size_t(16 * 1024));
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, 128 * 1024), 0);
    std::size_t build = 0;
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, &BuildModel, &build), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(build, 83u);
}

TEST(ModelNotifications, InstallingAHandlerYieldsZeroThenFour) {
    TSterownik m;
    EventRecorder events;
    m.SetEventHandler(events.handler());
    // Installing a handler delivers ceHandlerSet and then ceSettingsRead at once, each with length
    // 0.
    EXPECT_EQ(events.codes, (std::vector<std::int32_t>{ceHandlerSet, ceSettingsRead}));
    EXPECT_EQ(events.lengths, (std::vector<std::int32_t>{0, 0}));
}

TEST(ModelNotifications, WithoutAHandlerEventsAreDroppedButCode24StillBeeps) {
    FakeLink link;
    TSterownik m;
    m.Transport = &link;
    // With no handler, ceSettingChanged queues nothing. ceCalibrationFault still queues a short
    // class-4 request, code 17, with data byte 2. Because FakeLink's per-byte line time is 0, the
    // 250 ms time-out and 11 retries are the model's own values.
    m.RaiseEvent(ceSettingChanged);
    EXPECT_TRUE(link.requests.empty());
    m.RaiseEvent(ceCalibrationFault);
    ASSERT_EQ(link.requests.size(), 1u);
    const Request& beep = link.requests[0];
    EXPECT_EQ(beep.kind, Request::Short);
    EXPECT_EQ(beep.requestClass, 4);
    EXPECT_EQ(beep.code, 17);
    EXPECT_EQ(beep.data, std::vector<std::uint8_t>{2});
    EXPECT_EQ(beep.retries, 11u);
    EXPECT_EQ(beep.timeOutMs, 250u);
    // Detaching before m is destroyed keeps its destructor from calling DetachAndClose on this
    // fake.
    m.Transport = nullptr;
}

TEST(ModelNotifications, Code24BeepsBeforeTheHandlerRuns) {
    LiveModel f;
    // Starting at 99 ensures a handler that never saw ceCalibrationFault cannot pass. A count of 1
    // at that moment shows the beep was queued, and with FakeLink sent, before the handler ran.
    std::size_t requestsSeen = 99;
    struct Probe {
        FakeLink* link;
        std::size_t* seen;
        void On(std::int32_t code, void*, std::int32_t) {
            if (code == ceCalibrationFault) *seen = link->requests.size();
        }
    } probe{&f.link, &requestsSeen};
    f.model.SetEventHandler(TControllerEventHandler(&probe, &Probe::On));
    f.model.RaiseEvent(ceCalibrationFault);
    EXPECT_EQ(requestsSeen, 1u);
}

// A handler that calls back into the model, and one that replaces itself.
struct ReentrantHandler {
    TSterownik* model = nullptr;
    EventRecorder* next = nullptr;
    std::vector<std::int32_t> codes;
    // On ceSettingChanged it sets setting 5 back to 0 while it is 1, re-entering the model. On
    // ceSettingsRecomputed it installs next's handler when next is set, replacing itself mid-call.
    void On(std::int32_t code, void*, std::int32_t) {
        codes.push_back(code);
        if (code == ceSettingChanged && model->GetSetting(5).value == 1) model->SetSettingValue(5, 0);
        if (code == ceSettingsRecomputed && next) model->SetEventHandler(next->handler());
    }
};

TEST(ModelNotifications, HandlersMayCallBackIntoTheModel) {
    LiveModel f;
    ReentrantHandler h;
    h.model = &f.model;
    f.model.SetEventHandler(TControllerEventHandler(&h, &ReentrantHandler::On));
    // Installing a handler already delivered the two setup codes, so they are cleared first.
    h.codes.clear();
    f.model.SetSettingValue(5, 1);
    // The inner change (back to 0) runs to its end inside the outer event 1.
    EXPECT_EQ(h.codes, (std::vector<std::int32_t>{ceSettingsRecomputed, ceSettingChanged, ceSettingsRecomputed,
                                                  ceSettingChanged}));
    EXPECT_EQ(f.model.GetSetting(5).value, 0);
    // Each change writes the setting once: the outer write first, then the inner write carrying 0.
    ASSERT_EQ(f.link.requests.size(), 2u);
    EXPECT_EQ(f.link.requests[1].data, std::vector<std::uint8_t>{0});
}

TEST(ModelNotifications, AHandlerMayReplaceItselfWhileItRuns) {
    LiveModel f;
    EventRecorder next;
    ReentrantHandler h;
    h.model = &f.model;
    h.next = &next;
    f.model.SetEventHandler(TControllerEventHandler(&h, &ReentrantHandler::On));
    h.codes.clear();
    f.model.SetSettingValue(8, 1);
    // The old handler saw 57 and installed the new one, which got 0, 4 and then 1.
    EXPECT_EQ(h.codes, std::vector<std::int32_t>{ceSettingsRecomputed});
    // Once replaced, the old handler gets nothing further. The new handler receives its own
    // install events and then the outer change's remaining ceSettingChanged.
    EXPECT_EQ(next.codes, (std::vector<std::int32_t>{ceHandlerSet, ceSettingsRead, ceSettingChanged}));
}

TEST(ModelLinkStage, ChangesRaiseEightUntilLiveThenNothing) {
    LiveModel f;
    f.model.SetLinkStage(lsIdentified);
    f.model.SetLinkStage(lsLive);
    // LiveModel's constructor cleared the setup events, so only the two stage changes are
    // recorded.
    EXPECT_EQ(f.events.codes, (std::vector<std::int32_t>{ceLinkStageChanged, ceLinkStageChanged}));
    f.model.SetLinkStage(lsHistory);
    // Once the stage is lsLive, a request for lsHistory leaves the stage unchanged and raises no
    // event.
    EXPECT_EQ(f.model.GetLinkStage(), lsLive);
    EXPECT_EQ(f.events.codes.size(), 2u);
}

TEST(ModelObject, DestroyingWithATransportAttachedDetachesAndClosesIt) {
    FakeLink link;
    {
        TSterownik m;
        m.Transport = &link;
        // link outlives m, so the destructor's DetachAndClose is its only log entry.
        EXPECT_EQ(link.clears, 0);  // set after construction: nothing to clear then
    }
    EXPECT_EQ(link.log, std::vector<std::string>{"detach-and-close"});
}

TEST(ModelObject, CallbacksRunOnlyWhenSet) {
    TSterownik m;
    m.Log("dropped", 0xFF);
    std::uint8_t settings[256] = {}, table[256] = {};
    // With no handlers set, logging and menu clicks do nothing and BuildCurveTablePage returns
    // false. The "dropped" line never reaches the sink later, so lines are not held until a
    // handler appears.
    EXPECT_FALSE(m.BuildCurveTablePage(1, settings, table));
    m.OnParameterMenuClick(3);
    struct Sink {
        std::vector<std::string> lines;
        std::vector<int> pages, params;
        void OnLog(const std::string& t, std::uint32_t) { lines.push_back(t); }
        bool OnPage(int p, const std::uint8_t*, std::uint8_t*) {
            pages.push_back(p);
            return true;
        }
        void OnParam(std::int32_t id) { params.push_back(id); }
    } sink;
    m.SetLogHandler(TControllerLogHandler(&sink, &Sink::OnLog));
    m.CurveTableHandler = TCurveTableHandler(&sink, &Sink::OnPage);
    m.SetParameterMenuHandler(TParameterMenuHandler(&sink, &Sink::OnParam));
    m.Log("line", 0xFF);
    // Once set, each call is forwarded once with its argument, and BuildCurveTablePage returns the
    // handler's result.
    EXPECT_TRUE(m.BuildCurveTablePage(2, settings, table));
    m.OnParameterMenuClick(7);
    EXPECT_EQ(sink.lines, std::vector<std::string>{"line"});
    EXPECT_EQ(sink.pages, std::vector<int>{2});
    EXPECT_EQ(sink.params, std::vector<int>{7});
}

TEST(ModelRequests, WithoutATransportNothingIsQueuedAndTheResultIsFalse) {
    TSterownik m;
    // liveData is set as in LiveModel, so only the missing transport differs from the passing
    // setups.
    m.GetTransmission().liveData = 1;
    EXPECT_FALSE(m.ReadPage(8, 0));
    EXPECT_FALSE(m.SendControlCommand(3, 0));
    EXPECT_FALSE(m.WriteSetting(5, 1));
    EXPECT_FALSE(m.ReadSettingValues());
    EXPECT_FALSE(m.ReadFreezeFrames());
    FakeLink closed;
    closed.open = false;
    m.Transport = &closed;
    // FakeLink::SendPacketData refuses and records nothing while open is false.
    EXPECT_FALSE(m.ReadPage(8, 0));  // a closed transport takes no command
    EXPECT_TRUE(closed.requests.empty());
    m.Transport = nullptr;
}

TEST(ModelRequests, TheSlaveFlagFollowsTheTargetDevice) {
    LiveModel f;
    f.model.SetTargetDevice(2);
    // Area 12 page 0 is encoded as code 0xC0, that is 12 * 16 + 0, the same encoding PageAnswer
    // uses.
    f.model.ReadPage(12, 0);
    f.model.SendControlCommand(12, 7, 1500, 0);  // the restart after an upload goes to the master
    f.model.SendControlCommand(9, 0);
    f.model.WriteSetting(5, 1);
    ASSERT_EQ(f.link.requests.size(), 4u);
    // With target device 2, the page read, the second control command and the setting write carry
    // the slave flag. Only control command 12 with argument 7 goes to the master.
    EXPECT_TRUE(f.link.requests[0].slave);
    EXPECT_EQ(f.link.requests[0].code, 0xC0);
    EXPECT_FALSE(f.link.requests[1].slave);
    EXPECT_TRUE(f.link.requests[2].slave);
    EXPECT_TRUE(f.link.requests[3].slave);
}

}  // namespace
