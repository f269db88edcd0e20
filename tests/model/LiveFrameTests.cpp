// Live-frame decoding: the readings, work modes and flags, the work-state
// notifications, the switch-panel picture, and the later blocks.
#include <gtest/gtest.h>

#include "LiveFrames.h"

using namespace model_test;

namespace {

// Sensor block in the controller's order (positions 1-32 after the length byte).
const Bytes kSensors = {
    0x69, 0x00,  // MAP 105
    0x23, 0x01,  // gas pressure 291
    0x5A, 0x00,  // lambda 1: 90
    0x64, 0x00,  // lambda 2: 100
    0x7D,        // gas level 125
    0x04,        // level byte
    0xC8, 0x00,  // reducer temperature 200
    0x9E, 0x00,  // gas temperature 158
    0xF0, 0x0A,  // battery 2800
    0x2C, 0x01,  // rail pressure 300
    0xA3, 0x00,  // controller temperature 163
    0x8A, 0x00,  // additional temperature 138
    0xE8, 0x03,  // analogue input 11: 1000
    0x60, 0x09,  // external supply 2400
    0x98, 0x08,  // electrovalve 2200
    0x28, 0x0A,  // injector supply 2600
    0x14, 0x00,  // analogue input 15: 20
};

// Each case pairs a parameter with the raw value the decoder should store and the scaled value it
// shows. Engine speed 0x0123 = 291 shows as 2910. The temperatures subtract 128, e.g. 200 gives
// 72. Parameter 2's raw 25 comes from the default status block, not from the sensor block.
TEST(LiveFrame, SensorReadingsByDefinition) {
    LiveFixture f;
    LiveFrameSpec spec;
    spec.sensors = kSensors;
    f.feed(spec.rpm(0x0123));
    struct Case {
        int id;
        int raw;
        double value;
    };
    const Case cases[] = {
        {1, 0x0123, 2910}, {2, 25, 25},    {3, 105, 1.05},   {4, 291, 2.91},   {7, 90, 0.45},    {8, 100, 0.5},
        {9, 125, 2.5},     {5, 200, 72},   {6, 158, 30},     {10, 2800, 14.0}, {12, 300, 1.5},   {11, 163, 35},
        {29, 138, 10},     {30, 1000, 5},  {31, 2400, 12.0}, {32, 2200, 11.0}, {33, 2600, 13.0}, {34, 20, 0.1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.p(c.id).rawValue, c.raw) << "parameter " << c.id;
        EXPECT_NEAR(f.p(c.id).value, c.value, 1e-9) << "parameter " << c.id;
    }
    // After any frame the link status reads 3, and the session byte (0x5A, frame byte 6) is
    // stored.
    EXPECT_EQ(f.t().linkStatus, 3);
    EXPECT_EQ(f.t().frameSession, 0x5A);

    // In absolute mode gas pressure adds MAP: 2.91 + 1.05 = 3.96.
    f.model.SetAbsolutePressure(true);
    f.feed(spec);
    EXPECT_NEAR(f.p(4).value, 3.96, 1e-9);
}

TEST(LiveFrame, StatusBlockCopyKeepsWhatFits) {
    LiveFixture f;
    LiveFrameSpec spec;
    f.feed(spec.mode(0x03).work(7, 9));
    // The copy starts with the status block's length byte, 9, followed by the block itself; mode
    // 0x03 is at index 1 and work code 7 with data 9 at indices 3 and 4.
    const Bytes expected = {9, 0x03, 0x01, 7, 9, 80, 0, 25, 3, 4};
    EXPECT_EQ(Bytes(f.model.images().liveStatus, f.model.images().liveStatus + 10), expected);

    // A longer status block fills the 12-byte copy and nothing after it.
    spec.status.resize(20, 0xCC);
    // The 12-byte copy takes the length byte 20 plus 11 of the 20 block bytes, so index 11 is the
    // last 0xCC that fits, and the OBD module info is left untouched.
    f.feed(spec);
    EXPECT_EQ(f.model.images().liveStatus[0], 20);
    EXPECT_EQ(f.model.images().liveStatus[11], 0xCC);
    EXPECT_EQ(f.model.images().obdModuleInfo[0], 0);

    // A status block longer than the frame leaves the copy as it was.
    Bytes frame = LiveFrameSpec{}.build();
    frame.resize(12);
    // Byte 7 is the status length; it claims 9 bytes but only 4 follow it in the 12-byte frame, so
    // the copy is skipped and still holds the 20 from before.
    frame[7] = 9;
    f.feed(frame);
    EXPECT_EQ(f.model.images().liveStatus[0], 20);
}

// Only the low two mode bits choose the work mode: 0x73 reads like 0x03. A controller in
// bootloader mode is always work mode 1.
TEST(LiveFrame, WorkModeFromModeBits) {
    struct Case {
        std::uint8_t mode;
        bool bootloader;
        int expected;
    };
    const Case cases[] = {
        {0x00, false, 1}, {0x01, false, 3}, {0x02, false, 4}, {0x03, false, 2}, {0x73, false, 2}, {0x03, true, 1},
    };
    for (const Case& c : cases) {
        LiveFixture f;
        f.model.ControllerInfo().bootloader = c.bootloader;
        f.feed(LiveFrameSpec{}.mode(c.mode));
        EXPECT_EQ(f.t().workMode, c.expected) << int(c.mode) << " bootloader " << c.bootloader;
    }
}

TEST(LiveFrame, FlagsFromModeAndStateBytes) {
    LiveFixture f;
    // The record is held by reference, so the checks after the second frame see the same record
    // updated in place.
    f.feed(LiveFrameSpec{}.mode(0x70).state(0x27));
    const TTransmisjaBiezaca& t = f.t();
    EXPECT_EQ(t.errors, 1);
    EXPECT_EQ(t.secondError, 1);
    EXPECT_EQ(t.anyError, 1);
    EXPECT_EQ(t.engineStopped, 1);
    EXPECT_EQ(t.ignition, 2);
    EXPECT_EQ(t.petrolRequest, 1);
    EXPECT_EQ(t.gasPressureMinimum, 1);
    EXPECT_EQ(t.fifthStateFlag, 1);

    // 0x70 and 0x40 share only bit 0x40, and only secondError and anyError stay set. 0xD8 is the
    // complement of 0x27, so each state-derived flag flips, and ignition goes from 2 to 1.
    f.feed(LiveFrameSpec{}.mode(0x40).state(0xD8));
    EXPECT_EQ(t.errors, 0);
    EXPECT_EQ(t.secondError, 1);
    EXPECT_EQ(t.anyError, 1);
    EXPECT_EQ(t.engineStopped, 0);
    EXPECT_EQ(t.ignition, 1);
    EXPECT_EQ(t.petrolRequest, 0);
    EXPECT_EQ(t.gasPressureMinimum, 0);
    EXPECT_EQ(t.fifthStateFlag, 0);
}

// Models 41 and 42 turn a petrol mode (0x00 or 0x01) with work code 32 into work mode 8, with code
// and wait reason 59. Model 7 instead shows work mode 6 on gas and 1 on petrol, keeping code 32
// and reason 54.
TEST(LiveFrame, DualFuelStateByModel) {
    struct Case {
        int modelType;
        std::uint8_t mode;
        int workMode, code;
        TZdarzenia reason;
    };
    const Case cases[] = {
        {41, 0x03, 2, 32, 54},  // on gas the state stays as reported
        {41, 0x00, 8, 59, 59},  // petrol adding
        {42, 0x01, 8, 59, 59},
        {7, 0x03, 6, 32, 54},   // dual fuel
        {7, 0x00, 1, 32, 54},
    };
    for (const Case& c : cases) {
        LiveFixture f;
        f.model.ControllerInfo().modelType = c.modelType;
        f.feed(LiveFrameSpec{}.mode(c.mode).work(32));
        EXPECT_EQ(f.t().workMode, c.workMode) << "model " << c.modelType << " mode " << int(c.mode);
        EXPECT_EQ(f.t().workStateCode, c.code) << "model " << c.modelType << " mode " << int(c.mode);
        EXPECT_EQ(f.t().waitReasons, std::vector<TZdarzenia>{c.reason});
    }
}

// One fixture is carried through the steps, and the event list is cleared before each frame so
// that each step sees only its own notifications. The last step, code 10, leaves the last event at
// 1000, the same value a single code-10 frame gives.
TEST(LiveFrame, DualFuelAnnouncedAndEnded) {
    LiveFixture f;
    struct Step {
        std::uint8_t code;
        std::vector<std::int32_t> events;
        bool state32;
    };
    const Step steps[] = {
        {32, {ceWorkStateEvent}, true},
        {40, {ceWorkStateEventEnd}, true},  // neither 32 nor 33 ends the announcement
        {33, {}, true},
        {31, {}, false},
        {32, {ceWorkStateEvent}, true},
        {33, {}, true},  // 33 keeps the announcement
        {10, {ceWorkStateEvent, ceWorkStateEventEnd}, false},
    };
    for (const Step& s : steps) {
        f.events.codes.clear();
        f.feed(LiveFrameSpec{}.mode(0x03).work(s.code));
        EXPECT_EQ(f.events.codes, s.events) << "code " << int(s.code);
        EXPECT_EQ(f.model.IsState32(), s.state32) << "code " << int(s.code);
    }
    EXPECT_EQ(f.t().lastWorkStateEvent, 1000);
}

// Codes 10 and 32 record 1000 and 1001. Code 253 adds its data byte, so 253 + 7 = 260. Code 255
// raises the injector-mask event instead, and code 20 raises nothing.
TEST(LiveFrame, WorkStateNotifications) {
    struct Case {
        std::uint8_t code, data;
        std::vector<std::int32_t> events;
        int lastEvent;
    };
    const Case cases[] = {
        {10, 0, {ceWorkStateEvent}, 1000}, {32, 0, {ceWorkStateEvent}, 1001}, {253, 7, {ceWorkStateEvent}, 260},
        {253, 0, {ceWorkStateEvent}, 253},  {255, 0x0F, {ceInjectorMaskChanged}, 0}, {20, 3, {}, 0},
    };
    for (const Case& c : cases) {
        LiveFixture f;
        f.feed(LiveFrameSpec{}.work(c.code, c.data));
        EXPECT_EQ(f.events.codes, c.events) << "code " << int(c.code);
        EXPECT_EQ(f.t().lastWorkStateEvent, c.lastEvent) << "code " << int(c.code);
        // When an event is raised, its first recorded length is 0.
        EXPECT_TRUE(f.events.lengths.empty() || f.events.lengths[0] == 0);
    }
    LiveFixture f;
    f.feed(LiveFrameSpec{}.work(255, 0x0F));
    // Code 255's data byte becomes the channel mask.
    EXPECT_EQ(f.t().channelMask, 0x0Fu);
    f.feed(LiveFrameSpec{}.work(255, 0x0F));  // every frame with the code raises it again
    EXPECT_EQ(f.events.codes, (std::vector<std::int32_t>{ceInjectorMaskChanged, ceInjectorMaskChanged}));
}

// Code 252 asks for area 8, page 0, encoded as 8 x 16 = 128 in request class 1. With OBD source 2
// a second request follows, class 6 with code 139, 250 ms and 11 retries.
TEST(LiveFrame, ControllerChangedItsSettings) {
    LiveFixture f;
    f.feed(LiveFrameSpec{}.work(252));
    ASSERT_EQ(f.link.requests.size(), 1u);
    EXPECT_EQ(f.link.requests[0].requestClass, 1);
    EXPECT_EQ(f.link.requests[0].code, 8 * 16);  // area 8, page 0

    LiveFixture m;
    m.model.SetObdSource(2);
    m.feed(LiveFrameSpec{}.work(252));
    ASSERT_EQ(m.link.requests.size(), 2u);
    EXPECT_EQ(m.link.requests[1].requestClass, 6);
    EXPECT_EQ(m.link.requests[1].code, 139);
    EXPECT_EQ(m.link.requests[1].timeOutMs, 250u);
    EXPECT_EQ(m.link.requests[1].retries, 11u);
}

TEST(LiveFrame, WaitReasonsRebuiltEveryFrame) {
    LiveFixture f;
    // With data 0x05 (bits 0 and 2) the reasons are 1 and 3, and a code-0 frame leaves the list
    // empty.
    f.feed(LiveFrameSpec{}.work(1, 0x05));
    EXPECT_EQ(f.t().waitReasons, (std::vector<TZdarzenia>{1, 3}));
    f.feed(LiveFrameSpec{}.work(0));
    EXPECT_TRUE(f.t().waitReasons.empty());
}

// --- Switch-panel picture ---

struct PanelCase {
    const char* what;
    std::uint8_t mode, state;
    unsigned rpm;
    // The panel number is written into the controller's major version before the frame is fed.
    int panel;
    std::uint8_t level;
    // The expected indicatorLevel, reportedIndicatorLevel and buttonLampPhase, where -1 means no
    // level.
    int shown, reported, phase;
};

// The shown level is the index of the level byte's highest set bit, e.g. 0x05 gives 2 and 0x10
// gives 4. Panels 5 and 19 on petrol, and panel 8 with a petrol request, show no level. Ignition
// off hides the shown level but still reports 4, and a single turning rpm keeps the lamp dark.
TEST(LiveFrame, LevelIndicatorAndButtonLamp) {
    const PanelCase cases[] = {
        {"gas", 0x03, 0x01, 80, 0, 0x05, 2, 2, 1},
        {"petrol", 0x00, 0x01, 80, 0, 0x08, 3, 3, 0},
        {"petrol, panel 6", 0x00, 0x01, 80, 6, 0x01, 0, 0, 0},
        {"petrol, panel 5", 0x00, 0x01, 80, 5, 0x08, -1, -1, 0},
        {"petrol, panel 19", 0x00, 0x01, 80, 19, 0x08, -1, -1, 0},
        {"petrol request, panel 8", 0x00, 0x03, 80, 8, 0x08, -1, -1, 1},
        {"petrol request, panel 0", 0x00, 0x03, 80, 0, 0x08, 3, 3, 0},
        {"engine stopped", 0x10, 0x01, 0, 0, 0x04, 2, 2, 1},
        {"engine stopped, panel 5", 0x10, 0x01, 0, 5, 0x04, -1, -1, 1},
        {"engine stopped but turning", 0x10, 0x01, 1, 0, 0x04, 2, 2, 0},
        {"waiting, panel 8", 0x01, 0x01, 80, 8, 0x02, -1, 1, 1},
        {"switching over from petrol", 0x02, 0x01, 80, 0, 0x02, 1, 1, 1},
        {"gas pressure minimum", 0x03, 0x05, 80, 0, 0x10, 4, 4, 1},
        {"ignition off", 0x03, 0x00, 80, 0, 0x10, -1, 4, 0},
        {"dual fuel", 0x03, 0x01, 80, 0, 0x10, 4, 4, 0},
    };
    for (const PanelCase& c : cases) {
        LiveFixture f;
        f.model.ControllerInfo().versionMajor = c.panel;
        LiveFrameSpec spec;
        spec.mode(c.mode).state(c.state).rpm(c.rpm).level(c.level);
        // Only the dual-fuel case needs work code 32 on top of its mode and state bytes.
        if (std::string(c.what) == "dual fuel") spec.work(32);
        f.feed(spec);
        EXPECT_EQ(f.t().indicatorLevel, c.shown) << c.what;
        EXPECT_EQ(f.t().reportedIndicatorLevel, c.reported) << c.what;
        EXPECT_EQ(f.t().buttonLampPhase, c.phase) << c.what;
    }
}

TEST(LiveFrame, LevelWithoutBitsKeepsThePreviousOne) {
    LiveFixture f;
    f.feed(LiveFrameSpec{}.mode(0x03).level(0x05));
    f.feed(LiveFrameSpec{}.mode(0x03).level(0x00));
    // A level byte of 0 keeps the level 2 that the 0x05 frame set.
    EXPECT_EQ(f.t().indicatorLevel, 2);
}

// The lamp phases of n frames from a fresh model.
std::vector<int> Phases(LiveFixture& f, const LiveFrameSpec& spec, int n) {
    // The fixture is passed in by reference, so the lamp counters run on from frame to frame.
    std::vector<int> phases;
    for (int i = 0; i < n; ++i) {
        f.feed(spec);
        phases.push_back(f.t().buttonLampPhase);
    }
    return phases;
}

TEST(LiveFrame, ButtonLampBlinksByCounters) {
    LiveFixture f;
    const std::vector<int> pressure = Phases(f, LiveFrameSpec{}.mode(0x03).state(0x05), 31);
    // At gas-pressure minimum the lamp is lit on frames 0 and 30 and dark in between.
    for (int i = 0; i < 31; ++i) EXPECT_EQ(pressure[i], i == 0 || i == 30 ? 1 : 0) << "frame " << i;

    // The waiting counter restarts at 100: frames 99 and 100 both blink.
    LiveFixture w;
    const std::vector<int> waiting = Phases(w, LiveFrameSpec{}.mode(0x01), 102);
    // Frames 96-101 show lit frames at 96, 99 and 100.
    EXPECT_EQ(std::vector<int>(waiting.begin() + 96, waiting.end()), (std::vector<int>{1, 0, 0, 1, 1, 0}));

    // Switching over after gas keeps the lamp dark.
    LiveFixture g;
    g.feed(LiveFrameSpec{}.mode(0x03));
    g.feed(LiveFrameSpec{}.mode(0x02));
    // The lamp stays dark when switching over after gas but lights when switching over after
    // petrol.
    EXPECT_EQ(g.t().buttonLampPhase, 0);
    g.feed(LiveFrameSpec{}.mode(0x00));
    g.feed(LiveFrameSpec{}.mode(0x02));
    EXPECT_EQ(g.t().buttonLampPhase, 1);
}

// --- Injection times ---

TEST(LiveFrame, InjectionTimesByChannelCount) {
    struct Case {
        int blockLength, channels;
    };
    // Each channel takes 4 bytes (two 16-bit values). The block length picks 4, 6 or 8 channels,
    // e.g. 20 bytes (5 channels' worth) reads 6, and an empty block still reads 4.
    const Case cases[] = {{16, 4}, {20, 6}, {24, 6}, {28, 8}, {32, 8}, {0, 4}};
    for (const Case& c : cases) {
        LiveFixture f;
        // The -1 marks show which parameters the frame wrote.
        for (int id = 13; id <= 28; ++id) f.p(id).rawValue = -1;
        LiveFrameSpec spec;
        spec.times = Bytes(c.blockLength, 0x01);
        f.feed(spec);
        for (int id = 13; id <= 28; ++id)
            EXPECT_EQ(f.p(id).rawValue != -1, id < 13 + 2 * c.channels) << "length " << c.blockLength << " id " << id;
    }
}

TEST(LiveFrame, InjectionTimesScaledByIdentification) {
    LiveFixture f;
    f.model.images().identification[82] = 4;
    f.model.images().identification[83] = 100;
    LiveFrameSpec spec;
    spec.times = {0xE8, 0x03, 0x14, 0x00, 0xE9, 0x03, 0x15, 0x00, 0xEA, 0x03, 0x16, 0x00, 0xEB, 0x03, 0x17, 0x00};
    f.feed(spec);
    // Id 19 reads 0x03EB = 1003 x 0.004 = 4.012 and id 20 reads 0x17 = 23 x 0.1 = 2.3.
    EXPECT_NEAR(f.p(13).value, 4.0, 1e-12);  // 1000 x 0.004 ms
    EXPECT_NEAR(f.p(14).value, 2.0, 1e-12);  // 20 x 0.1 ms
    EXPECT_NEAR(f.p(19).value, 4.012, 1e-12);
    EXPECT_NEAR(f.p(20).value, 2.3, 1e-12);
}

// The 8-byte block fills 13-16, but the default 4 channels expect values up to id 20, so ids 17-20
// are taken from the bytes that follow in the frame.
TEST(LiveFrame, ShortInjectionBlockReadsOnIntoTheNextBytes) {
    LiveFixture f;
    LiveFrameSpec spec;
    spec.times = {0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00};
    // After the block: OBD length 0, map-row length 0, then these bytes.
    spec.tail = {0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A};
    f.feed(spec);
    EXPECT_EQ(f.p(16).rawValue, 4);
    EXPECT_EQ(f.p(17).rawValue, 0);  // the two length bytes
    EXPECT_EQ(f.p(18).rawValue, 0x1234);
    EXPECT_EQ(f.p(19).rawValue, 0x5678);
    EXPECT_EQ(f.p(20).rawValue, 0x9ABC);
}

// --- OBD block ---

TEST(LiveFrame, ObdBlockLoggedForTheControllersOwnObd) {
    struct Case {
        int source;
        bool option;
        std::size_t lines;
    };
    // Only source 1 with the live-OBD log option writes lines: a header and then the received
    // bytes in hex, each with its own colour.
    for (const Case& c : {Case{1, true, 2}, Case{1, false, 0}, Case{2, true, 0}, Case{0, true, 0}}) {
        LiveFixture f;
        LogRecorder log;
        f.model.SetLogHandler(log.handler());
        f.model.SetObdSource(c.source);
        f.model.LogOptions().liveObd = c.option ? 1 : 0;
        LiveFrameSpec spec;
        spec.obd = {0xC3, 0x00, 0x05};
        f.feed(spec);
        ASSERT_EQ(log.lines.size(), c.lines) << "source " << c.source;
        if (c.lines == 0) continue;
        EXPECT_EQ(log.lines[0], std::make_pair(std::string("Bieżąca tranmisja OBD STEROWNIK X2X "), 0x808080u));
        EXPECT_EQ(log.lines[1], std::make_pair(std::string("    RX: C3 00 05\n"), 0x800080u));
    }
}

TEST(LiveFrame, HexLogShowsOnlyBytesReceived) {
    LiveFixture f;
    LogRecorder log;
    f.model.SetLogHandler(log.handler());
    const Bytes bytes = {0x0A, 0xFF, 0x10};
    // Judging by the output, the third and fourth arguments are a start index and a count, clipped
    // to the bytes given. Start 1 with count 5 prints the two bytes that exist; start 7 prints
    // none.
    f.model.LogPacketHex(bytes.data(), bytes.size(), 1, 5, 0x123456);
    f.model.LogPacketHex(bytes.data(), bytes.size(), 7, 2, 0x123456);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].first, "    RX: FF 10\n");
    EXPECT_EQ(log.lines[1].first, "    RX:\n");
}

// An empty OBD block resets the link state and protocol to -1 for sources 0 and 1, while source 2
// keeps its values.
TEST(LiveFrame, EmptyObdBlockMeansNoObdData) {
    for (int source : {0, 1, 2}) {
        LiveFixture f;
        f.model.SetObdSource(source);
        f.t().obdLinkState = 12;
        f.t().obdProtocol = 3;
        f.feed(LiveFrameSpec{});
        const bool module = source == 2;
        EXPECT_EQ(f.t().obdLinkState, module ? 12 : -1) << "source " << source;
        EXPECT_EQ(f.t().obdProtocol, module ? 3 : -1) << "source " << source;
    }
}

// --- Map rows ---

Bytes Row(std::uint8_t kind, std::uint8_t row, std::size_t count, std::uint8_t first) {
    // A map-row block: kind, row number, then count bytes rising from first.
    Bytes b{kind, row};
    for (std::size_t i = 0; i < count; ++i) b.push_back(static_cast<std::uint8_t>(first + i));
    return b;
}

// Kind 2 writes the petrol map and kind 3 the gas map, 32 bytes per row at row x 32; a 10-byte row
// fills only its first 10 cells. Neither kind marks an OBD bank.
TEST(LiveFrame, MapRowLandsInItsMap) {
    LiveFixture f;
    auto& im = f.model.images();
    LiveFrameSpec spec;
    spec.mapRow = Row(2, 5, 32, 1);
    f.feed(spec);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(im.petrolMap[5 * 32 + i], i + 1);
    EXPECT_EQ(im.petrolMap[4 * 32 + 31], 0);
    EXPECT_EQ(im.petrolMap[6 * 32], 0);

    spec.mapRow = Row(3, 31, 10, 0x40);
    f.feed(spec);
    EXPECT_EQ(im.gasMap[31 * 32], 0x40);
    EXPECT_EQ(im.gasMap[31 * 32 + 9], 0x49);
    EXPECT_EQ(im.gasMap[31 * 32 + 10], 0);
    EXPECT_EQ(f.model.PetrolObdMapChanged(), 0);
    EXPECT_EQ(f.model.GasObdMapChanged(), 0);
}

TEST(LiveFrame, ObdMapRowsMarkTheirBank) {
    struct Case {
        std::uint8_t kind;
        int map;
        std::uint8_t petrolMask, gasMask;
    };
    // Kinds 12-15 go to OBD maps 0-3. 12 and 14 set petrol mask bits 1 and 2, and 13 and 15 set
    // gas mask bits 1 and 2.
    const Case cases[] = {{12, 0, 1, 0}, {13, 1, 0, 1}, {14, 2, 2, 0}, {15, 3, 0, 2}};
    for (const Case& c : cases) {
        LiveFixture f;
        LiveFrameSpec spec;
        spec.mapRow = Row(c.kind, 2, 32, 0x10);
        f.feed(spec);
        EXPECT_EQ(f.model.images().obdMaps[c.map][2 * 32 + 31], 0x10 + 31) << "kind " << int(c.kind);
        EXPECT_EQ(f.model.PetrolObdMapChanged(), c.petrolMask) << "kind " << int(c.kind);
        EXPECT_EQ(f.model.GasObdMapChanged(), c.gasMask) << "kind " << int(c.kind);
    }
}

TEST(LiveFrame, MapRowNeverWritesOutsideItsMap) {
    LiveFixture f;
    auto& im = f.model.images();
    const Bytes identification(im.identification, im.identification + 8);
    LiveFrameSpec spec;
    spec.mapRow = Row(2, 32, 32, 0x77);  // row 32 would be the gas map's first row
    f.feed(spec);
    EXPECT_EQ(im.gasMap[0], 0);
    // Row 40 of an OBD kind is refused, so no bank is marked.
    spec.mapRow = Row(13, 40, 32, 0x77);
    f.feed(spec);
    EXPECT_EQ(f.model.GasObdMapChanged(), 0);

    spec.mapRow = Row(3, 31, 38, 0x77);  // more bytes than a row holds
    f.feed(spec);
    // Of 38 bytes only 32 fit in row 31, so the map's last cell, 1023, gets 0x77 + 31 and the
    // identification bytes stay as they were.
    EXPECT_EQ(im.gasMap[1023], 0x77 + 31);
    EXPECT_EQ(Bytes(im.identification, im.identification + 8), identification);

    spec.mapRow = Row(7, 0, 32, 0x77);  // unknown kind
    f.feed(spec);
    EXPECT_EQ(im.petrolMap[0], 0);
    EXPECT_EQ(im.gasMap[0], 0);
}

TEST(LiveFrame, MapRowCopiesOnlyTheBytesReceived) {
    LiveFixture f;
    auto& im = f.model.images();
    std::fill(im.petrolMap, im.petrolMap + 1024, 0x55);
    LiveFrameSpec spec;
    spec.mapRow = Row(2, 1, 32, 0x20);
    Bytes frame = spec.build();
    // Dropping 27 of the 32 row bytes leaves 5, so cell 4 gets 0x20 + 4 = 0x24 and cell 5 keeps
    // the 0x55 fill.
    frame.resize(frame.size() - 27);  // the frame ends after 5 row bytes
    f.feed(frame);
    EXPECT_EQ(im.petrolMap[32 + 4], 0x24);
    EXPECT_EQ(im.petrolMap[32 + 5], 0x55);
}

// --- Calibration block ---

TEST(LiveFrame, CalibrationValues) {
    LiveFixture f;
    LiveFrameSpec spec;
    // Byte 0 is the calibration mode and byte 4 the inactive-injector mask. The five values read
    // 150 as 1.5, 25 as 0.25 and 7 as 0.07, while 64 and 192 read as 0.5 and 1.5.
    spec.calibration = Bytes{160, 0, 0, 0, 0xF0, 150, 25, 64, 192, 7};
    f.feed(spec);
    EXPECT_EQ(f.t().calibrationMode, 160);
    const double expected[5] = {1.5, 0.25, 0.5, 1.5, 0.07};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(f.t().calibrationValues[i], expected[i], 1e-12) << i;

    // A frame without the block clears them.
    f.feed(LiveFrameSpec{});
    EXPECT_EQ(f.t().calibrationMode, 0);
    EXPECT_EQ(f.t().injectionType, -1);
    for (double v : f.t().calibrationValues) EXPECT_EQ(v, 0);
}

TEST(LiveFrame, CalibrationBlockNeedsAByteAfterItsLength) {
    LiveFixture f;
    LiveFrameSpec spec;
    spec.tail = {10};  // a length byte that is the frame's last byte
    f.feed(spec);
    // A length byte with nothing after it leaves the block unread. With one more byte the mode is
    // read, and the missing values read as 0.
    EXPECT_EQ(f.t().calibrationMode, 0);
    spec.tail = {10, 160};  // the rest of the block missing reads as 0
    f.feed(spec);
    EXPECT_EQ(f.t().calibrationMode, 160);
    EXPECT_EQ(f.t().calibrationValues[0], 0);
}

// Setting 1 gives the cylinder count and the mask marks inactive injectors. One firing injector
// gives type 0, all firing gives 2 and half gives 1; any other count gives -1. An engine that is
// not turning, or raw speed 120 (1200 RPM), also gives -1, while 119 still counts.
TEST(LiveFrame, PetrolInjectionTypeFromActivityMask) {
    struct Case {
        std::uint8_t inactive;
        int cylinders;
        unsigned rpm;
        int expected;
    };
    const Case cases[] = {
        {0xFE, 4, 80, 0},   // one injector fires
        {0x00, 4, 80, 2},   // all four
        {0x0C, 4, 80, 1},   // two
        {0xF8, 4, 80, -1},  // three of four
        {0x00, 6, 80, 2},
        {0x38, 6, 80, 1},   // three of six
        {0x00, 4, 0, -1},   // engine not turning
        {0x00, 4, 120, -1}, // 1200 RPM
        {0x00, 4, 119, 2},
    };
    for (const Case& c : cases) {
        LiveFixture f;
        f.model.GetSetting(1).value = c.cylinders;
        LiveFrameSpec spec;
        spec.calibration = Bytes{0, 0, 0, 0, c.inactive, 0, 0, 0, 0, 0};
        f.feed(spec.rpm(c.rpm));
        EXPECT_EQ(f.t().injectionType, c.expected)
            << "mask " << int(c.inactive) << " cylinders " << c.cylinders << " rpm " << c.rpm * 10;
    }
}

// --- Bounds ---

TEST(LiveFrame, EveryPrefixOfAFrameDecodes) {
    LiveFrameSpec spec;
    spec.sensors = kSensors;
    spec.obd = {0xC3, 0, 0, 0, 0, 0};
    spec.mapRow = Row(3, 4, 32, 9);
    spec.calibration = Bytes{160, 0, 0, 0, 0xF0, 150, 25, 64, 192, 7};
    const Bytes full = spec.build();
    LiveFixture f;
    LogRecorder log;
    f.model.SetLogHandler(log.handler());
    f.model.SetObdSource(1);
    // Every length from 0 up to the full frame is fed, so each block boundary is cut at least
    // once.
    for (std::size_t n = 0; n <= full.size(); ++n) {
        // An exact-size copy, so that a read past it is caught by the sanitizer.
        const Bytes prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        f.model.ProcessLiveFrame(prefix.data(), prefix.size());
    }
    // A frame cut after byte 11 reads the missing engine speed as 0.
    const Bytes cut(full.begin(), full.begin() + 12);
    f.model.ProcessLiveFrame(cut.data(), cut.size());
    EXPECT_EQ(f.p(1).rawValue, 0);
    EXPECT_EQ(f.t().workStateCode, 0);
    // A null pointer with length 0 is accepted, and the link status afterwards is still 3.
    f.model.ProcessLiveFrame(nullptr, 0);
    EXPECT_EQ(f.t().linkStatus, 3);
}

TEST(LiveFrame, LyingLengthsStayInsideTheFrame) {
    // Every length byte claims 255 bytes of a 40-byte frame.
    Bytes frame(40, 0xFF);
    // Byte 6 is the session byte, as in a normal frame; every other byte, the status length
    // included, is 0xFF.
    frame[6] = 0x5A;
    LiveFixture f;
    f.model.SetObdSource(1);
    LogRecorder log;
    f.model.SetLogHandler(log.handler());
    f.model.ProcessLiveFrame(frame.data(), frame.size());
    EXPECT_EQ(f.p(3).rawValue, 0);  // the sensor block starts past the frame

    // A frame longer than the record: the record keeps 512 bytes of it.
    Bytes big(600, 0x01);
    // Byte 7, the status length, is set to 0.
    big[7] = 0;
    f.model.StoreLiveFrame(big.data(), big.size());
    f.model.ProcessLiveFrame(f.model.LiveRecord(), big.size());
    f.model.StampLiveRecord();
    // Byte 511, the last that the record holds, still has the frame's 0x01 after stamping.
    EXPECT_EQ(f.model.LiveRecord()[511], 0x01);
}

}  // namespace
