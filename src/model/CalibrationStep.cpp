// The calibration machine's frame: preconditions, the multiplier tracking, the
// fuel and operating-point checks, the pause, the averages, the reducer guard
// and the requests carried over from earlier frames; then the stage step
// (CalibrationStages.cpp) and the progress event.
#include <algorithm>
#include <cmath>
#include <string>

#include "model/AdminLog.h"
#include "model/CalibrationMath.h"
#include "model/CalibrationTables.h"
#include "model/LiveParameterIds.h"
#include "model/SettingNumbers.h"
#include "model/Sterownik.h"
#include "util/Extended.h"

namespace {

using namespace model::colour;
using model::calibration::RunningAverage;
using W = TKalibracjaWyniki;

using model::live::kEngineLoad;
using model::live::kEngineSpeed;
using model::live::kFirstInjectionTime;  // P1; P2-P8 every second parameter after it
using model::live::kGasPressure;
using model::live::kGasTemperature;
using model::live::kManifoldPressure;
using model::live::kReducerTemperature;
using model::setting::kCalibrationMode;
// All running averages and the multiplier filter use the same divisor, so they all respond at the
// same rate.
constexpr int kAverageDivisor = 20;

// Wait reasons the machine adds to the frame's list.
constexpr TZdarzenia kWaitingForFuel = 19;
// CalibrationFuelReady pushes 19 on every frame it waits; CalibrationReducerGuard pushes 900 or
// 901.
constexpr TZdarzenia kReducerFell = 900, kReducerRose = 901;

using model::setting::kBoostPressure;
using model::setting::kControlAlgorithm;
using model::setting::kEngineType;
using model::setting::kFuelType;
using model::setting::kTrackedMultiplier;

// The operating point of an idle calibration.
constexpr double kSpeedMax = 1200, kSpeedMin = 500;
// Manifold pressure is in bar, the same unit that TrackCalibrationMultiplier multiplies by 100 to
// get 0.01 bar.
constexpr double kMapMax = 0.8, kMapMin = 0.1;
constexpr double kReducerMax = 110;
// The reducer must be warm: less is needed for CNG, which does not evaporate.
double ReducerMinimum(int fuelType) { return fuelType == 0 ? 50 : fuelType == 1 ? 20 : 0; }

// The reducer guard works while the reducer is still warming up.
constexpr double kGuardBelow = 70, kGuardStep = 5;
// The counter starts at 0 on the first waiting frame, so SwitchToPetrol is called again on every
// 200th waiting frame after that.
constexpr int kFuelWaitRepeat = 200;  // frames before the change-over is asked again
// The multiplier is clamped to 70..200 and is written to the controller only when it differs from
// the last written value by at least 2.
constexpr int kMultiplierMin = 70, kMultiplierMax = 200, kMultiplierHysteresis = 2;

// The stages' fuel: 1 petrol, 2 gas; 0 keeps the fuel of the stage before.
constexpr int kStageFuel[17] = {1, 1, 1, 2, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 0};

// Truncates and clamps to a byte; for example, a gas temperature of -150 plus 128 gives -22, which
// is stored as 0.
int Byte(long double v) { return int(std::clamp<std::int64_t>(util::TruncExtended(v), 0, 255)); }

}  // namespace

// Each frame runs its checks in a fixed order, and any of them can end the frame early. The
// averages are updated before the reducer guard, because the guard compares the fresh reading with
// the reducer average. When the guard fires, it sets saveTemperaturePressure, so
// CalibrationRequests returns true in the same frame and the stage step is skipped.
void TSterownik::RunCalibrationStep(std::int32_t mode) {
    const TCalibrationWrites own = CalibrationWrites();
    if (!calibrationActive_) {
        // The controller still calibrates (a run this program lost): end it there.
        if (mode == kCalibrationMode) {
            calibrationActive_ = 1;
            StopCalibration();
        }
        return;
    }
    // The notice and phase are reset every frame, so a notice or a pause phase from an earlier
    // frame does not linger once its cause is gone.
    TKalibracjaPanel& p = transmission_.calibration;
    p.noticeCode = -1;
    p.phase = 0;
    if (CalibrationPrecondition(mode)) return;
    // Stage 16 has 0, so it keeps the fuel of the stage before it; a stage outside 0..16 leaves
    // wantedFuel unchanged.
    if (p.stage >= 0 && p.stage <= 16 && kStageFuel[p.stage]) calibration_.wantedFuel = kStageFuel[p.stage];
    TrackCalibrationMultiplier();
    // Because of short-circuiting, the operating point is checked only once the fuel is right, and
    // a pause frame is counted down only while both hold.
    if (!CalibrationFuelReady() || !CalibrationOperatingPoint() || CalibrationPause()) return;
    UpdateCalibrationAverages();
    CalibrationReducerGuard();
    if (CalibrationRequests()) return;
    if (CalibrationStage()) CalibrationProgress();
}

// Checks are made in rising priority: errors beat gas pressure minimum, which beats no engine
// speed, which beats ignition 1. With ignition 1 and speed 0, fault 2 is reported. Outside
// calibration mode it always returns false and the frame goes on.
bool TSterownik::CalibrationPrecondition(std::int32_t mode) {
    const TTransmisjaBiezaca& t = transmission_;
    // A later candidate replaces an earlier one.
    int candidate = -1;
    if (t.ignition == 1) candidate = 3;
    if (!(GetLiveParameter(kEngineSpeed).value > 0)) candidate = 2;
    if (t.gasPressureMinimum) candidate = 0;
    if (t.errors) candidate = 5;
    // Until the controller reports calibration mode nothing is measured yet.
    if (candidate < 0 || mode != kCalibrationMode) return false;
    CalibrationFault(candidate);
    return true;
}

void TSterownik::TrackCalibrationMultiplier() {
    const int workMode = transmission_.workMode;
    // Tracking runs only from stage 6 on, with control algorithm 1, when gas is wanted and the
    // controller runs on gas or is switching over.
    if (transmission_.calibration.stage < 6 || settings_[kControlAlgorithm].value != 1 ||
        calibration_.wantedFuel != wmGas || (workMode != wmGas && workMode != wmSwitchingOver))
        return;
    namespace c = model::calibration;
    const double map = GetLiveParameter(kManifoldPressure).value;
    // Absolute gas pressure in 0.01 bar, from the relative reading.
    const double relative = GetLiveParameter(kGasPressure).value - (absolutePressure_ ? map : 0);
    const int pressure = int(util::TruncExtended((static_cast<long double>(relative) + map) * 100));
    // Below 2.00 bar the index is raised by 50, so 150 reads entry 200. Engine type 1 uses the
    // boost setting plus 30 instead, and type 2 uses no offset.
    int offset = pressure < 200 ? 50 : 0;
    if (settings_[kEngineType].value == 1) offset = settings_[kBoostPressure].value + 30;  // turbocharged
    else if (settings_[kEngineType].value == 2) offset = 0;
    const int a = c::PressureTableEntry(pressure + offset);
    const int b = c::TemperatureTableEntry(int(util::TruncExtended(GetLiveParameter(kGasTemperature).value + 128.0L)));
    // The two factors are each x128. For example, 128 and 128 give 128, which scales to 100; the
    // inverse table at 100 is 10000 / 100, so the multiplier is 100.
    int v = a * b / 128;
    v = int(util::TruncExtended(static_cast<long double>(v) / 128 * 100));
    v = std::clamp<int>(c::InverseTableEntry(v), kMultiplierMin, kMultiplierMax);
    // The clamped value goes through the multiplierFilter accumulator, and the smoothed result is
    // truncated to an integer.
    v = int(util::TruncExtended(RunningAverage(calibrationResults_.multiplierFilter, kAverageDivisor, v)));
    // The value is stored locally every frame, but it is logged and written to the controller only
    // past the hysteresis.
    StoreSettingValue(kTrackedMultiplier, v);
    if (std::abs(calibration_.storedMultiplier - v) >= kMultiplierHysteresis) {
        if (HasLogHandler()) Log("Zmiana mnożnika IXEN - " + std::to_string(v), kRed);
        calibration_.storedMultiplier = v;
        WriteSetting(kTrackedMultiplier, v);
    }
}

bool TSterownik::CalibrationFuelReady() {
    model::CalibrationMachine& m = calibration_;
    const int workMode = transmission_.workMode;
    // A match clears the log flag and the counter, so the next wait logs again and calls
    // SwitchToPetrol again at once.
    if ((m.wantedFuel == wmPetrol && workMode == wmPetrol) || (m.wantedFuel == wmGas && workMode == wmGas)) {
        m.waitingLogged = 0;
        m.waitCounter = 0;
        return true;
    }
    transmission_.waitReasons.push_back(kWaitingForFuel);
    if (!m.waitingLogged) {
        if (HasLogHandler()) Log("\nOczekiwanie na poprawne paliwo kalibracji\n", kGrey);
        m.waitingLogged = 1;
    }
    // On the first waiting frame, SwitchToPetrol is called only if the controller is on gas or on
    // petrol, not while it is switching over.
    if ((workMode == wmGas || workMode == wmPetrol) && m.waitCounter == 0) SwitchToPetrol();
    if (m.waitCounter >= kFuelWaitRepeat) {
        if (HasLogHandler()) Log("\nLicznik oczekiwania - przekroczny\n", kRed);
        m.waitCounter = 0;
        SwitchToPetrol();
    }
    ++m.waitCounter;
    return false;
}

// The first failing check sets the notice and ends the frame, so the order sets which notice wins;
// a speed of 1300 gives 0 even if the reducer is cold. The accept flags skip their checks. A pass
// clears the notice and raises the event on every frame.
bool TSterownik::CalibrationOperatingPoint() {
    TKalibracjaPanel& p = transmission_.calibration;
    const model::CalibrationMachine& m = calibration_;
    auto ask = [&](int notice) {
        p.noticeCode = notice;
        RaiseEvent(ceCalibrationNotice);
        return false;
    };
    const double speed = GetLiveParameter(kEngineSpeed).value;
    if (!m.acceptSpeed && speed > kSpeedMax) return ask(0);
    if (!m.acceptSpeed && speed < kSpeedMin) return ask(3);
    if (!m.withoutPressureCheck && !m.acceptMap) {
        const double map = GetLiveParameter(kManifoldPressure).value;
        if (map > kMapMax) return ask(1);
        if (map < kMapMin) return ask(4);
    }
    const double reducer = GetLiveParameter(kReducerTemperature).value;
    // The lower bound depends on the fuel type: 0 needs 50, 1 needs 20, and any other type needs
    // 0.
    if (!m.acceptTemperature && reducer < ReducerMinimum(settings_[kFuelType].value)) return ask(2);
    if (!m.acceptTemperature && reducer > kReducerMax) return ask(5);
    p.noticeCode = -1;
    RaiseEvent(ceCalibrationNotice);
    return true;
}

bool TSterownik::CalibrationPause() {
    model::CalibrationMachine& m = calibration_;
    // A pause of N holds the machine for N frames: with pause 1, the frame that decrements it to 0
    // still returns true.
    if (m.pause <= 0) {
        m.pauseLogged = 0;
        return false;
    }
    --m.pause;
    if (!m.pauseLogged) {
        if (HasLogHandler()) Log("\nPAUZA KALIBRACJI\n", kRed);
        m.pauseLogged = 1;
    }
    // While counted, each paused frame advances stepPosition in phase 2.
    if (m.countPause) {
        TKalibracjaPanel& p = transmission_.calibration;
        p.phase = 2;
        ++p.stepPosition;
        RaiseEvent(ceCalibrationStage);
    }
    return true;
}

void TSterownik::UpdateCalibrationAverages() {
    W& r = calibrationResults_;
    for (int i = 0; i < W::kChannels; ++i)
        r.currentTimes[i] = GetLiveParameter(kFirstInjectionTime + 2 * i).value;
    // The reset happens before this frame's samples, so the first sample goes into fresh, zeroed
    // accumulators.
    if (calibration_.resetAverages) {
        calibration_.resetAverages = 0;
        if (HasLogHandler()) Log("Inicjalizacja średnich kalibracji", kGrey);
        std::fill(std::begin(r.averages), std::end(r.averages), TSredniaKalibracji{});
        std::fill(std::begin(r.averagedTimes), std::end(r.averagedTimes), 0.0);
        std::fill(std::begin(r.averagedAccumulators), std::end(r.averagedAccumulators), 0.0);
    }
    const int ids[W::kValues] = {kEngineSpeed, kEngineLoad, kManifoldPressure, kGasPressure, kReducerTemperature};
    for (int k = 0; k < W::kValues; ++k)
        r.averages[k].average = RunningAverage(r.averages[k].accumulator, kAverageDivisor, GetLiveParameter(ids[k]).value);
    for (int i = 0; i < W::kChannels; ++i)
        r.averagedTimes[i] = RunningAverage(r.averagedAccumulators[i], kAverageDivisor, r.currentTimes[i]);
    // The means cover only the first CalibrationCylinders() channels.
    const int c = CalibrationCylinders();
    r.meanCurrentTime = model::calibration::MeanOfValues(r.currentTimes, c);
    r.meanAveragedTime = model::calibration::MeanOfValues(r.averagedTimes, c);
    TKalibracjaPanel& p = transmission_.calibration;
    p.meanCurrentTime = r.meanCurrentTime;
    p.referenceTime = r.referenceTime;
    p.meanAveragedTime = r.meanAveragedTime;
    p.multiplier = settings_[kTrackedMultiplier].value;
}

bool TSterownik::CalibrationReducerGuard() {
    TKalibracjaPanel& p = transmission_.calibration;
    const double reducer = GetLiveParameter(kReducerTemperature).value;
    // The guard works only from stage 6 on and while the reducer is below 70.
    if (p.stage < 6 || !(reducer < kGuardBelow)) return false;
    TSredniaKalibracji& average = calibrationResults_.averages[W::kReducerTemperature];
    // The difference must exceed 5 degrees: against an average of 60, a reading of 55 passes and
    // 54 counts as a fall.
    if (reducer < average.average - kGuardStep) {
        if (HasLogHandler()) Log("\nTemp reduktora spadła o >= 5 stopni - powrót \n", kRed);
        transmission_.waitReasons.push_back(kReducerFell);
    } else if (reducer > average.average + kGuardStep) {
        if (HasLogHandler()) Log("\nTemp reduktora wzrosła o >= 5 stopni - powrót \n", kRed);
        transmission_.waitReasons.push_back(kReducerRose);
    } else {
        return false;
    }
    // The machine goes back to stage 6 with fresh averages and saves the current temperature and
    // pressure.
    p.stage = 6;
    average.average = reducer;
    calibration_.resetAverages = 1;
    calibration_.saveTemperaturePressure = 1;
    return true;
}

bool TSterownik::CalibrationRequests() {
    model::CalibrationMachine& m = calibration_;
    // A calibration save does not end the frame. A temperature and pressure save or an idle
    // multiplier request does, so at most one of those two is handled per frame, with the
    // temperature and pressure save first.
    if (m.saveCalibration) {
        m.saveCalibration = 0;
        if (HasLogHandler()) Log("\n\nZapis kalibracja\n\n", kMagenta);
        // The reference petrol time in units of 0.5 µs, low byte first.
        const int w = int(util::TruncExtended(static_cast<long double>(calibrationResults_.referenceTime) * 2000));
        StoreSettingValue(52, w & 0xFF);
        StoreSettingValue(53, (w >> 8) & 0xFF);
        // All 256 settings are written and then read back, so the local values follow the
        // controller.
        WriteSettings(0, 256);
        ReadSettingValues();
    }
    if (m.saveTemperaturePressure) {
        m.saveTemperaturePressure = 0;
        if (HasLogHandler()) Log("\n\nZapis temperatury i ciśnienia kalibracji\n\n", kMagenta);
        const double map = GetLiveParameter(kManifoldPressure).value;
        const double gasPressure = GetLiveParameter(kGasPressure).value - (absolutePressure_ ? map : 0);
        StoreSettingValue(48, Byte(GetLiveParameter(kGasTemperature).value + 128.0L));
        // Gas pressure is stored relative, in 0.01 bar, and clamped to 255. The manifold pressure
        // below is masked instead of clamped, so 2.6 bar gives 260 & 255 = 4.
        StoreSettingValue(49, Byte(static_cast<long double>(gasPressure) * 100));
        StoreSettingValue(50, Byte(GetLiveParameter(kReducerTemperature).value + 128.0L));
        StoreSettingValue(51, int(util::TruncExtended(static_cast<long double>(map) * 100) & 0xFF));
        WriteSettings(0, 256);
        ReadSettingValues();
        return true;
    }
    if (m.setIdleMultiplier) {
        m.setIdleMultiplier = 0;
        const int value = m.idleMultiplierRequest;
        // The request is kept in setting 65, written to setting 54, and sent as command 15
        // truncated to a byte.
        StoreSettingValue(65, value);
        WriteSetting(54, value);
        if (HasLogHandler()) Log("Ustawienie Mnożnika 2D - KALIBRACJA", kGrey);
        SendControlCommand(15, std::uint8_t(value));
        return true;
    }
    return false;
}
