// Live frames built from the engine state, and the fuel switching that the
// controller's commands start.
#include <gtest/gtest.h>

#include "SimClient.h"
#include "sim/DemoDrive.h"

namespace {

using namespace simtest;

// The blocks of a live frame, found by their length bytes as the program does.
struct LiveView {
    Bytes frame;
    std::size_t sensor = 0, injection = 0, obd = 0, mapRow = 0, calibration = 0;

    explicit LiveView(const Bytes& bytes) : frame(bytes) {
        sensor = 8 + frame[7];
        injection = sensor + frame[sensor] + 1;
        obd = injection + frame[injection] + 1;
        mapRow = obd + frame[obd] + 1;
        calibration = mapRow + frame[mapRow] + 1;
    }
    unsigned u16(std::size_t at) const { return frame[at] | frame[at + 1] << 8; }
    unsigned channels() const { return frame[injection] / 4; }
    unsigned petrol(unsigned channel) const { return u16(injection + 1 + channel * 4); }
    unsigned gas(unsigned channel) const { return u16(injection + 3 + channel * 4); }
    bool hasCalibration() const { return calibration + 1 < frame.size(); }
};

sim::BusConfig quietBus(std::uint8_t channels = 4) {
    sim::BusConfig config;
    config.obdModule = false;
    config.master.channels = channels;
    return config;
}

LiveView poll(Client& client, std::uint8_t code = 10) { return LiveView(client.ask(request1(3, code)).bytes); }

TEST(LiveFrames, CarryTheSessionAndTheEngineReadings) {
    Client client(quietBus());
    client.ask(request1(0, 0, Bytes{0x44}));
    sim::EngineState& e = client.bus.master().engine();
    e.rpm = 2500;
    e.load = 37;
    e.map = 1.05;
    e.gasPressure = 1.2;
    e.lambda1 = 0.9;
    e.reducerTemp = 72;
    e.gasTemp = -5;
    e.battery = 13.8;
    e.workStateCode = 253;
    e.workStateData = 7;
    e.levelIndicator = 0x05;
    e.mapRow = 12;
    e.mapColumn = 30;

    const LiveView v = poll(client);
    EXPECT_EQ(v.frame[4], 0x26);
    EXPECT_EQ(v.frame[6], 0x44);  // the session of the identification
    EXPECT_EQ(v.frame[7], 9);     // status block length
    EXPECT_EQ(v.frame[8] & 3, 0); // petrol
    EXPECT_EQ(v.frame[9] & 1, 1); // ignition on
    EXPECT_EQ(v.frame[10], 253);
    EXPECT_EQ(v.frame[11], 7);
    EXPECT_EQ(v.u16(12), 250u);
    EXPECT_EQ(v.frame[14], 37);
    EXPECT_EQ(v.frame[15], 12);
    EXPECT_EQ(v.frame[16], 30);
    EXPECT_EQ(v.frame[v.sensor], 32);
    EXPECT_EQ(v.u16(v.sensor + 1), 105u);  // MAP, 0.01 bar
    EXPECT_EQ(v.u16(v.sensor + 3), 120u);  // gas pressure
    EXPECT_EQ(v.u16(v.sensor + 5), 180u);  // lambda 1, 0.005 V
    EXPECT_EQ(v.frame[v.sensor + 10], 0x05);  // level indicator
    EXPECT_EQ(v.u16(v.sensor + 11), 200u);    // reducer temperature + 128
    EXPECT_EQ(v.u16(v.sensor + 13), 123u);    // gas temperature + 128
    EXPECT_EQ(v.u16(v.sensor + 15), 2760u);   // battery, 0.005 V
    EXPECT_EQ(v.frame[v.obd], 5);  // the built-in OBD, no car: the head of a link that is down
    EXPECT_EQ(v.frame[v.mapRow], 0);
    EXPECT_FALSE(v.hasCalibration());
}

TEST(LiveFrames, InjectionTimesFollowChannelsModeAndMask) {
    for (std::uint8_t channels : {4, 6, 8}) {
        Client client(quietBus(channels));
        sim::EngineState& e = client.bus.master().engine();
        e.petrolTime.fill(3.0);
        e.gasTime.fill(3.6);
        e.gasChannelMask = 0xFD;  // channel 2 stays on petrol
        LiveView v = poll(client);
        ASSERT_EQ(v.channels(), channels);
        for (unsigned c = 0; c < channels; ++c) {
            EXPECT_EQ(v.petrol(c), 750u);  // 0.004 ms a count
            EXPECT_EQ(v.gas(c), 0u);       // on petrol no gas is injected
        }
        e.mode = sim::WorkMode::Gas;
        v = poll(client);
        EXPECT_EQ(v.frame[8] & 3, 3);
        for (unsigned c = 0; c < channels; ++c) EXPECT_EQ(v.gas(c), c == 1 ? 0u : 36u) << c;  // 0.1 ms a count
    }
}

TEST(LiveFrames, EngineScriptedOverTime) {
    Client client(quietBus());
    client.bus.master().engineScript = [](sim::EngineState& e, Micros now) { e.rpm = 1000 + now / kMs; };
    EXPECT_EQ(poll(client).u16(12), 100u);  // at 0 ms
    client.link.advanceBy(500 * kMs);
    EXPECT_EQ(poll(client).u16(12), 155u);  // at 550 ms: the first poll took 50
}

TEST(LiveFrames, ABuiltInObdCarriesItsObdBlock) {
    struct Case {
        const char* name;
        std::uint8_t variant;  // identification byte 2: bit 1 = built-in OBD
        bool plugged;
        Bytes block;  // after the length byte
    } cases[] = {
        {"no built-in OBD", 0, true, {}},
        {"built-in OBD, no car", 2, false, {0, 0, 0, 0, 0}},
        {"built-in OBD on the car", 2, true, {12 << 4 | 6, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::BusConfig config = quietBus();
        config.master.variant = c.variant;
        Client client(config);
        client.bus.obdVehicle().pluggedToController = c.plugged;
        client.ask(request1(0, 0, Bytes{0x44}));
        const LiveView v = poll(client);
        EXPECT_EQ(Bytes(v.frame.begin() + std::ptrdiff_t(v.obd) + 1,
                        v.frame.begin() + std::ptrdiff_t(v.obd) + 1 + v.frame[v.obd]),
                  c.block);
    }
}

TEST(LiveFrames, CalibrationBlockWhenAskedFor) {
    Client client(quietBus());
    sim::EngineState& e = client.bus.master().engine();
    e.petrolActivityMask = 0xFE;
    e.calibrationValues = {10, 20, 30, 40, 50};
    const LiveView v = poll(client, 10 | 0x20);
    ASSERT_TRUE(v.hasCalibration());
    EXPECT_EQ(v.frame[v.calibration], 10);
    EXPECT_EQ(v.frame[v.calibration + 5], 0xFE);
    EXPECT_EQ(v.frame[v.calibration + 6], 10);
    EXPECT_EQ(v.frame[v.calibration + 10], 50);
    EXPECT_EQ(v.frame[5], 10 | 0x20);  // answered under the code asked
}

TEST(LiveFrames, FuelSwitchingAfterCommands) {
    Client client(quietBus());
    sim::Controller& master = client.bus.master();
    master.switchOverTime = 300 * kMs;

    const Frame ack = client.ask(request1(4, 24, Bytes{1}));  // unconditional gas
    EXPECT_EQ(ack.device(), 0x28);
    EXPECT_EQ(ack.data, Bytes{1});
    EXPECT_EQ(poll(client).frame[8] & 3, 2);  // switching over
    client.link.advanceBy(300 * kMs);
    EXPECT_EQ(poll(client).frame[8] & 3, 3);  // gas
    client.ask(request1(4, 1, Bytes{0}));     // back to petrol
    EXPECT_EQ(poll(client).frame[8] & 3, 0);
}

}  // namespace

namespace {

TEST(DemoDrive, WarmsUpThenRunsOnGas) {
    sim::EngineState e;
    sim::demoDrive(e, 0);
    EXPECT_DOUBLE_EQ(e.rpm, 800);
    EXPECT_DOUBLE_EQ(e.reducerTemp, 20);
    sim::demoDrive(e, 10'000'000);  // half a cycle: 2500 rpm, but the reducer is still cold
    EXPECT_DOUBLE_EQ(e.rpm, 2500);
    EXPECT_EQ(e.mode, sim::WorkMode::Petrol);
    sim::demoDrive(e, 130'000'000);  // warm, and at speed
    EXPECT_EQ(e.mode, sim::WorkMode::Gas);
    EXPECT_DOUBLE_EQ(e.gasTime[0], e.petrolTime[0] * 1.2);
}

}  // namespace
