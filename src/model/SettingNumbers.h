#pragma once
// The settings and mode codes the model's own logic reads or writes, and
// those that more than one page follows, named once for every file that
// needs them.
#include <cstdint>

namespace model::setting {

inline constexpr int kEngineType = 0;
inline constexpr int kCylinderCount = 1;
inline constexpr int kInjectionType = 4;
inline constexpr int kBoostPressure = 7;
inline constexpr int kFuelType = 8;
inline constexpr int kInjectorType = 9;
inline constexpr int kGasLevelSensor = 15;
// The gas level sensor's thresholds: settings 16 to 19, the sensor voltages of levels 1 to 4.
inline constexpr int kFirstGasLevelThreshold = 16;
inline constexpr int kGasLevelThresholds = 4;
inline constexpr int kMafSource = 20;
// The multiplier the calibration tunes and the idle slider writes.
inline constexpr int kTrackedMultiplier = 55;
// One bit per calibration stage that has finished.
inline constexpr int kStageBits = 61;
inline constexpr int kControlAlgorithm = 63;
inline constexpr int kSwitchType = 112;
inline constexpr int kSwitchOverMode = 125;
// The OBD settings: the OBD source's own, each device (the controller, the OBD module) keeping its own.
inline constexpr int kFirstObdSetting = 192;
inline constexpr int kLastObdSetting = 239;
inline constexpr bool IsObdSetting(int id) { return id >= kFirstObdSetting && id <= kLastObdSetting; }
inline constexpr int kObdProtocol = 192;
// The OBD protocol dialog's fields, four settings each: the ECU address (200-203, laid out by
// model/EcuAddressLayout.h) and the user PIDs (208-211).
inline constexpr int kEcuAddress = 200;
inline constexpr int kFirstUserPid = 208;
inline constexpr int kObdDialogFieldSize = 4;

// The controller's working mode while it calibrates.
inline constexpr std::uint8_t kCalibrationMode = 160;

}  // namespace model::setting

namespace model {
// The caption of the model's messages and the sender of its reports.
inline constexpr char kProductName[] = "HALVANE System";
}  // namespace model
