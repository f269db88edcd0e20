// Whole automatic calibrations of the real model, transport and simulated
// controller, on virtual time: every ending leaves the controller out of
// calibration mode with all gas channels on.
#include <cmath>
#include <functional>

#include "session/CalibrationFixture.h"

namespace {

constexpr double kAgreement = 0.007;  // ms: where the petrol times on gas and on petrol agree

struct CalibrationRun : CalibrationSession {
    // The ECU's petrol time on gas with every injector on, once settled at multiplier m.
    double SettledTimeOnGas(double m) { return engine.model().petrolMs * engine.model().matchingMultiplier / m; }
};

TEST_F(CalibrationRun, AGoodEngineIsCalibratedAndTheResultsReachTheController) {
    ASSERT_TRUE(ConnectAndSettle());
    Start();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Trace(), "S1 S2 S3 S4 S5 S6 S7 S8 S9 S10 S11 S12 S13 S14 S15 S16 OK");
    const TKalibracjaWyniki& r = model.GetCalibrationResults();
    EXPECT_NEAR(r.referenceTime, engine.model().petrolMs, 0.004);
    // The idle multiplier ends where the petrol times agree, or one step beside it.
    const double matching = engine.model().matchingMultiplier;
    EXPECT_LT(std::fabs(SettledTimeOnGas(matching) - r.referenceTime), kAgreement);
    EXPECT_NEAR(engine.idleMultiplier(), matching, 1);
    EXPECT_EQ(ControllerSetting(54), engine.idleMultiplier());
    // Reference time in 0.5 µs units, gas and reducer temperature + 128, pressure and MAP x 100.
    const int w = int(r.referenceTime * 2000);
    EXPECT_EQ(ControllerSetting(52), w & 0xFF);
    EXPECT_EQ(ControllerSetting(53), w >> 8);
    EXPECT_EQ(ControllerSetting(48), 30 + 128);
    EXPECT_EQ(ControllerSetting(49), 100);
    EXPECT_EQ(ControllerSetting(50), 60 + 128);
    EXPECT_EQ(ControllerSetting(51), 35);
    EXPECT_EQ(ControllerSetting(61), 7);  // settings test, connection test and idle calibration done
    EXPECT_TRUE(r.failingInjectors.empty());
    // The stop re-read the settings the calibration wrote.
    ASSERT_TRUE(RunUntil([&] { return model.GetSetting(61).value == 7; }));
    EXPECT_EQ(model.GetSetting(54).value, engine.idleMultiplier());
}

TEST_F(CalibrationRun, WithoutTheTestsOnlyTheIdleCalibrationRunsAndAllInjectorsCanWorkAtOnce) {
    ASSERT_TRUE(ConnectAndSettle());
    Start(false, false, true);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Trace(), "S1 S2 S3 S4 S5 S6 S7 S8 S9 S10 S11 S12 S13 S14 S15 S16 OK");
    EXPECT_EQ(ControllerSetting(61), 4);  // only the idle calibration is marked done
    int allAtOnce = 0, alternate = 0;
    for (const std::string& text : RequestLog()) {
        allAtOnce += text == "command 2 arg 255";
        alternate += text == "command 2 arg 85";
    }
    EXPECT_EQ(alternate, 0);
    EXPECT_GE(allAtOnce, 2);
}

}  // namespace
