// halvane-sim's car (sim/Demo.h) answers a whole automatic calibration, as the
// README promises, on virtual time: a steady idle at once; the animated car,
// driving and still cold when the calibration starts, has the installer wait
// for idle and a warm reducer, idles while the program calibrates, and is
// calibrated to the end.
#include <memory>

#include "session/CalibrationFixture.h"
#include "sim/Demo.h"

namespace {

struct DemoCalibration : CalibrationSession {
    std::unique_ptr<sim::Demo> demo;
    void CalibrateToTheEnd(bool animate, const char* expected) {
        demo = std::make_unique<sim::Demo>(bus, animate);
        ASSERT_TRUE(ConnectAndSettle());
        Start(true, true);
        ASSERT_TRUE(RunToEnd(300000)) << Trace();
        EXPECT_EQ(Trace(), expected);
        EXPECT_EQ(ControllerSetting(61), 7);  // settings test, connection test and idle calibration done
    }
};

TEST_F(DemoCalibration, ASteadyIdleIsCalibratedAtOnce) {
    CalibrateToTheEnd(false, "S1 S2 S3 S4 S5 S6 S7 S8 S9 S10 S11 S12 S13 S14 S15 S16 OK");
}

TEST_F(DemoCalibration, TheAnimatedCarWarmsUpIdlesWhileCalibratedAndDrivesOnAfterwards) {
    CalibrateToTheEnd(true, "N0 N2 N-1 S1 S2 S3 S4 S5 S6 S7 S8 S9 S10 S11 S12 S13 S14 S15 S16 OK");
    // Once the program asks no more, the car drives on.
    ASSERT_TRUE(RunUntil([&] { return Engine().rpm > 1000; }, 30000));
}

}  // namespace
