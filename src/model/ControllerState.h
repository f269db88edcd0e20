#pragma once
// Link and identification state of the model that several topics share.
#include <cstdint>
#include <string>
#include <vector>

#include "model/Calibration.h"

enum TLinkStage : std::int32_t {
    lsIdle = 0,
    lsIdentified = 1,
    lsSettingsTable = 2,
    lsSettingValues = 3,
    lsErrorBlock = 4,
    lsVehicleInfo = 5,
    lsHistory = 6,
    lsPetrolMap = 7,
    lsGasMap = 8,
    lsMultiplierTable = 9,
    lsLive = 10,
};

// Work modes of the current transmission.
enum TWorkMode : std::int32_t {
    wmPetrol = 1,
    wmGas = 2,
    wmWaiting = 3,
    wmSwitchingOver = 4,
    wmFirmware = 5,
    wmDualFuel = 6,
    wmObdFirmware = 7,
    wmPetrolAdding = 8,
};

// One wait reason: the controller waits for something, or went back to petrol
// for a reason. The code is also the key of its text in language section [15].
using TZdarzenia = std::int32_t;

// The state that live frames keep up to date.
struct TTransmisjaBiezaca {
    std::int32_t linkStatus = 1;  // 1 no connection ... 9 switch panel; 3 on every live frame
    std::int32_t workMode = wmPetrol;  // TWorkMode
    std::int32_t ignition = 1;    // 1 off, 2 on
    std::int32_t frameSession = 0;  // byte 6 of the last frame
    std::uint8_t errors = 0;        // controller errors present
    std::uint8_t secondError = 0;
    std::uint8_t anyError = 0;
    std::uint8_t fifthStateFlag = 0;  // state byte bit 5: the gas injectors are being heated
    std::uint8_t liveData = 0;  // non-zero while live frames arrive
    std::uint8_t gasPressureMinimum = 0;
    std::uint8_t engineStopped = 0;
    std::uint8_t petrolRequest = 0;
    std::int32_t indicatorLevel = 0;          // switch-panel level shown: -1 dark, 0-4
    std::int32_t reportedIndicatorLevel = 0;  // as reported, or -1
    std::int32_t buttonLampPhase = 0;         // 0 or 1
    std::int32_t workStateCode = 0;
    std::int32_t workStateData = 0;
    std::vector<TZdarzenia> waitReasons;  // rebuilt on every frame
    std::uint32_t channelMask = 255;      // bit n = gas channel n + 1 enabled
    std::int32_t obdLinkState = -1;
    std::int32_t obdProtocol = -1;
    std::int32_t obdNumber4 = 0;  // last non-zero OBD block bytes 4 and 5
    std::int32_t obdNumber5 = 0;
    std::int32_t calibrationMode = 0;  // of the last frame; 0 without a calibration block
    std::int32_t injectionType = 0;    // 0 sequential, 1 semi-sequential, 2 full group, -1 not determined
    double calibrationValues[5] = {};
    std::int32_t lastWorkStateEvent = 0;  // what ceWorkStateEvent announces
    TKalibracjaPanel calibration;  // the automatic calibration's panel
};

// What the administration log shows; everything is on at start.
struct TLogOptions {
    std::uint32_t traffic = 3;  // bit 0 live-frame traffic, bit 1 receive speed
    std::uint8_t liveObd = 1;
    std::uint8_t echo = 1;
    std::uint8_t workState = 1;
};

// The decoded identification of the active controller.
struct TInformacjeSterownik {
    bool bootloader = false;
    std::int32_t modelType = 0;     // byte 1
    std::int32_t variant = 0;       // byte 2
    std::int32_t versionMajor = 0;  // byte 3
    std::int32_t channels = 0;      // byte 4
    std::int32_t productLine = 0;   // byte 5
    std::string serial;
    std::int32_t role = 0;
    std::int32_t roleByte = 0;
    std::int32_t firmwareBuild = 0;  // byte 47
    std::string productionDate;
    // Bytes 57, 58-59, 60, 61, 62-63, 64, 65, 66, 69, 72, 73-74, 78, 82, 83,
    // 68, then the live-record position and its companion.
    std::int32_t numbers[17] = {};
    std::string brand;
    std::string modelName;
    std::string versionText;
    std::string fullName;
    std::string displayText;
    bool needsNewerProgram = false;
    bool needsNewerFirmware = false;
    std::int32_t number = 0;  // byte 84
};

// Where OBD data comes from, and its flags.
struct TObslugaOBD {
    std::uint8_t flag1 = 0;
    std::uint8_t flag2 = 0;
    std::int32_t source = 0;  // TObdSource: 0 none, 1 the controller's own OBD, 2 the OBD module, 3 both
    std::int32_t ecuCount = 0;     // ECUs the OBD source found on the car
    std::int32_t selectedEcu = 0;  // 1-based; 0 none
    std::uint32_t ecuAddresses[5] = {};
    std::string text;  // the ECU list as "$18DA10F1 $18DA18F1"
};

// How the main window draws a switch panel.
struct TSwitchPanelLayout {
    std::int32_t kind = 0;  // the picture family (generation)
    // Picture width and height, button left, top, width, height, fuel-state mark x, y.
    std::int32_t numbers[8] = {};
    std::int16_t panelKind = -1;  // -1 none, 0 classic, 1 RGB

    std::int32_t pictureWidth() const { return numbers[0]; }
    std::int32_t pictureHeight() const { return numbers[1]; }
    std::int32_t buttonLeft() const { return numbers[2]; }
    std::int32_t buttonTop() const { return numbers[3]; }
    std::int32_t buttonWidth() const { return numbers[4]; }
    std::int32_t buttonHeight() const { return numbers[5]; }
    std::int32_t stateMarkX() const { return numbers[6]; }
    std::int32_t stateMarkY() const { return numbers[7]; }
    // Which picture shows the panel: the family plus the kind (none counts as classic).
    std::int32_t pictureSum() const { return kind + (panelKind < 0 ? 0 : panelKind); }
};
