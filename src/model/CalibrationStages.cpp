// The calibration's stages: the settings test (0-2), the connection test
// (3-5) and the idle calibration (6-16), one step per frame, and the progress
// event after it.
#include <algorithm>
#include <cmath>
#include <string>

#include "model/AdminLog.h"
#include "model/CalibrationMath.h"
#include "model/LiveParameterIds.h"
#include "model/SettingNumbers.h"
#include "model/Sterownik.h"
#include "util/DelphiFormat.h"
#include "util/Extended.h"

namespace {

using namespace model::colour;
using model::calibration::Deviation;
using W = TKalibracjaWyniki;

using model::live::kEngineLoad;
using model::live::kEngineSpeed;
using model::live::kGasPressure;
using model::live::kManifoldPressure;
using model::setting::kControlAlgorithm;
using model::setting::kFuelType;
using model::setting::kInjectionType;
using model::setting::kSwitchOverMode;

// The phase the panel shows for each stage: 0-2 settings test, 3-5 connection test, 6-16 idle
// calibration. It is indexed only after CalibrationStage's 0-16 range check.
constexpr int kStagePhase[17] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};

// Settings test.
constexpr int kSettingsTestFrames = 100;
// SettingsTestStage fails a cylinder whose averaged petrol time is at or above this value, or
// zero.
constexpr double kLongestPetrolTime = 49.9;  // ms
// A cylinder whose averaged time deviates this much or more from its stage-0 reference fails with
// fault 12.
constexpr double kSettingsTestDeviation = 5.5;  // percent
// An engine speed outside this range at the end of the settings test gives fault 7.
constexpr double kIdleSpeedMin = 480, kIdleSpeedMax = 1000;

// Connection test: frames per injector and the pause after each.
constexpr int kInjectorFrames = 150, kInjectorPause = 80;
// Percent limits for one connection-test frame: channel time, speed, load and MAP. Going over any
// of them marks the injector as failing; the gas pressure deviation has no limit.
constexpr double kChannelLimit = 19, kSpeedLimit = 30, kLoadLimit = 35, kMapLimit = 25;

// Idle calibration.
constexpr int kIdleFrames = 200;
// After this many frames the adjustment resets its frame counter and queues
// kIdleAdjustmentRestart. The stage itself does not change.
constexpr int kAdjustmentFrames = 320;
// Setting 54 moves only on frames whose counter is a multiple of 20, starting with frame 0.
constexpr int kAdjustmentStepEvery = 20;
constexpr double kRestartDifference = 5;     // ms
constexpr double kAgreementDifference = 0.007;  // ms
constexpr int kAgreementsNeeded = 10;        // more than this many
// Setting 54 outside 50-250 ends the calibration: above the range with fault 10, below it with
// fault 9.
constexpr int kIdleMultiplierMin = 50, kIdleMultiplierMax = 250;
constexpr TZdarzenia kIdleDifferenceRestart = 902, kIdleAdjustmentRestart = 903;

// Channel masks: every second gas injector while the other half runs on
// petrol, or all of them.
constexpr std::uint8_t kAlternateChannels = 0x55, kAllChannels = 0xFF;

}  // namespace

// Runs one step of the current stage per frame. It returns false when the stage is out of range,
// the connection test failed, the settings test faulted, or the adjustment faulted or went back to
// stage 6. A stage whose test is switched off passes through in a single frame.
bool TSterownik::CalibrationStage() {
    TKalibracjaPanel& p = transmission_.calibration;
    TKalibracjaWyniki& r = calibrationResults_;
    model::CalibrationMachine& m = calibration_;
    if (p.stage < 0 || p.stage > 16) return false;
    p.phase = kStagePhase[p.stage];
    const bool log = HasLogHandler();
    switch (p.stage) {
    case 0:
        if (m.settingsTest) {
            if (log) Log("TEST NASTAW - rozpoczęcie\n", kPurple);
            m.resetAverages = 1;
            // This frame's petrol times become the reference that the next 100 frames of running
            // averages are compared against.
            std::copy(std::begin(r.currentTimes), std::end(r.currentTimes), r.settingsReference);
            std::fill(std::begin(r.averagedCopy), std::end(r.averagedCopy), 0.0);
            std::fill(std::begin(r.settingsDeviations), std::end(r.settingsDeviations), 0.0);
            p.frameCounter = 0;
        }
        ++p.stage;
        break;
    case 1:
        // Each of up to 100 frames compares the running averages with the stage-0 reference and
        // copies the count into stepPosition for the panel. The frame after the 100th moves on.
        if (m.settingsTest && p.frameCounter < kSettingsTestFrames) {
            p.stepPosition = ++p.frameCounter;
            std::copy(std::begin(r.averagedTimes), std::end(r.averagedTimes), r.averagedCopy);
            for (int i = 0; i < W::kChannels; ++i)
                r.settingsDeviations[i] = Deviation(r.settingsReference[i], r.averagedCopy[i]);
            if (log) {
                std::string line;
                for (int i = 0; i < W::kChannels; ++i)
                    line += "B" + std::to_string(i + 1) + " = " + util::FormatFloat("0 %", r.settingsDeviations[i]) + " ";
                Log(line, kGrey);
            }
        } else {
            ++p.stage;
        }
        break;
    case 2:
        if (m.settingsTest) {
            SettingsTestStage();
            // SettingsTestStage either faults, which stops the calibration, or moves on to stage
            // 3. The return value tells the caller which happened.
            return calibrationActive_ != 0;
        }
        ++p.stage;
        break;
    case 3:
        if (m.connectionTest) {
            if (log) Log("TEST PODŁĄCZENIA - rozpoczęcie", kPurple);
            m.resetAverages = 1;
            p.stepPosition = 0;
            // The switch-over mode is cleared for the test and kept so that stage 5 can restore
            // it.
            p.savedSwitchOverMode = settings_[kSwitchOverMode].value;
            if (p.savedSwitchOverMode != 0) WriteSetting(kSwitchOverMode, 0);
            // Mask 0 turns every gas channel off, so the engine runs on petrol until each gas
            // injector is switched on by itself.
            SendChannelMask(0);
            r.failingInjectors.clear();
            TakeConnectionTestReference();
            std::fill(std::begin(r.averagedTimes), std::end(r.averagedTimes), 0.0);
            for (auto& row : r.channelDeviations) std::fill(std::begin(row), std::end(row), 0.0);
            // Sets up the 80-frame pause that lets the engine settle before the first injector is
            // measured.
            m.pause = kInjectorPause;
            m.countPause = 1;
            m.injectorFrames = 0;
            m.injectorIndex = 0;
        }
        ++p.stage;
        break;
    case 4:
        if (m.connectionTest) ConnectionTestStep();
        else ++p.stage;
        break;
    case 5:
        if (m.connectionTest) {
            // The mode is restored before the result is checked, so a failed test also leaves it
            // back as it was.
            if (p.savedSwitchOverMode != 0) WriteSetting(kSwitchOverMode, p.savedSwitchOverMode);
            LogConnectionTestResults();
            // A failed test is not marked done in the controller.
            if (!r.failingInjectors.empty()) {
                // CalibrationFault stops the calibration; returning false here skips the stage
                // increment.
                CalibrationFault(13);
                return false;
            }
            CalibrationStageDone(1);
        }
        ++p.stage;
        break;
    // The adjustment jumps back to this stage when its difference exceeds 5 ms. So every value the
    // idle calibration builds up is reset here, including the samples, agreements and extremes.
    case 6: {
        if (log) {
            Log("KALIBRACJA WOLNE OBROTY - rozpoczęcie\n", kPurple);
            Log("KALIBRACJA WOLNE OBROTY - sprawdzanie skoków temp reduktora - aktywne \n", kPurple);
        }
        p.sliderVisible = 0;
        p.sliderValue = 0;
        m.resetAverages = 1;
        p.subPhase = 1;
        p.stepPosition = p.frameCounter = 0;
        SendChannelMask(0);
        std::fill(std::begin(r.averagedTimes), std::end(r.averagedTimes), 0.0);
        std::fill(std::begin(r.averagedAccumulators), std::end(r.averagedAccumulators), 0.0);
        std::fill(std::begin(r.averages), std::end(r.averages), TSredniaKalibracji{});
        r.idleSamples.clear();
        r.agreements = 0;
        r.meanAveragedTime = r.meanCurrentTime = r.referenceTime = 0;
        // The extremes start outside any expected time, so the first sample sets both.
        r.minimum = 100;
        r.maximum = -100;
        p.stepMaximum = 999;
        // The start values of settings 24 and 54 depend on the control algorithm; any other
        // algorithm keeps the current values. The stored setting 54 becomes the idle multiplier
        // request that the adjustment steers from here on.
        if (settings_[kControlAlgorithm].value == 0) {
            StoreSettingValue(24, 0);
            StoreSettingValue(54, 120);
        } else if (settings_[kControlAlgorithm].value == 1) {
            StoreSettingValue(24, 60);
            StoreSettingValue(54, 100);
            // Start values of the tracked multiplier: LPG, CNG.
            if (settings_[kFuelType].value == 0) StoreSettingValue(55, 180);
            else if (settings_[kFuelType].value == 1) StoreSettingValue(55, 120);
        }
        StoreSettingValue(56, 128);
        m.idleMultiplierRequest = settings_[54].value;
        m.setIdleMultiplier = 1;
        m.saveTemperaturePressure = 1;
        ++p.stage;
        break;
    }
    // Collects 200 frames of averaged times. CollectIdleSamples moves on to the next stage by
    // itself when it is done.
    case 7:
        p.subPhase = 2;
        CollectIdleSamples(true);
        break;
    case 8: {
        p.subPhase = 3;
        const bool algorithm1 = settings_[kControlAlgorithm].value == 1;
        p.sliderVisible = algorithm1;
        p.sliderValue = 0;
        r.agreements = 0;
        const int switchOver = settings_[kSwitchOverMode].value;
        // Switch-over modes 0 and 1 put every second gas injector on gas, or all of them when that
        // was asked for. Mode 2 puts all of them on gas, and any other mode leaves the mask as it
        // is.
        if (switchOver == 0 || switchOver == 1) SendChannelMask(m.allInjectors ? kAllChannels : kAlternateChannels);
        else if (switchOver == 2) SendChannelMask(kAllChannels);
        m.saveCalibration = 1;
        ++p.stage;
        break;
    }
    // Stages 9 and 13 run the same adjustment. False comes back once it has faulted or sent the
    // run back to stage 6.
    case 9:
    case 13:
        p.subPhase = p.stage == 9 ? 4 : 8;
        IdleAdjustmentStep();
        return calibrationActive_ && p.stage != 6;
    case 10:
    case 14:
        p.subPhase = p.stage == 10 ? 5 : 9;
        ++p.stage;
        break;
    // Counts 200 more frames without collecting, then works out referenceTime again from the
    // samples gathered since stage 6 cleared them.
    case 11:
        p.subPhase = 6;
        CollectIdleSamples(false);
        break;
    case 12:
        p.subPhase = 7;
        // From this stage on every gas channel is on, and the agreement count starts over for
        // stage 13.
        SendChannelMask(kAllChannels);
        r.agreements = 0;
        ++p.stage;
        break;
    // Fills the progress bar and sets a pause of 5. Under algorithm 1 it also refills the
    // multiplier table with 100 before the last stage.
    case 15:
        p.subPhase = 10;
        p.stepPosition = p.stepMaximum;
        m.pause = 5;
        if (settings_[kControlAlgorithm].value == 1) SetMultiplierTable(100);
        p.stage = 16;
        break;
    // p.stage is not changed here. succeeded makes StopCalibration report success and skip the
    // neutral refill of the multiplier table.
    case 16:
        m.succeeded = 1;
        CalibrationStageDone(2);
        RaiseEvent(ceCalibrationSuccess);
        break;
    }
    return true;
}

// Sets the panel's step range for the current phase and sets progress to the stage times 10, so
// stage 4 shows 40. It then raises ceCalibrationStage, and does nothing when no calibration runs
// or the phase is not 1-3.
void TSterownik::CalibrationProgress() {
    if (!calibrationActive_) return;
    TKalibracjaPanel& p = transmission_.calibration;
    switch (p.phase) {
    case 1:
        p.stepMaximum = kSettingsTestFrames;
        p.stepMinimum = p.subPhase = p.subPhaseCount = 0;
        break;
    case 2:
        // Example: 4 cylinders give 4*150*2+150 = 1350 steps.
        p.stepMaximum = CalibrationCylinders() * kInjectorFrames * 2 + kInjectorFrames;
        p.stepMinimum = p.subPhase = p.subPhaseCount = 0;
        break;
    case 3:
        // Phase 3 keeps the stepMaximum the idle stages set (200, 320, or 999 at stage 6).
        p.stepMinimum = 0;
        p.subPhaseCount = 10;
        break;
    default: return;
    }
    p.progress = p.stage * 10;
    RaiseEvent(ceCalibrationStage);
}

// Counts the nonzero averaged times over all eight channels and finds the first configured
// cylinder that is zero, at or above 49.9 ms, or deviating 5.5 % or more. The checks then run in
// order: active count against cylinders (fault 6), idle speed (7), failing cylinder (12),
// injection type (8). The first failure ends the calibration; passing all of them sets stage bit 0
// and moves to stage 3.
void TSterownik::SettingsTestStage() {
    const TKalibracjaWyniki& r = calibrationResults_;
    const int c = CalibrationCylinders();
    int active = 0;
    for (double v : r.averagedCopy) active += v != 0;
    LogSettingsTestResults(active);
    calibration_.faultCylinder = 0;
    for (int i = 0; i < c; ++i) {
        const double t = r.averagedCopy[i];
        if (t == 0 || t >= kLongestPetrolTime || r.settingsDeviations[i] >= kSettingsTestDeviation) {
            // faultCylinder is 1-based and is kept even when an earlier check in the order raises
            // its fault first.
            calibration_.faultCylinder = i + 1;
            break;
        }
    }
    const double speed = GetLiveParameter(kEngineSpeed).value;
    // Example: 4 cylinders set but 6 nonzero channels gives fault 6 even when all four cylinders
    // are good.
    if (active != c) return CalibrationFault(6);
    if (speed < kIdleSpeedMin || speed > kIdleSpeedMax) return CalibrationFault(7);
    if (calibration_.faultCylinder) return CalibrationFault(12);
    if (settings_[kInjectionType].value != transmission_.injectionType) return CalibrationFault(8);
    CalibrationStageDone(0);
    ++transmission_.calibration.stage;
}

// For each injector it switches between two states. Not measuring, it clears the averages and
// switches on that gas injector alone. Measuring, it counts up to 150 frames, comparing the
// averages with the references. After the 150th it turns every gas channel off, sets the pause and
// takes the next injector; after the last one it moves on to stage 5.
void TSterownik::ConnectionTestStep() {
    TKalibracjaPanel& p = transmission_.calibration;
    TKalibracjaWyniki& r = calibrationResults_;
    model::CalibrationMachine& m = calibration_;
    const int c = CalibrationCylinders();
    if (!m.measuring) {
        if (m.injectorIndex >= c) {
            m.countPause = 0;
            p.stepPosition = p.stepMaximum;
            ++p.stage;
            return;
        }
        // The references are taken again once the first pause has let the
        // engine settle with every gas injector off: at the start of the test
        // it may still run on the gas injectors under test.
        if (m.injectorIndex == 0) TakeConnectionTestReference();
        std::fill(std::begin(r.averagedTimes), std::end(r.averagedTimes), 0.0);
        std::fill(std::begin(r.averagedAccumulators), std::end(r.averagedAccumulators), 0.0);
        std::fill(std::begin(r.averages), std::end(r.averages), TSredniaKalibracji{});
        m.resetAverages = 1;
        m.measuring = 1;
        m.countPause = 1;
        // Only this gas injector works; the other cylinders run on petrol.
        SendChannelMask(std::uint8_t(1u << m.injectorIndex));
        return;
    }
    if (m.injectorFrames >= kInjectorFrames) {
        SendChannelMask(0);
        m.injectorFrames = 0;
        m.measuring = 0;
        m.pause = kInjectorPause;
        ++m.injectorIndex;
        return;
    }
    ++m.injectorFrames;
    ++p.stepPosition;
    const int averaged[4] = {W::kSpeed, W::kLoad, W::kMap, W::kGasPressure};
    // Deviations of the running speed, load, MAP and gas pressure averages from the references
    // taken before the first injector.
    for (int k = 0; k < 4; ++k) r.currentDeviations[k] = Deviation(r.referenceValues[k], r.averages[averaged[k]].average);
    double* row = r.channelDeviations[m.injectorIndex];
    // The row belongs to the injector under test. All eight channels are compared, but only the
    // configured ones are checked below.
    for (int i = 0; i < W::kChannels; ++i) row[i] = Deviation(r.connectionReference[i], r.averagedTimes[i]);
    // Overwritten every frame, so the record holds the last measured frame's deviations.
    r.injectorResults[m.injectorIndex] = {r.currentDeviations[0], r.currentDeviations[1], r.currentDeviations[2],
                                          r.currentDeviations[3]};
    bool unstable = false;
    // The injector is unstable when any configured channel is over 19 % or speed, load or MAP is
    // over its limit. Example: a speed reference of 800 against an average of 500 is 37.5 %, which
    // is over 30.
    for (int i = 0; i < c && !unstable; ++i)
        unstable = row[i] > kChannelLimit || r.currentDeviations[0] > kSpeedLimit ||
                   r.currentDeviations[1] > kLoadLimit || r.currentDeviations[2] > kMapLimit;
    if (!unstable) return;
    r.failingInjectors.push_back(m.injectorIndex + 1);
    if (HasLogHandler()) Log("\nBrak stabilnej pracy - zmiana wtryskiwacza gazowego\n", kRed);
    m.injectorFrames = kInjectorFrames;  // the next frame ends its measurement
}

// Copies this frame's petrol times and the four live values. It is called at stage 3 and again
// before the first injector is measured.
void TSterownik::TakeConnectionTestReference() {
    TKalibracjaWyniki& r = calibrationResults_;
    std::copy(std::begin(r.currentTimes), std::end(r.currentTimes), r.connectionReference);
    r.referenceValues[0] = GetLiveParameter(kEngineSpeed).value;
    r.referenceValues[1] = GetLiveParameter(kEngineLoad).value;
    r.referenceValues[2] = GetLiveParameter(kManifoldPressure).value;
    r.referenceValues[3] = GetLiveParameter(kGasPressure).value;
}

// Counts 200 frames, collecting each configured cylinder's averaged time and tracking the minimum
// and maximum when collect is set. On the frame after the 200th it sets referenceTime from all the
// samples and moves on a stage.
void TSterownik::CollectIdleSamples(bool collect) {
    TKalibracjaPanel& p = transmission_.calibration;
    TKalibracjaWyniki& r = calibrationResults_;
    p.stepMaximum = kIdleFrames;
    if (p.frameCounter < kIdleFrames) {
        if (collect) {
            for (int i = 0; i < CalibrationCylinders(); ++i) {
                const double v = r.averagedTimes[i];
                if (v > r.maximum) r.maximum = v;
                if (v < r.minimum) r.minimum = v;
                r.idleSamples.push_back(v);
            }
        }
        ++p.frameCounter;
        ++p.stepPosition;
        return;
    }
    p.frameCounter = p.stepPosition = 0;
    // The mean of the samples with the extremes left out; a steady engine
    // whose samples are all extremes gives the mean of them all.
    double sum = 0, all = 0;
    int n = 0;
    for (double v : r.idleSamples) {
        all += v;
        // Every value equal to an extreme is left out, not just one of each. Example: 2.0, 2.1,
        // 2.1, 2.3 give (2.1+2.1)/2 = 2.1.
        if (v == r.maximum || v == r.minimum) continue;
        sum += v;
        ++n;
    }
    // With no samples at all the reference is 0.
    r.referenceTime = n ? sum / n : r.idleSamples.empty() ? 0 : all / double(r.idleSamples.size());
    ++p.stage;
}

// On each frame x is referenceTime minus meanCurrentTime in ms. Over 5 ms the run goes back to
// stage 6; under 0.007 ms an agreement is counted, and more than 10 agreements move the stage on.
// On every 20th frame setting 54 moves against x in hundredths of a ms, with the size of the step
// limited, and the new value is requested.
void TSterownik::IdleAdjustmentStep() {
    TKalibracjaPanel& p = transmission_.calibration;
    TKalibracjaWyniki& r = calibrationResults_;
    model::CalibrationMachine& m = calibration_;
    p.stepMaximum = kAdjustmentFrames;
    if (p.frameCounter >= kAdjustmentFrames) {
        p.frameCounter = p.stepPosition = 0;
        transmission_.waitReasons.push_back(kIdleAdjustmentRestart);
        return;
    }
    const double x = r.referenceTime - r.meanCurrentTime;
    double y = x * 100;
    // The range checks use the value from before this frame's step, so a step that crosses 250 or
    // 50 only faults on a later frame.
    int multiplier = settings_[54].value;
    const bool log = HasLogHandler();
    if (std::fabs(x) > kRestartDifference) {
        if (log) Log("Delta > 5 - restart wolnych obrotów", kRed);
        p.stage = 6;
        transmission_.waitReasons.push_back(kIdleDifferenceRestart);
        return;
    }
    if (std::fabs(x) < kAgreementDifference) {
        if (log) Log("Delta < " + util::FloatToStr(kAgreementDifference), kGreen);
        ++r.agreements;
    }
    // There is no return here: the range checks still run, and the frame counter reset to 0 also
    // makes this frame a step frame.
    if (r.agreements > kAgreementsNeeded) {
        if (log) Log("LicznikZgosnośći > 10", kGreen);
        p.stepPosition = p.frameCounter = 0;
        ++p.stage;
        m.saveTemperaturePressure = 1;
    }
    if (multiplier > kIdleMultiplierMax) return CalibrationFault(10);
    if (multiplier < kIdleMultiplierMin) return CalibrationFault(9);
    if (p.frameCounter % kAdjustmentStepEvery == 0) {
        // Large differences move by a fixed step; near agreement, smaller ones.
        const double sign = y > 0 ? 1 : -1;
        if (y != 0) {
            if (std::fabs(y) > 7) y = 3 * sign;
            if (std::fabs(y) > 5) y = 2 * sign;
            if (r.agreements >= 5 && std::fabs(y) > 3) y = 3 * sign;
            if (r.agreements >= 10) y = sign;
        }
        // The multiplier moves against y, and truncation drops the fraction: 120 with y 4.5 gives
        // 115, and 120 with y -4.5 gives 124.
        multiplier = int(util::TruncExtended(static_cast<long double>(multiplier) - y));
        m.idleMultiplierRequest = multiplier;
        StoreSettingValue(54, multiplier);
        m.setIdleMultiplier = 1;
    }
    // The panel shows x in ms, the multiplier as a factor (118 shows as 1.18) and the step in ms.
    p.difference = x;
    p.idleMultiplier = multiplier * 0.01;
    p.correctionStep = y * 0.01;
    ++p.frameCounter;
    ++p.stepPosition;
}
