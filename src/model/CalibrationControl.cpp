// Starting, answering and ending the automatic calibration, and the commands
// that belong to it.
#include <algorithm>
#include <cstring>
#include <string>

#include "model/AdminLog.h"
#include "model/ImageReads.h"
#include "model/SettingNumbers.h"
#include "model/Sterownik.h"
#include "model/Writers.h"
#include "platform/MainThreadCheck.h"

namespace {

using namespace model::colour;

using model::setting::kCalibrationMode;
using model::setting::kControlAlgorithm;
using model::setting::kStageBits;
using model::setting::kTrackedMultiplier;
// The multiplier table is refilled with its neutral value when a calibration
// under control algorithm 1 did not finish.
constexpr std::uint8_t kNeutralMultiplier = 100;
// The multiplier curve (settings 64-95, sixteen points of x then y): the fill sets its first and last points' y.
constexpr int kFirstPointMultiplier = 65, kLastPointMultiplier = 95;

}  // namespace

int TSterownik::CalibrationCylinders() const {
    // The means need at least one cylinder; the frame has at most eight.
    return std::clamp(settings_[1].value, 1, TKalibracjaWyniki::kChannels);
}

void TSterownik::StartCalibration(bool settingsTest, bool connectionTest, bool allInjectorsAtOnce,
                                  bool withoutPressureCheck) {
    platform::CheckMainThread();
    TKalibracjaWyniki& r = calibrationResults_;
    std::fill(std::begin(r.currentTimes), std::end(r.currentTimes), 0.0);
    std::fill(std::begin(r.averages), std::end(r.averages), TSredniaKalibracji{});
    std::fill(std::begin(r.averagedTimes), std::end(r.averagedTimes), 0.0);
    std::fill(std::begin(r.averagedAccumulators), std::end(r.averagedAccumulators), 0.0);

    const TCalibrationWrites own = CalibrationWrites();
    calibrationActive_ = 1;
    // Nothing of the previous run carries over (a request it left pending included).
    calibration_ = model::CalibrationMachine{};
    calibration_.settingsTest = settingsTest;
    calibration_.connectionTest = connectionTest;
    calibration_.allInjectors = allInjectorsAtOnce;
    calibration_.withoutPressureCheck = withoutPressureCheck;
    calibration_.wantedFuel = wmPetrol;
    calibration_.storedMultiplier = settings_[kTrackedMultiplier].value;

    TKalibracjaPanel& p = transmission_.calibration;
    p.stage = p.frameCounter = p.stepPosition = 0;
    p.multiplier = p.meanCurrentTime = p.meanAveragedTime = 0;

    if (transmission_.gasPressureMinimum) SwitchToPetrol();
    SendCalibrationMode(kCalibrationMode);
    BeepCalibrationStart();
    WriteSetting(kStageBits, 0);
    AddHistoryRecord(hkCalibration);
}

void TSterownik::StopCalibration() {
    if (!calibrationActive_) return;
    const TCalibrationWrites own = CalibrationWrites();
    if (HasLogHandler()) Log("\n\nKALIBRACJA STOP\n\n", kPurple);
    calibrationActive_ = 0;
    calibration_.acceptSpeed = calibration_.acceptMap = calibration_.acceptTemperature = 0;
    calibration_.settingsTest = calibration_.connectionTest = 0;
    calibration_.withoutPressureCheck = calibration_.allInjectors = 0;
    TKalibracjaPanel& p = transmission_.calibration;
    p.stage = p.frameCounter = p.stepPosition = 0;
    SendCalibrationMode(0);
    ReadSettingValues();
    ReadMultiplierTable();
    if (!calibration_.succeeded) {
        if (HasLogHandler()) Log("Kalibracja zakończona NIEPOWODZENIEM", kRed);
        if (settings_[kControlAlgorithm].value == 1) SetMultiplierTable(kNeutralMultiplier);
    } else if (HasLogHandler()) {
        Log("Kalibracja zakończona SUKCESEM", kGreen);
    }
    SendChannelMask(255);
}

void TSterownik::SetCalibrationAnswer(int kind) {
    switch (kind) {
    case 0: calibration_.acceptSpeed = 1; break;
    case 1: calibration_.acceptMap = 1; break;
    case 2: calibration_.acceptTemperature = 1; break;
    default: break;
    }
}

void TSterownik::CalibrationFault(std::int32_t code) {
    transmission_.calibration.faultCode = code;
    RaiseEvent(ceCalibrationFault);
    StopCalibration();
}

void TSterownik::CalibrationStageDone(int n) {
    if (HasLogHandler()) Log("\n\n--------------> Etap kalibracji zakończony - " + std::to_string(n) + "\n\n", kGreen);
    WriteSetting(kStageBits, settings_[kStageBits].value | (1 << n));
}

bool TSterownik::RequestSwitchToPetrol() { return IsLive() && !calibrationActive_ && SwitchToPetrol(); }

bool TSterownik::SetMultiplierTable(std::uint8_t value) {
    if (!CanWrite(model::TWriter::MultiplierTable)) return false;
    const TWriting writing = Writing(model::TWriter::MultiplierTable);
    StoreSettingValue(kFirstPointMultiplier, value);
    StoreSettingValue(kLastPointMultiplier, value);
    std::memset(images_->multiplierTable, value, sizeof images_->multiplierTable);
    // The whole table is the value the controller fills its own with.
    imageReads_.MarkRead(model::TImage::MultiplierTable);
    if (!SendControlCommand(13, value)) return false;
    // The fill writes them in the controller: a read asked before it answers without it.
    imageReads_.Written(model::TImage::MultiplierTable);
    settingValuesOrder_.Written(kFirstPointMultiplier, 1);
    settingValuesOrder_.Written(kLastPointMultiplier, 1);
    return true;
}
