// Whole automatic calibrations of the real model, transport and simulated
// controller, on virtual time: every ending leaves the controller out of
// calibration mode with all gas channels on.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "session/BothObdSources.h"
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

// Both OBD sources answer, each with OBD settings of its own: whichever the installer picked, the calibration's
// writes of the controller's whole settings area carry the controller's own OBD settings, and the module keeps its
// own.
struct CalibrationWithObdSource : CalibrationRun, ::testing::WithParamInterface<std::int32_t> {
    CalibrationWithObdSource() { both_sources::SetUp(bus); }
};

TEST_P(CalibrationWithObdSource, LeavesEachDeviceItsOwnObdSettings) {
    const both_sources::ObdBytes controller = both_sources::ControllerObd(bus), module = both_sources::ModuleObd(bus);
    ASSERT_TRUE(ConnectAndSettle());
    ASSERT_TRUE(both_sources::Choose(*this, GetParam()));
    Start();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Trace(), "S1 S2 S3 S4 S5 S6 S7 S8 S9 S10 S11 S12 S13 S14 S15 S16 OK");
    both_sources::ExpectEachHolds(*this, controller, module);
    EXPECT_EQ(model.GetSetting(both_sources::kEcuAddress).value, GetParam() == osModule ? 0x6B : 0x5A)
        << "the source's shown";
}

INSTANTIATE_TEST_SUITE_P(BothAnswer, CalibrationWithObdSource, ::testing::Values(osController, osModule),
                         [](const auto& param) { return std::string(both_sources::SourceName(param.param)); });

// Each ending of the calibration but the installer's, set up on the engine:
// the events in their order, the fault code with the list the page shows with
// it, and a released controller.
struct FaultCase {
    const char* name;
    bool settingsTest, connectionTest;
    std::function<void(CalibrationRun&)> setUp;
    int fault;  // -1: success
    const char* trace;
    int cylinder;                       // fault 12
    std::vector<std::int32_t> injectors;  // fault 13
};

struct CalibrationFault : CalibrationRun, ::testing::WithParamInterface<FaultCase> {};

TEST_P(CalibrationFault, EndsWithItsEventsAndReleasesTheController) {
    const FaultCase& c = GetParam();
    ASSERT_TRUE(ConnectAndSettle());
    c.setUp(*this);
    Start(c.settingsTest, c.connectionTest);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Trace(), c.trace);
    if (c.fault < 0) {
        EXPECT_EQ(Count(ceCalibrationFault), 0);
        EXPECT_EQ(ControllerSetting(61), (c.settingsTest ? 1 : 0) | (c.connectionTest ? 2 : 0) | 4);
        return;
    }
    EXPECT_EQ(model.GetTransmission().calibration.faultCode, c.fault);
    EXPECT_EQ(model.CalibrationFaultCylinder(), c.cylinder);
    EXPECT_EQ(model.GetCalibrationResults().failingInjectors, c.injectors);
    // The failed run refills the multiplier table (control algorithm 1) and
    // marks no stage done that did not pass.
    const std::vector<std::string> log = RequestLog();
    for (const char* request : {"command 17 arg 2", "command 11 arg 0", "command 13 arg 100", "command 2 arg 255"})
        EXPECT_NE(std::find(log.begin(), log.end(), request), log.end()) << request;
    EXPECT_EQ(ControllerSetting(61) & 6, 0);
}

const FaultCase kFaults[] = {
    {"Success", true, true, [](CalibrationRun&) {}, -1, "S1 S2 S3 S4 S5 S6 S7 S8 S9 S10 S11 S12 S13 S14 S15 S16 OK", 0, {}},
    // Precondition candidates: a later one replaces an earlier one. Until the
    // controller reports calibration mode they are ignored and the machine runs.
    {"IgnitionOff", true, true, [](CalibrationRun& t) { t.Engine().ignition = false; }, 3, "F3", 0, {}},
    {"EngineStopped", true, true,
     [](CalibrationRun& t) {
         t.engine.model().idleRpm = 0;
         t.Engine().engineStopped = true;
     },
     2, "F2", 0, {}},
    {"LowGasPressureWinsOverIgnitionOff", true, true,
     [](CalibrationRun& t) {
         t.Engine().ignition = false;
         t.Engine().gasPressureLow = true;
     },
     0, "F0", 0, {}},
    {"ErrorsWinOverEverything", true, true,
     [](CalibrationRun& t) {
         t.Engine().ignition = false;
         t.Engine().gasPressureLow = true;
         t.Engine().errors = true;
     },
     5, "F5", 0, {}},
    // Settings test: the first failing check decides.
    {"WrongCylinderCount", true, false, [](CalibrationRun& t) { t.engine.model().cylinders = 3; }, 6, "S1 S2 F6", 4, {}},
    {"IdleTooFastForTheCoilSetting", true, false, [](CalibrationRun& t) { t.engine.model().idleRpm = 1100; }, 7,
     "S1 S2 F7", 0, {}},
    {"UnstablePetrolTime", true, false, [](CalibrationRun& t) { t.engine.model().petrolWobble[2] = 0.15; }, 12,
     "S1 S2 F12", 3, {}},
    {"WrongPetrolInjectionType", true, false, [](CalibrationRun& t) { t.engine.model().injectionType = 1; }, 8,
     "S1 S2 F8", 0, {}},
    // Connection test: every injector that upsets the engine is listed.
    {"DeadGasInjector", false, true, [](CalibrationRun& t) { t.engine.model().gasFlow[1] = 0; }, 13,
     "S1 S2 S3 S4 S5 F13", 0, {2}},
    {"CrossedGasInjectors", false, true,
     [](CalibrationRun& t) { t.engine.model().gasCylinder = {1, 0, 2, 3, 4, 5, 6, 7}; }, 13, "S1 S2 S3 S4 S5 F13", 0,
     {1, 2}},
    // Idle adjustment: the multiplier runs out of its range.
    {"MultiplierBelowItsRange", false, false, [](CalibrationRun& t) { t.engine.model().matchingMultiplier = 40; }, 9,
     "S1 S2 S3 S4 S5 S6 S7 S8 S9 F9", 0, {}},
    {"MultiplierAboveItsRange", false, false, [](CalibrationRun& t) { t.engine.model().matchingMultiplier = 300; },
     10, "S1 S2 S3 S4 S5 S6 S7 S8 S9 F10", 0, {}},
};

INSTANTIATE_TEST_SUITE_P(Endings, CalibrationFault, ::testing::ValuesIn(kFaults),
                         [](const auto& param) { return std::string(param.param.name); });

// An operating point outside the idle window asks the installer on every
// frame; the answer lets the machine go on, a good point asks nothing.
struct NoticeCase {
    const char* name;
    std::function<void(CalibrationRun&)> setUp;
    bool withoutPressureCheck;
    const char* asked;  // the trace before the answer
    int answer;         // -1: nothing to answer
};

struct CalibrationNotice : CalibrationRun, ::testing::WithParamInterface<NoticeCase> {};

TEST_P(CalibrationNotice, WaitsForTheAnswerThenGoesOn) {
    const NoticeCase& c = GetParam();
    c.setUp(*this);
    ASSERT_TRUE(ConnectAndSettle());
    Start(false, false, false, c.withoutPressureCheck);
    if (c.answer < 0) {
        ASSERT_TRUE(RunToStage(7, 5000));
        EXPECT_EQ(Trace(), c.asked);
        return;
    }
    const int before = Count(ceCalibrationNotice);
    Run(2000);
    EXPECT_EQ(Trace(), c.asked);
    EXPECT_EQ(model.GetTransmission().calibration.stage, 0);
    EXPECT_GE(Count(ceCalibrationNotice) - before, 5);  // once per frame
    model.SetCalibrationAnswer(c.answer);
    ASSERT_TRUE(RunToStage(3, 5000));
    EXPECT_EQ(Trace(), std::string(c.asked) + " N-1 S1 S2 S3");
}

const NoticeCase kNotices[] = {
    {"SpeedTooHigh", [](CalibrationRun& t) { t.engine.model().idleRpm = 1300; }, false, "N0", 0},
    {"SpeedTooLow", [](CalibrationRun& t) { t.engine.model().idleRpm = 450; }, false, "N3", 0},
    {"MapTooHigh", [](CalibrationRun& t) { t.Engine().map = 0.9; }, false, "N1", 1},
    {"MapTooLow", [](CalibrationRun& t) { t.Engine().map = 0.05; }, false, "N4", 1},
    {"MapIgnoredWithoutPressureCheck", [](CalibrationRun& t) { t.Engine().map = 0.05; }, true, "S1 S2 S3 S4 S5 S6 S7", -1},
    {"ReducerTooColdForLpg", [](CalibrationRun& t) { t.Engine().reducerTemp = 30; }, false, "N2", 2},
    {"ReducerWarmEnoughForCng",
     [](CalibrationRun& t) {
         t.Engine().reducerTemp = 30;
         t.bus.master().memory().area(8)[8] = 1;
     },
     false, "S1 S2 S3 S4 S5 S6 S7", -1},
    {"ReducerTooHot", [](CalibrationRun& t) { t.Engine().reducerTemp = 115; }, false, "N5", 2},
};

INSTANTIATE_TEST_SUITE_P(OperatingPoint, CalibrationNotice, ::testing::ValuesIn(kNotices),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CalibrationRun, AReducerTemperatureStepSendsTheIdleCalibrationBackToItsStart) {
    ASSERT_TRUE(ConnectAndSettle());
    Start(false, false);
    ASSERT_TRUE(RunToStage(7));
    Run(3000);
    Engine().reducerTemp = 52;  // more than 5 below its average, and still above the LPG minimum
    ASSERT_TRUE(RunUntil([&] { return !restarts.empty(); }, 1000));
    EXPECT_EQ(restarts, std::vector<TZdarzenia>{900});
    EXPECT_EQ(model.GetTransmission().calibration.stage, 6);
    ASSERT_TRUE(RunToStage(7));
    Run(3000);
    Engine().reducerTemp = 60;
    ASSERT_TRUE(RunUntil([&] { return restarts.size() == 2; }, 1000));
    EXPECT_EQ(restarts.back(), 901);
    // Above 70 the reducer is warm and a step no longer matters.
    ASSERT_TRUE(RunToStage(7));
    Engine().reducerTemp = 80;
    Run(3000);
    Engine().reducerTemp = 72;
    Run(3000);
    EXPECT_EQ(restarts.size(), 2u);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Count(ceCalibrationSuccess), 1);
}

TEST_F(CalibrationRun, AnIdleAdjustmentWithoutAgreementStartsItsStageOver) {
    engine.model().matchingMultiplier = 200;  // far from the start: more than 320 frames of steps
    ASSERT_TRUE(ConnectAndSettle());
    Start(false, false);
    ASSERT_TRUE(RunToEnd());
    ASSERT_FALSE(restarts.empty());
    EXPECT_EQ(restarts.front(), 903);
    EXPECT_EQ(Count(ceCalibrationSuccess), 1);
}

TEST_F(CalibrationRun, APetrolTimeOnGasFarFromTheReferenceRestartsTheIdleCalibration) {
    // Gas injectors that let almost nothing through: the ECU nearly doubles its
    // time on the cylinders that get gas, and they misfire.
    engine.model().petrolMs = 6;
    engine.model().gasFlow.fill(0.05);
    Engine().gasChannelMask = 0;
    ASSERT_TRUE(ConnectAndSettle());
    Start(false, false);
    model.SetCalibrationAnswer(0);  // the installer accepts the low speed
    ASSERT_TRUE(RunUntil([&] { return !restarts.empty(); }, 120000));
    EXPECT_EQ(restarts.front(), 902);
    EXPECT_EQ(model.GetTransmission().calibration.stage, 6);
    EXPECT_TRUE(model.KalibracjaAktywna());
    model.StopCalibration();
    ASSERT_TRUE(RunToEnd(5000));
}

// The installer stops at any stage: the controller leaves calibration mode,
// the model re-reads settings and multipliers, every gas channel is on again.
struct CalibrationStop : CalibrationRun, ::testing::WithParamInterface<int> {};

TEST_P(CalibrationStop, ReleasesTheControllerAndReadsBack) {
    ASSERT_TRUE(ConnectAndSettle());
    Start(true, true);
    ASSERT_TRUE(RunToStage(GetParam()));
    Run(500);
    bus.clearLog();
    model.StopCalibration();
    ASSERT_TRUE(RunToEnd(5000));
    const std::vector<std::string> log = RequestLog();
    for (const char* request :
         {"command 11 arg 0", "read area 8 page 0", "read area 11 page 0", "command 13 arg 100", "command 2 arg 255"})
        EXPECT_NE(std::find(log.begin(), log.end(), request), log.end()) << request;
    EXPECT_EQ(Count(ceCalibrationFault) + Count(ceCalibrationSuccess), 0);
    // A second stop sends nothing.
    bus.clearLog();
    model.StopCalibration();
    Run(500);
    for (const std::string& text : RequestLog()) EXPECT_NE(text.rfind("command", 0), 0u) << text;
}

INSTANTIATE_TEST_SUITE_P(AtStage, CalibrationStop, ::testing::Values(1, 4, 7, 9, 11, 13));

TEST_F(CalibrationRun, ALostLinkIsEndedOnTheControllerWhenTheLinkComesBack) {
    ASSERT_TRUE(ConnectAndSettle());
    Start(false, false);
    ASSERT_TRUE(RunToStage(9));
    bus.faults().silent = true;
    ASSERT_TRUE(RunUntil([&] { return !model.KalibracjaAktywna(); }, 30000));
    EXPECT_EQ(Engine().calibrationMode, 160);  // the controller could not be told
    bus.faults().silent = false;
    ASSERT_TRUE(RunUntil([&] { return model.GetLinkStage() == lsLive && ControllerReleased(); }, 30000));
    EXPECT_FALSE(model.KalibracjaAktywna());
}

// Closing the program or going to sleep disconnects: the port closes only once
// the controller has been released.
TEST_F(CalibrationRun, ADisconnectDuringACalibrationReleasesTheControllerFirst) {
    ASSERT_TRUE(ConnectAndSettle());
    Start(false, true);
    ASSERT_TRUE(RunToStage(4));
    Run(10000);
    ASSERT_NE(Engine().gasChannelMask, 0xFF);
    model.Disconnect();
    EXPECT_TRUE(conn.IsValid());
    ASSERT_TRUE(RunUntil([&] { return !conn.IsValid(); }, 1500));  // well before the wait's limit
    EXPECT_TRUE(ControllerReleased());
    EXPECT_FALSE(model.KalibracjaAktywna());
}

TEST_F(CalibrationRun, ADisconnectOnADeadLineClosesAfterItsWait) {
    ASSERT_TRUE(ConnectAndSettle());
    Start(false, false);
    ASSERT_TRUE(RunToStage(7));
    bus.faults().silent = true;
    model.Disconnect();
    EXPECT_TRUE(conn.IsValid());
    ASSERT_TRUE(RunUntil([&] { return !conn.IsValid(); }, 3500));
}

}  // namespace
