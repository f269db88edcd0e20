#pragma once
// Link and identification state of the model that several topics share.
#include <cstdint>
#include <string>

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

// The state that live frames keep up to date; the live-frame decoding adds
// its own fields.
struct TTransmisjaBiezaca {
    std::int32_t linkStatus = 1;  // 1 no connection ... 9 switch panel
    std::int32_t workMode = 1;    // 1 petrol, 2 gas ...
    std::int32_t ignition = 1;    // 1 off, 2 on
    std::uint8_t liveData = 0;    // non-zero while live frames arrive
    std::uint32_t channelMask = 255;
    std::int32_t obdLinkState = -1;
    std::int32_t obdProtocol = -1;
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
    std::int32_t source = 0;  // 0 none, 1 the controller's own OBD, 2 the OBD module
    std::int32_t value1 = 0;
    std::int32_t value2 = 0;
    std::string text;
};

// How the main window draws a switch panel.
struct TSwitchPanelLayout {
    std::int32_t kind = 0;
    std::int32_t numbers[8] = {};
    std::int16_t panelKind = -1;  // -1 none, 0 classic, 1 RGB
};
