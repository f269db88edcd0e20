// The calibration machine fed frame by frame: the precondition candidates,
// the settings-test verdicts, the idle adjustment's steps and agreements, and
// the tables of the multiplier tracking.
#include <gtest/gtest.h>

#include <algorithm>

#include "LiveFrames.h"
#include "model/Calibration.h"
#include "model/CalibrationMath.h"
#include "model/CalibrationTables.h"
#include "model/ControllerEvent.h"

using namespace model_test;

namespace {

constexpr std::uint8_t kPetrol = 0x00, kGas = 0x03;

// A four-cylinder engine idling at 800 RPM; petrol times in µs (scale 0.001 ms).
struct CalibrationFrames : ::testing::Test, LiveFixture {
    LiveFrameSpec spec;
    CalibrationFrames() {
        model.images().identification[82] = 1;
        model.StoreSettingValue(1, 4);
        model.StoreSettingValue(63, 0);  // no multiplier tracking: the idle multiplier starts at 120
        spec.rpm(80).state(0x01);
        spec.sensors[0] = 35;   // MAP 0.35 bar
        spec.sensors[2] = 100;  // gas pressure 1.00 bar
        spec.sensors[10] = 188; // reducer 60 °C
        spec.sensors[12] = 158; // gas 30 °C
        petrol(3000);
        calibrating(true);
    }
    // Every cylinder at t µs.
    void petrol(unsigned t) {
        for (int c = 0; c < 4; ++c) {
            spec.times[4 * c] = std::uint8_t(t);
            spec.times[4 * c + 1] = std::uint8_t(t >> 8);
        }
    }
    // Calibration block: mode 160 or 0; one injector fired (sequential).
    void calibrating(bool on, std::uint8_t inactive = 0xFE) {
        spec.calibration = Bytes{std::uint8_t(on ? 160 : 0), 0, 0, 0, inactive, 0, 0, 0, 0, 0};
    }
    TKalibracjaPanel& panel() { return t().calibration; }
    int FeedUntilStage(int stage, std::uint8_t mode, int limit = 1000) {
        int n = 0;
        for (; n < limit && model.KalibracjaAktywna() && panel().stage != stage; ++n) feed(spec.mode(mode));
        return n;
    }
    bool Sent(int requestClass, int code, std::uint8_t arg) {
        return std::any_of(link.requests.begin(), link.requests.end(), [&](const Request& r) {
            return r.requestClass == requestClass && r.code == code && r.data.size() == 1 && r.data[0] == arg;
        });
    }
    // Idle calibration only, up to the first frame of stage 9.
    void ToIdleAdjustment() {
        model.StartCalibration(false, false, false, false);
        FeedUntilStage(3, kPetrol);
        FeedUntilStage(6, kGas);
        FeedUntilStage(8, kPetrol);
        ASSERT_EQ(panel().stage, 8);
        FeedUntilStage(9, kGas);
        ASSERT_EQ(panel().stage, 9);
        ASSERT_NEAR(model.GetCalibrationResults().referenceTime, 3.0, 1e-9);
        ASSERT_EQ(model.GetSetting(54).value, 120);
    }
};

TEST_F(CalibrationFrames, APreconditionStopsOnlyOnceTheControllerCalibrates) {
    spec.state(0x00);  // ignition off
    calibrating(false);
    model.StartCalibration(true, true, false, false);
    feed(spec.mode(kPetrol));
    EXPECT_TRUE(model.KalibracjaAktywna());
    EXPECT_EQ(panel().stage, 1);  // the machine ran
    calibrating(true);
    feed(spec);
    EXPECT_FALSE(model.KalibracjaAktywna());
    EXPECT_EQ(panel().faultCode, 3);
}

TEST_F(CalibrationFrames, TheLastPreconditionCandidateWins) {
    struct Case {
        std::uint8_t mode, state;
        unsigned rpm;
        int fault;
    };
    const Case cases[] = {
        {kPetrol, 0x00, 80, 3},         // ignition off
        {kPetrol, 0x01, 0, 2},          // no speed
        {kPetrol, 0x04, 0, 0},          // gas pressure low beats ignition off and no speed
        {kPetrol | 0x20, 0x04, 0, 5},   // errors beat them all
    };
    for (const Case& c : cases) {
        model.StartCalibration(true, true, false, false);
        feed(spec.mode(c.mode).state(c.state).rpm(c.rpm));
        EXPECT_FALSE(model.KalibracjaAktywna());
        EXPECT_EQ(panel().faultCode, c.fault) << int(c.state) << " " << c.rpm;
    }
}

TEST_F(CalibrationFrames, SettingsTestVerdicts) {
    struct Case {
        const char* name;
        unsigned rpm;
        std::uint8_t inactive;  // calibration block: channels that did not fire
        int cylinders;          // setting 1
        int fault;              // -1: passed
    };
    const Case cases[] = {
        {"passes", 80, 0xFE, 4, -1},
        {"six channels set, four fire", 80, 0xFE, 6, 6},
        {"idle at 1100", 110, 0xFE, 4, 7},
        {"three of four fired: no type", 80, 0xF8, 4, 8},
        {"full group against sequential", 80, 0xF0, 4, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model.StoreSettingValue(1, c.cylinders);
        calibrating(true, c.inactive);
        spec.rpm(c.rpm);
        panel().faultCode = -1;
        model.StartCalibration(true, false, false, false);
        FeedUntilStage(3, kPetrol);
        EXPECT_EQ(panel().faultCode, c.fault);
        EXPECT_EQ(model.KalibracjaAktywna(), c.fault < 0);
        model.StopCalibration();
    }
}

TEST_F(CalibrationFrames, AnUnstableChannelIsFault12WithItsCylinder) {
    model.StartCalibration(true, false, false, false);
    feed(spec.mode(kPetrol));  // the reference: 3.000 ms everywhere
    spec.times[8] = std::uint8_t(3300 & 0xFF);  // cylinder 3 drifts 10 % up
    spec.times[9] = std::uint8_t(3300 >> 8);
    FeedUntilStage(3, kPetrol);
    EXPECT_EQ(panel().faultCode, 12);
    EXPECT_EQ(model.CalibrationFaultCylinder(), 3);
}

TEST_F(CalibrationFrames, TheConnectionTestStepsOverEveryInjectorAndItsPause) {
    model.StartCalibration(false, true, false, false);
    FeedUntilStage(3, kPetrol);
    FeedUntilStage(4, kGas);
    feed(spec);
    EXPECT_EQ(panel().stepMaximum, 4 * 150 * 2 + 150);
    const int frames = FeedUntilStage(5, kGas, 2000);
    // The rest of the opening pause; per injector a frame to switch it on, 150
    // measured, one to switch it off and a pause of 80; a frame to finish.
    EXPECT_EQ(frames, 79 + 4 * (1 + 150 + 1 + 80) + 1);
    for (std::uint8_t mask : {1, 2, 4, 8}) EXPECT_TRUE(Sent(4, 2, mask)) << int(mask);
}

TEST_F(CalibrationFrames, IdleAdjustmentStepsByTheDifference) {
    struct Case {
        unsigned current;  // µs, against a 3000 µs reference
        int multiplier;    // from 120 with fewer than 5 agreements
    };
    const Case cases[] = {{2910, 117}, {3060, 122}, {2988, 118}, {3012, 121}, {3000, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        petrol(3000);
        ToIdleAdjustment();
        petrol(c.current);
        feed(spec.mode(kGas));  // save calibration, then the stepping frame
        EXPECT_EQ(model.GetSetting(54).value, c.multiplier);
        feed(spec);  // the request goes out with command 15
        EXPECT_TRUE(Sent(4, 15, std::uint8_t(c.multiplier)));
        model.StopCalibration();
    }
}

TEST_F(CalibrationFrames, ElevenAgreementsEndTheIdleAdjustment) {
    ToIdleAdjustment();
    FeedUntilStage(10, kGas, 40);
    EXPECT_EQ(panel().stage, 10);
    EXPECT_EQ(model.GetCalibrationResults().agreements, 11);
}

TEST_F(CalibrationFrames, AMultiplierOutsideItsRangeIsAFault) {
    struct Case {
        int multiplier, fault;
    };
    for (const Case& c : {Case{251, 10}, Case{49, 9}}) {
        ToIdleAdjustment();
        model.StoreSettingValue(54, c.multiplier);
        feed(spec.mode(kGas));
        EXPECT_FALSE(model.KalibracjaAktywna());
        EXPECT_EQ(panel().faultCode, c.fault);
    }
}

TEST_F(CalibrationFrames, AControllerLeftCalibratingIsTakenOutOfIt) {
    feed(spec.mode(kPetrol));  // no calibration runs here, the controller reports 160
    EXPECT_FALSE(model.KalibracjaAktywna());
    EXPECT_TRUE(Sent(4, 11, 0));
    EXPECT_TRUE(Sent(4, 2, 255));
}

// A reply lost past its retries sets the connection up again, in a new session: the run ends as
// a fault the page shows (it would otherwise wait for the run's end for ever), and the new
// link's first frame takes the controller out of calibration mode.
TEST_F(CalibrationFrames, ACalibrationEndsAsAFaultWhenTheConnectionIsSetUpAgain) {
    model.StartCalibration(true, true, false, false);
    FeedUntilStage(2, kPetrol);
    ASSERT_TRUE(model.KalibracjaAktywna());
    ASSERT_FALSE(link.sent.empty());
    TTxQueItem lost = link.sent.back();  // a request of the run
    lost.Retries = 0;
    events.codes.clear();
    link.requests.clear();
    model.OnConnectionReplyLoss(lost, "time-out");
    EXPECT_FALSE(model.KalibracjaAktywna());
    EXPECT_EQ(panel().faultCode, model::kLinkRestartFault);
    EXPECT_EQ(std::count(events.codes.begin(), events.codes.end(), ceCalibrationFault), 1);
    EXPECT_EQ(std::count(events.codes.begin(), events.codes.end(), ceConnectStarted), 1);

    feed(spec.mode(kPetrol));
    EXPECT_TRUE(Sent(4, 11, 0));
    EXPECT_EQ(std::count(events.codes.begin(), events.codes.end(), ceCalibrationFault), 1);
}

TEST(CalibrationMath, RunningAverageIsSeededWithItsFirstSample) {
    double accumulator = 0;
    EXPECT_EQ(model::calibration::RunningAverage(accumulator, 20, 3.0), 3.0);
    EXPECT_EQ(accumulator, 60.0);
    EXPECT_EQ(model::calibration::RunningAverage(accumulator, 20, 5.0), 3.0);
    EXPECT_EQ(model::calibration::RunningAverage(accumulator, 20, 5.0), 3.1);
    double none = 0;
    EXPECT_EQ(model::calibration::RunningAverage(none, 0, 7.0), 0.0);
    EXPECT_EQ(model::calibration::Deviation(0, 5), 0.0);
    EXPECT_DOUBLE_EQ(model::calibration::Deviation(4, 5), 25.0);
}

TEST(CalibrationTables, KnownEntriesAndClampedIndexes) {
    namespace c = model::calibration;
    struct Case {
        std::uint8_t (*table)(int);
        int index, value;
    };
    const Case cases[] = {
        {c::PressureTableEntry, -5, 255},   {c::PressureTableEntry, 75, 255},   {c::PressureTableEntry, 76, 252},
        {c::PressureTableEntry, 150, 128},  {c::PressureTableEntry, 192, 100},  {c::PressureTableEntry, 256, 75},
        {c::PressureTableEntry, 384, 50},   {c::PressureTableEntry, 511, 37},   {c::PressureTableEntry, 512, 191},
        {c::PressureTableEntry, 567, 128},  {c::PressureTableEntry, 572, 128},  {c::PressureTableEntry, 709, 119},
        {c::PressureTableEntry, 767, 119},  {c::PressureTableEntry, 5000, 119}, {c::TemperatureTableEntry, 0, 64},
        {c::TemperatureTableEntry, 88, 64}, {c::TemperatureTableEntry, 120, 100}, {c::TemperatureTableEntry, 159, 128},
        {c::TemperatureTableEntry, 160, 128}, {c::TemperatureTableEntry, 255, 166}, {c::TemperatureTableEntry, 300, 166},
        {c::InverseTableEntry, 39, 255},    {c::InverseTableEntry, 40, 250},    {c::InverseTableEntry, 64, 156},
        {c::InverseTableEntry, 100, 100},   {c::InverseTableEntry, 128, 78},    {c::InverseTableEntry, 255, 39},
        {c::InverseTableEntry, 999, 39},
    };
    for (const Case& k : cases) EXPECT_EQ(k.table(k.index), k.value) << k.index;
}

}  // namespace
