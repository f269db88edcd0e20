#pragma once
// The small engine model behind the live frames: what a test scripts so that
// the program sees given readings, in physical units.
#include <array>

#include "sim/Bytes.h"

namespace sim {

enum class WorkMode : std::uint8_t { Petrol = 0, Waiting = 1, SwitchingOver = 2, Gas = 3 };

struct EngineState {
    bool ignition = true;
    WorkMode mode = WorkMode::Petrol;
    bool engineStopped = false;
    bool errors = false, secondError = false;
    bool petrolRequest = false, gasPressureLow = false, fifthFlag = false;
    std::uint8_t workStateCode = 0, workStateData = 0;

    double rpm = 800;          // RPM, sent in steps of 10
    double load = 20;          // %
    std::uint8_t mapRow = 0, mapColumn = 0;

    double map = 0.35;         // bar
    double gasPressure = 1.0;  // bar
    double lambda1 = 0.45, lambda2 = 0.45;  // V
    double gasLevel = 2.5;     // V
    std::uint8_t levelIndicator = 0x04;     // bits 0-4
    double reducerTemp = 60, gasTemp = 30;  // °C
    double battery = 14.0;     // V
    double railPressure = 0;   // V
    double controllerTemp = 35, additionalTemp = 0;  // °C
    double adc11 = 0, externalSupply = 14.0, valveVoltage = 12.0, injectorVoltage = 14.0, adc15 = 0;  // V

    // Injection times in ms, per channel; gas times count only in gas mode on
    // the channels of the gas channel mask.
    std::array<double, 8> petrolTime{3.0, 3.0, 3.0, 3.0, 3.0, 3.0, 3.0, 3.0};
    std::array<double, 8> gasTime{3.6, 3.6, 3.6, 3.6, 3.6, 3.6, 3.6, 3.6};
    std::uint8_t gasChannelMask = 0xFF;

    Bytes obdBlock;      // the controller's own OBD bytes (after the length byte)
    Bytes mapRowBlock;   // kind, row, row bytes; empty for none
    std::uint8_t calibrationMode = 0;
    bool calibrationAsked = false;  // the live request being answered asked for the calibration block
    std::uint8_t petrolActivityMask = 0;
    std::array<std::uint8_t, 5> calibrationValues{};
};

// The defaults are what a default Identity announces (Identity::liveFrameOptions).
struct LiveFrameOptions {
    std::uint8_t session = 0;
    unsigned channels = 4;
    double petrolTimeScale = 0.004;  // ms per count
    double gasTimeScale = 0.1;
    bool calibrationBlock = false;
};

// The data bytes of a live-frame reply (the frame from byte 6 on).
Bytes buildLiveData(const EngineState& state, const LiveFrameOptions& options);

}  // namespace sim
