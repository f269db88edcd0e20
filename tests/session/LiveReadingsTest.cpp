// Live data end to end: what the simulated engine does, in physical units,
// arrives in the model's readings, work state and maps through the real
// transport and dispatcher.
#include <cmath>

#include "session/InProcessFixture.h"

namespace {

using sim::WorkMode;

TEST_F(InProcessSession, LiveReadingsFollowTheEngine) {
    ASSERT_TRUE(ConnectToLive());
    Run(3000);  // the rest of the first reads
    sim::EngineState& e = bus.master().engine();
    e.mode = WorkMode::Gas;
    e.rpm = 2500;
    e.load = 40;
    e.map = 0.85;
    e.gasPressure = 1.2;
    e.lambda1 = 0.8;
    e.lambda2 = 0.1;
    e.gasLevel = 3.0;
    e.levelIndicator = 0x08;
    e.reducerTemp = 70;
    e.gasTemp = 35;
    e.battery = 13.8;
    e.controllerTemp = 40;
    e.petrolTime.fill(4.0);
    e.gasTime.fill(5.0);
    e.gasChannelMask = 0x0F;
    e.workStateCode = 20;
    e.workStateData = 0x03;
    sim::Bytes row{3, 7};
    for (int i = 0; i < 32; ++i) row.push_back(std::uint8_t(200 - i));
    e.mapRowBlock = row;
    Run(300);

    struct Reading {
        int id;
        double value, step;  // one raw step of the parameter
    };
    const Reading readings[] = {
        {1, 2500, 0},      {2, 40, 0},        {3, 0.85, 0.01},   {4, 1.2, 0.01},    {7, 0.8, 0.005},
        {8, 0.1, 0.005},   {5, 70, 0},        {6, 35, 0},        {10, 13.8, 0.005}, {11, 40, 0},
        {13, 4.0, 0.004},  {14, 5.0, 0.1},    {19, 4.0, 0.004},  {20, 5.0, 0.1},
    };
    for (const Reading& r : readings)
        EXPECT_NEAR(model.GetParameterValue(r.id), r.value, r.step / 2 + 1e-9) << "parameter " << r.id;

    // The gas-level scale follows the level sensor's setting; the raw value is 3.0 V / 0.02.
    EXPECT_EQ(model.GetLiveParameter(9).rawValue, 150);

    const TTransmisjaBiezaca& t = model.GetTransmission();
    EXPECT_EQ(t.linkStatus, 3);
    EXPECT_EQ(t.workMode, 2);
    EXPECT_EQ(t.ignition, 2);
    EXPECT_EQ(t.waitReasons, (std::vector<TZdarzenia>{10, 11}));
    EXPECT_EQ(t.indicatorLevel, 3);
    EXPECT_EQ(t.buttonLampPhase, 1);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(model.images().gasMap[7 * 32 + i], 200 - i) << i;
    // The record that went out: the frame with its marks, mode bits as sent.
    EXPECT_EQ(model.LiveRecord()[8] & 3, 3);
    EXPECT_EQ(model.LiveRecord()[6], std::uint8_t(model.SessionByte()));
}

TEST_F(InProcessSession, WorkStatesOfTheEngineRaiseTheirEvents) {
    ASSERT_TRUE(ConnectToLive());
    Run(3000);  // the rest of the first reads
    sim::EngineState& e = bus.master().engine();
    e.mode = WorkMode::Gas;
    const auto step = [&](std::uint8_t code, std::uint8_t data = 0) {
        e.workStateCode = code;
        e.workStateData = data;
        events.clear();
        Run(300);
    };

    step(32);
    EXPECT_GE(Count(ceWorkStateEvent), 1);
    EXPECT_TRUE(model.IsState32());
    EXPECT_EQ(model.GetTransmission().workMode, 6);  // dual fuel
    EXPECT_EQ(model.LiveRecord()[8] & 0x80, 0x80);

    step(40);
    EXPECT_EQ(Count(ceWorkStateEventEnd), 1);
    EXPECT_TRUE(model.IsState32());
    step(31);
    EXPECT_FALSE(model.IsState32());
    EXPECT_EQ(model.LiveRecord()[8] & 0x80, 0);

    step(253, 7);
    EXPECT_EQ(model.GetTransmission().lastWorkStateEvent, 260);
    EXPECT_EQ(model.GetTransmission().waitReasons, std::vector<TZdarzenia>{35});

    step(255, 0x03);
    EXPECT_GE(Count(ceInjectorMaskChanged), 1);
    EXPECT_EQ(model.GetTransmission().channelMask, 0x03u);
}

}  // namespace
