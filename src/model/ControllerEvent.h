#pragma once
// The codes of the model's one notification towards the main window. Data is
// null (length 0) except for ceLiveFrame (the live-frame image, 512) and
// ceLinkClosed (the 32-bit close reason, 4). Codes above 89 are not used.
#include <cstdint>

enum TControllerEvent : std::int32_t {
    ceHandlerSet = 0,
    ceSettingChanged = 1,
    ceArchiveSaved = 2,
    ceArchiveSavedScope = 3,
    ceSettingsRead = 4,
    ceIdentified = 5,
    ceLiveFrame = 6,
    ceLinkClosed = 7,
    ceLinkStageChanged = 8,
    ceLinkIdle = 9,
    ceControllerNotFound = 10,
    ceHistoryRead = 12,
    ceErrorsRead = 13,
    ceVehicleInfoRead = 14,
    ceFirmwareProgress = 15,
    ceFirmwareDone = 16,
    ceDefaultsRestored = 17,
    ceObdPidsSupported = 19,
    ceObdPidsSelected = 20,
    ceObdStoredCodes = 21,
    ceObdPendingCodes = 22,
    ceObdPermanentCodes = 23,
    ceCalibrationFault = 24,
    ceCalibrationSuccess = 25,
    ceCalibrationStage = 26,
    ceInjectorMaskChanged = 27,
    ceCalibrationNotice = 29,
    ceCalibrationPanel = 31,
    ceObdSettingsRead = 32,
    ceMapsChanged = 33,
    ceFreezeFramesRead = 34,
    ceFreezeFramesReading = 35,
    ceSettingsLoaded = 36,
    ceMapsLoaded = 37,
    ceUploadStarted = 38,
    ceUploadStep = 39,
    ceScopeLoaded = 40,
    ceWorkLogLoaded = 41,
    ceArchiveOpenError = 43,
    ceIdentificationLoaded = 44,
    ceWorkStateEvent = 45,
    ceReportArchiveSaved = 46,
    ceWorkLogLoadedOld = 47,
    ceArchiveInvalid = 48,
    ceWorkStateEventEnd = 51,
    ceUploadRefused = 52,
    ceLinkOpening = 53,
    ceInjectorMaskSent = 56,
    ceSettingsRecomputed = 57,
    ceObdModuleInfo = 58,
    ceObdFirmwareProgress = 60,
    ceObdFirmwareDone = 61,
    ceNoConnection = 62,
    ceObdLiveFrame = 63,
    ceObdModuleOnly = 64,
    ceConnectStarted = 65,
    ceSlavePresent = 66,
    ceSlaveAbsent = 67,
    ceArchiveTooNew = 68,
    ceScopeObdLoaded = 69,
    ceObdModuleInfoLoaded = 70,
    ceObdSettingsRefresh = 71,
    // A settings upload ended without writing everything it queued (a write
    // finally lost or refused, or the link closed); the upload flag is cleared.
    ceUploadFailed = 72,
    ceNeedsNewerFirmware = 74,
    ceSwitchTestNeedsGas = 75,
    ceGasLevelSettingsWritten = 76,
    ceRefuelRegisterRead = 77,
    ceSwitchFirmwareProgress = 78,
    ceSwitchInfo = 80,
    ceSwitchSettings = 81,
    ceIgnitionWireWarning = 82,
    // Writes the device had not confirmed were dropped with the queue (the link lost or set up again, a
    // reset): TSterownik::LostWrites names them.
    ceWritesLost = 83,
    // What the link can carry changed (TSterownik::CanWriteController, CanWriteObdModule, CanWriteObdSource).
    ceWriteReachChanged = 84,
    // A read of the OBD module went unanswered past its retries: the module takes no write until it answers
    // again, the controller's link goes on (TSterownik::IsObdModuleUnanswered).
    ceObdModuleUnanswered = 85,
    // A read of the controller, of the OBD module or of the switch panel's settings block went with none of its
    // answers whole: it is tried again (the link set up again, the module or the panel asked again), and this is
    // told once until that read is answered whole.
    ceControllerAnswersCut = 88,
    ceObdModuleAnswersCut = 89,
    ceSwitchPanelAnswersCut = 90,
};

// The first code that is never used; handlers ignore it and everything above.
constexpr std::int32_t ceCodeLimit = 91;
