// Changing setting values: what is stored, what is written, and the events.
#include <gtest/gtest.h>

#include <functional>

#include "ModelFakes.h"

using namespace model_test;

namespace {

struct ValueCase {
    const char* name;
    int id;
    int value;
    bool live;
    bool obdOnly;
    int obdSource;
    // Expected request: kind, class, code, offset, data; "none" when nothing is sent.
    bool sends = false;
    // Rows that expect nothing sent end after the source column and leave the request fields at
    // these defaults. The loop never reads them then, because it moves to the next row as soon as
    // sends is false.
    Request::Kind kind = Request::Write;
    int requestClass = 0;
    int code = 0;
    unsigned offset = 0;
    std::vector<std::uint8_t> data = {};
};

// A change is taken (stored, recomputed, told) exactly when it is sent to its device, or when it has none (ids
// above 255); one the link cannot carry to its device is refused whole: nothing stored, sent or raised.
TEST(SetSettingValue, WhatIsSentBySettingLiveFlagAndObdSource) {
    // In these rows, ids 192 to 231 with source 2 go out as class 6 (e.g. 200 and 231). 240 lies
    // past that range and goes out as class 2, like a plain setting. Ids above 255 never send but
    // are still taken.
    const ValueCase cases[] = {
        {"plain live", 5, 1, true, false, 0, true, Request::Write, 2, 0x8F, 5, {1}},
        {"plain not live", 5, 1, false, false, 0, false},
        {"plain, only the OBD module answers", 5, 1, false, true, 2, false},
        {"control algorithm", 63, 0, true, false, 0, true, Request::Short, 4, 14, 0, {0}},
        {"control algorithm not live", 63, 0, false, false, 0, false},
        {"OBD id, controller's OBD", 200, 9, true, false, 1, true, Request::Write, 2, 0x8F, 200, {9}},
        {"OBD id, controller's OBD not live", 200, 9, false, false, 1, false},
        {"OBD id, OBD module", 200, 9, true, false, 2, true, Request::Write, 6, 140, 200, {9}},
        {"OBD id, OBD module not live", 200, 9, false, false, 2, false},
        {"OBD id, only the OBD module answers", 200, 9, false, true, 2, true, Request::Write, 6, 140, 200, {9}},
        {"OBD id, no OBD source", 200, 9, true, false, 0, false},
        {"OBD id, both sources before the choice", 200, 9, true, false, 3, false},
        {"OBD range end, module", 231, 3, true, false, 2, true, Request::Write, 6, 140, 231, {3}},
        {"past the OBD range, module source", 240, 3, true, false, 2, true, Request::Write, 2, 0x8F, 240, {3}},
        {"MAF source, no OBD source", 20, 3, true, false, 0, true, Request::Write, 2, 0x8F, 20, {3}},
        {"MAF source, both sources before the choice", 20, 3, true, false, 3, false},
        {"MAF source, only the OBD module answers", 20, 3, false, true, 2, false},
        {"id above 255 (model only)", 261, 1, true, false, 0, false},
        {"id above 255 (model only) not live", 261, 1, false, false, 0, false},
    };
    // Each row builds its own LiveModel, so no stored value, request or event of one row reaches
    // the next.
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        LiveModel f;
        f.model.GetTransmission().liveData = c.live ? 1 : 0;
        f.model.SetObdModuleOnly(c.obdOnly);
        f.model.SetObdSource(c.obdSource);
        // Setting the flags and the source may raise events of their own. Clearing here leaves
        // only what the change itself raises to compare.
        f.events.codes.clear();
        const int before = f.model.GetSetting(c.id).value;
        // This is the controller's byte before the change. settingValues holds bytes 0 to 255
        // only, so ids from 256 have none and take 0.
        const std::uint8_t controllers = c.id < 256 ? f.model.images().settingValues[c.id] : 0;
        // Taken follows the rule above the test. The row "id above 255 (model only) not live"
        // sends nothing yet is taken because 261 >= 256, while "plain not live" (id 5) is refused.
        const bool taken = c.sends || c.id >= 256;
        EXPECT_EQ(f.model.SetSettingValue(c.id, c.value), taken);
        EXPECT_EQ(f.model.GetSetting(c.id).value, taken ? c.value : before);
        // The byte of the device the setting is shown from: the module's OBD settings stay out of the controller's.
        const bool module = c.obdSource == osModule && c.id >= 192 && c.id <= 239;
        // With the module as source, ids 192 to 239 are stored in the module image and the
        // controller's byte must stay as read before. For row "OBD id, OBD module",
        // obdModuleSettings[200] becomes 9 while settingValues[200] keeps its old byte.
        if (module) {
            if (taken) {
                EXPECT_EQ(f.model.images().obdModuleSettings[c.id], c.value);
            }
            EXPECT_EQ(f.model.images().settingValues[c.id], controllers);
        } else if (c.id < 256) {
            EXPECT_EQ(f.model.images().settingValues[c.id], taken ? c.value : controllers);
        }
        // The event order never depends on what was sent.
        const std::vector<std::int32_t> told{ceSettingsRecomputed, ceSettingChanged};
        // A refused change must raise nothing at all. A taken one raises exactly these two events,
        // the recomputation before the change notice.
        EXPECT_EQ(f.events.codes, taken ? told : std::vector<std::int32_t>());
        if (!c.sends) {
            EXPECT_TRUE(f.link.requests.empty());
            continue;
        }
        // A failed ASSERT stops the whole test function, not just this row, so r below never reads
        // from an empty queue.
        ASSERT_EQ(f.link.requests.size(), 1u);
        const Request& r = f.link.requests[0];
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.requestClass, c.requestClass);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.data, c.data);
        // Only write requests carry an offset. The other kind in the table (Short, in the control
        // algorithm row) is checked for its time-out of 250 ms and its 11 retries instead.
        if (c.kind == Request::Write) {
            EXPECT_EQ(r.offset, c.offset);
        } else {
            EXPECT_EQ(r.timeOutMs, 250u);
            EXPECT_EQ(r.retries, 11u);
        }
        // A class 6 request also stores the value in the module image, even in the row where the
        // link is not live but only the OBD module answers.
        if (c.requestClass == 6) {
            EXPECT_EQ(f.model.images().obdModuleSettings[c.id], c.value);
        }
    }
}

TEST(SetSettingValue, TheSameValueChangesAndRaisesNothing) {
    // Setting 32 starts at 163 in the fixture (as the limit test below shows), so writing 163
    // again is no change.
    LiveModel f;
    f.model.SetSettingValue(32, 163);
    EXPECT_TRUE(f.events.codes.empty());
    EXPECT_TRUE(f.link.requests.empty());
}

TEST(SetSettingValue, AValueOutsideTheSettingsLimitsIsRefused) {
    struct LimitCase {
        int value;
        bool taken;
    };
    // Setting 32 with the controller's narrower limits 140..200.
    const LimitCase cases[] = {{139, false}, {140, true}, {200, true}, {201, false}, {-1, false}, {256, false}};
    // The values 139 and 201 sit one past each limit, while 140 and 200 sit on them. -1 and 256
    // fall outside a byte as well as outside the limits.
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.value);
        LiveModel f;
        // The settings table holds four bytes per setting, and bytes 2 and 3 of setting 32's row
        // are the limits named above.
        f.model.images().settingsTable[32 * 4 + 2] = 140;
        f.model.images().settingsTable[32 * 4 + 3] = 200;
        // The table bytes reach the setting records only when applied, so this call must follow
        // the two writes and come before the change.
        f.model.ApplySettingsTable();
        f.model.SetSettingValue(32, c.value);
        EXPECT_EQ(f.model.GetSetting(32).value, c.taken ? c.value : 163);
        EXPECT_EQ(f.model.images().settingValues[32], c.taken ? c.value : 163);
        // A taken value is sent once. A refused one neither sends nor raises anything.
        EXPECT_EQ(f.link.requests.size(), c.taken ? 1u : 0u);
        EXPECT_EQ(f.events.codes.empty(), !c.taken);
    }
}

TEST(SetSettingValue, WriteIsQueuedBeforeAnyEvent) {
    LiveModel f;
    // Records, at each event, how many requests the link already holds. The expected {1, 1} below
    // means the write was queued before both the recomputation and the change notice.
    struct Probe {
        FakeLink* link;
        std::vector<std::size_t> queuedAtEvent;
        void On(std::int32_t, void*, std::int32_t) { queuedAtEvent.push_back(link->requests.size()); }
    } probe{&f.link, {}};
    // Installing the probe replaces the fixture's event recorder. The clear that follows drops
    // anything counted before the change.
    f.model.SetEventHandler(TControllerEventHandler(&probe, &Probe::On));
    probe.queuedAtEvent.clear();
    f.model.SetSettingValue(37, 1);
    EXPECT_EQ(probe.queuedAtEvent, (std::vector<std::size_t>{1, 1}));
}

// Without a transport, or with one whose port is closed, nothing is carried: the change is refused whole.
TEST(SetSettingValue, WithoutAnOpenLinkNothingIsTaken) {
    // There are two ways of having no open link: a transport whose port is closed, and no
    // transport at all. In both, setting 37 keeps its starting 0.
    for (bool transport : {false, true}) {
        SCOPED_TRACE(transport ? "port closed" : "no transport");
        LiveModel f;
        f.link.open = false;
        if (!transport) f.model.Transport = nullptr;
        f.events.codes.clear();
        EXPECT_FALSE(f.model.SetSettingValue(37, 1));
        EXPECT_EQ(f.model.GetSetting(37).value, 0);
        EXPECT_TRUE(f.events.codes.empty());
        EXPECT_TRUE(f.link.requests.empty());
    }
}

// With row 0 and type 3, the write starts at offset 15 with the type, followed by the four preset
// points. The points are also stored in settings 16 to 19, so setting 18 takes the third one, 36.
TEST(SetSettingValue, GasLevelSensorTypeWritesItsPresetAsFiveBytes) {
    LiveModel f;
    f.model.SetSettingValue(15, 3);  // row 0, type 3: 7, 19, 36, 56
    ASSERT_EQ(f.link.requests.size(), 1u);
    const Request& r = f.link.requests[0];
    EXPECT_EQ(r.code, 0x8F);
    EXPECT_EQ(r.offset, 15u);
    EXPECT_EQ(r.data, (std::vector<std::uint8_t>{3, 7, 19, 36, 56}));
    EXPECT_EQ(f.model.GetSetting(18).value, 36);
}

TEST(SetSettingValue, GasLevelRowWithoutPresetFallsBackToTableDefaults) {
    LiveModel f;
    auto& table = f.model.images().settingsTable;
    // Row 2 has no presets, so the four points come from byte 0 of the table rows of settings 16
    // to 19. The next line sets those bytes through the comma operator.
    table[15 * 4 + 1] = 0x80 | (2 << 4) | 1;  // variant row 2: no presets
    table[16 * 4] = 11, table[17 * 4] = 22, table[18 * 4] = 33, table[19 * 4] = 44;
    f.model.SetSettingValue(15, 1);
    ASSERT_EQ(f.link.requests.size(), 1u);
    EXPECT_EQ(f.link.requests[0].data, (std::vector<std::uint8_t>{1, 11, 22, 33, 44}));
}

// Records every SetupSpinner call, index and setup, in call order, so a test can check that
// spinners 0 to 3 were each set up once.
struct SpinnerRecorder : model::GasLevelSpinners {
    void SetupSpinner(int index, const model::SpinnerSetup& s) override {
        indexes.push_back(index);
        setups.push_back(s);
    }
    std::vector<int> indexes;
    std::vector<model::SpinnerSetup> setups;
};

// Each row gives table row, sensor type and controller model, then the four points and the
// multiplier expected. Models 41 and 42 give different multipliers for row 0, type 1, and row 0,
// type 10 gives the same points as row 0, type 4.
TEST(SetupSpinner, PresetsScalingAndSpinnersByRowTypeAndModel) {
    struct Case {
        int row, type, model;
        std::uint8_t t[4];
        double multiplier;
    };
    const Case cases[] = {
        {0, 0, 7, {68, 60, 46, 32}, 0.021842},   {0, 1, 41, {32, 46, 60, 68}, 0.011857},
        {0, 1, 42, {32, 46, 60, 68}, 0.011528},  {0, 4, 7, {140, 120, 100, 70}, 0.02},
        {0, 9, 7, {27, 36, 85, 165}, 0.02},      {1, 0, 7, {25, 40, 75, 79}, 0.02},
        {1, 2, 7, {60, 40, 20, 5}, 0.021842},    {1, 4, 42, {20, 40, 55, 75}, 0.011528},
        {1, 7, 7, {17, 39, 80, 145}, 0.02},      {1, 8, 7, {140, 120, 100, 70}, 0.02},
        {0, 10, 7, {140, 120, 100, 70}, 0.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " type " << c.type << " model " << c.model);
        LiveModel f;
        SpinnerRecorder spinners;
        f.model.SetGasLevelSpinners(&spinners);
        f.model.ControllerInfo().modelType = c.model;
        // Row 0 leaves the fixture's table byte in place. Other rows write it the way the fallback
        // test above does.
        if (c.row) f.model.images().settingsTable[15 * 4 + 1] = 0x80 | (c.row << 4) | 1;
        f.model.SetupSpinner(c.type);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(f.model.GetSetting(16 + k).value, c.t[k]) << k;
        // The multiplier also becomes the scale of live parameter 9, with an offset of 0.
        EXPECT_DOUBLE_EQ(f.model.GetLiveParameter(9).scale, c.multiplier);
        EXPECT_EQ(f.model.GetLiveParameter(9).offset, 0);
        ASSERT_EQ(spinners.indexes, (std::vector<int>{0, 1, 2, 3}));
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(spinners.setups[k].position, c.t[k]);
            EXPECT_EQ(spinners.setups[k].defaultPosition, c.t[k]);
            EXPECT_DOUBLE_EQ(spinners.setups[k].valueMultiplier, c.multiplier);
            EXPECT_DOUBLE_EQ(spinners.setups[k].valueOffset, 0.0);
        }
        // Each spinner's maximum follows its setting's table maximum: 25 for setting 19 and 255
        // for setting 16.
        EXPECT_EQ(spinners.setups[3].max, 25);  // setting 19's table maximum
        EXPECT_EQ(spinners.setups[0].max, 255);
    }
}

// Type -1 applies no preset and writes nothing. Setting 16 keeps the stored 99 as the spinner
// position, while the default position still comes from the preset of the stored type 2.
TEST(SetupSpinner, WithoutATypeItKeepsTheValuesAndWritesNothing) {
    LiveModel f;
    SpinnerRecorder spinners;
    f.model.SetGasLevelSpinners(&spinners);
    f.model.StoreSettingValue(15, 2);
    f.model.StoreSettingValue(16, 99);
    f.model.SetupSpinner(-1);
    EXPECT_TRUE(f.link.requests.empty());
    EXPECT_EQ(f.model.GetSetting(16).value, 99);
    ASSERT_EQ(spinners.setups.size(), 4u);
    EXPECT_EQ(spinners.setups[0].position, 99);
    EXPECT_EQ(spinners.setups[0].defaultPosition, 56);  // the preset of type 2
}

TEST(GasLevelPreset, RefusesRowsAndTypesOutsideTheTables) {
    // A refused call must leave the four points untouched, so t[0] stays 1. Only the accepted call
    // fills them.
    std::uint8_t t[4] = {1, 2, 3, 4};
    EXPECT_FALSE(TSterownik::GasLevelPreset(t, -1, 0));
    EXPECT_FALSE(TSterownik::GasLevelPreset(t, 10, 0));
    EXPECT_FALSE(TSterownik::GasLevelPreset(t, 8, 1));
    EXPECT_FALSE(TSterownik::GasLevelPreset(t, 0, 2));
    EXPECT_FALSE(TSterownik::GasLevelPreset(t, 0, -1));
    EXPECT_EQ(t[0], 1);
    EXPECT_TRUE(TSterownik::GasLevelPreset(t, 6, 1));
    EXPECT_EQ(t[0], 160);
}

TEST(SettingWrites, WriteSettingAndWriteSettings) {
    LiveModel f;
    // The single write also stores its byte, which is why the range write below sends 1 at offset
    // 120.
    EXPECT_TRUE(f.model.WriteSetting(120, 1));
    EXPECT_FALSE(f.model.WriteSetting(260, 1));  // no byte of area 8 exists for it
    f.model.StoreSettingValue(121, 0x34);
    // The range write sends image bytes 120 to 122 as they stand: 1 from WriteSetting, the stored
    // 0x34, and 0.
    EXPECT_TRUE(f.model.WriteSettings(120, 3));
    // 250 + 10 = 260 runs past the 256-byte area, so the whole write is refused.
    EXPECT_FALSE(f.model.WriteSettings(250, 10));  // past the area's end
    ASSERT_EQ(f.link.requests.size(), 2u);
    EXPECT_EQ(f.link.requests[1].offset, 120u);
    EXPECT_EQ(f.link.requests[1].data, (std::vector<std::uint8_t>{1, 0x34, 0}));
    // With live data off the controller takes no writes: the call is refused and the request count
    // stays at 2.
    f.model.GetTransmission().liveData = 0;
    EXPECT_FALSE(f.model.WriteSettings(120, 3));
    EXPECT_EQ(f.link.requests.size(), 2u);
}

TEST(SettingWrites, AtMostOneReadOfTheSettingValuesIsOutstanding) {
    LiveModel f;
    // With hold set, requests stay queued until SendAll puts them on the line. This lets the test
    // ask again both while one waits and while one is in flight.
    f.link.hold = true;
    EXPECT_TRUE(f.model.ReadSettingValues());
    EXPECT_FALSE(f.model.ReadSettingValues());  // one waits in the queue
    f.link.SendAll();
    EXPECT_FALSE(f.model.ReadSettingValues());  // one is in flight
    // Once a page read of another area is the one in flight, a new read of the setting values is
    // accepted. That makes three requests in all, the first being the setting read (class 1, code
    // 0x80), the same pair the reply in the test below answers.
    f.model.ReadPage(6, 0);
    f.link.SendAll();
    EXPECT_TRUE(f.model.ReadSettingValues());  // the one in flight reads another area
    f.link.SendAll();
    ASSERT_EQ(f.link.requests.size(), 3u);
    EXPECT_EQ(f.link.requests[0].requestClass, 1);
    EXPECT_EQ(f.link.requests[0].code, 0x80);
}

TEST(SettingWrites, ObdModuleWritesStayInsideTheModuleImage) {
    LiveModel f;
    // 216 + 16 = 232 stays inside the 256-byte module image. 250 + 8 = 258 does not and is
    // refused, so only one request is queued.
    EXPECT_TRUE(f.model.WriteObdModuleSettings(216, 16));
    EXPECT_FALSE(f.model.WriteObdModuleSettings(250, 8));
    ASSERT_EQ(f.link.requests.size(), 1u);
    EXPECT_EQ(f.link.requests[0].data.size(), 16u);
}

}  // namespace

// The answer to a read of the setting values left the controller before any
// write queued behind the read reached it: those bytes keep the model's value.
TEST(SettingValuesRead, AnAnswerKeepsWhatWasWrittenAfterItsReadWasAskedFor) {
    // Setting 37 starts at 0 in the fixture (as the test without a link shows), so the answer's 0
    // and the written 1 can be told apart.
    constexpr int kId = 37;
    struct Case {
        const char* what;
        std::function<void(TSterownik&)> steps;
        int shown;  // the setting's value once the answer (holding 0) is in
    };
    const Case cases[] = {
        {"written after the read was asked for", [](TSterownik& m) { m.ReadSettingValues(), m.SetSettingValue(kId, 1); }, 1},
        {"written before the read was asked for", [](TSterownik& m) { m.SetSettingValue(kId, 1), m.ReadSettingValues(); }, 0},
        // The lock code's read shows the lock bytes the controller holds, whatever was written before it.
        {"written before the lock code's read",
         [](TSterownik& m) {
             const std::uint8_t code[3] = {1, 2, 3};
             // SetAccessLock asks for the lock code's read itself, after the write, yet its answer
             // still brings back the controller's 0.
             m.SetSettingValue(kId, 1), m.SetAccessLock(false, code);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LiveModel f;
        f.model.SetLinkStage(lsLive);
        c.steps(f.model);
        // The answer to the read: 256 zero bytes, as if the controller held 0 in every setting.
        std::vector<std::uint8_t> frame = PlainReply(1, 1, 0x80, std::vector<std::uint8_t>(256, 0));
        f.model.DispatchReply(frame.data(), unsigned(frame.size()));
        EXPECT_EQ(f.model.GetSetting(kId).value, c.shown);
        EXPECT_EQ(f.model.images().settingValues[kId], c.shown);
        // The next answer is the controller's whole.
        f.model.ReadSettingValues();
        // A fresh read answered with every byte 2 shows 2. The kept byte therefore held only for
        // the answer to the read it was written after.
        frame = PlainReply(1, 1, 0x80, std::vector<std::uint8_t>(256, 2));
        f.model.DispatchReply(frame.data(), unsigned(frame.size()));
        EXPECT_EQ(f.model.GetSetting(kId).value, 2);
    }
}
