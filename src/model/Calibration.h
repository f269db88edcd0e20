#pragma once
// The automatic calibration's records: what its panel shows (part of the
// current transmission), its measurements (TKalibracjaWyniki) and the state of
// the machine between two live frames.
#include <cstdint>
#include <map>
#include <vector>

// What the calibration panel shows. The seven numbers keep the order in which
// the administration window lists them.
struct TKalibracjaPanel {
    std::int32_t stage = 0;  // 0-16
    std::int32_t phase = 0;  // 0 none, 1 settings test, 2 connection test, 3 idle calibration
    std::int32_t faultCode = 0;
    std::int32_t frameCounter = 0;  // frames in the current stage
    std::int32_t savedSwitchOverMode = 0;  // setting 125 before the connection test
    std::int32_t progress = 0;  // stage x 10
    std::int32_t stepMaximum = 0;
    std::int32_t stepMinimum = 0;
    std::int32_t stepPosition = 0;
    std::int32_t subPhase = 0;  // 1-10 during the idle calibration
    std::int32_t subPhaseCount = 0;
    std::int32_t noticeCode = 0;  // -1 none, 0-5 the question the panel asks
    std::uint8_t sliderVisible = 0;
    std::uint8_t sliderValue = 0;
    double multiplier = 0;        // setting 55
    double meanCurrentTime = 0;   // ms, petrol, this frame
    double referenceTime = 0;     // ms, petrol on petrol at idle
    double meanAveragedTime = 0;  // ms, running average
    double difference = 0;        // reference minus current mean, ms
    double idleMultiplier = 0;    // setting 54 / 100
    double correctionStep = 0;    // last step / 100
};

// The four deviations in percent of one frame of the connection test.
struct TTestPodlaczeniaBiezaceParametry {
    double speed = 0, load = 0, map = 0, gasPressure = 0;
};

// A running average and its accumulator.
struct TSredniaKalibracji {
    double average = 0, accumulator = 0;
};

struct TKalibracjaWyniki {
    static constexpr int kChannels = 8;
    // Speed, load, MAP, gas pressure, reducer temperature: the order of the averages.
    enum Value { kSpeed, kLoad, kMap, kGasPressure, kReducerTemperature, kValues };

    double currentTimes[kChannels] = {};  // P1-P8 of this frame, ms
    double multiplierFilter = 0;
    TSredniaKalibracji averages[kValues] = {};
    double averagedTimes[kChannels] = {};
    double averagedAccumulators[kChannels] = {};
    double settingsReference[kChannels] = {};
    double averagedCopy[kChannels] = {};
    double settingsDeviations[kChannels] = {};  // percent
    std::vector<std::int32_t> failingInjectors;  // 1-based gas injectors
    double connectionReference[kChannels] = {};
    double referenceValues[4] = {};    // speed, load, MAP, gas pressure
    double currentDeviations[4] = {};  // percent, same order
    double channelDeviations[kChannels][kChannels] = {};  // [injector under test][petrol channel]
    std::map<std::int32_t, TTestPodlaczeniaBiezaceParametry> injectorResults;
    std::int32_t agreements = 0;
    std::vector<double> idleSamples;
    double minimum = 100, maximum = -100;
    double meanAveragedTime = 0, meanCurrentTime = 0, referenceTime = 0;
};

namespace model {

// The fault that ends a calibration when the connect procedure starts again (a reply lost
// past its retries, a frame of another session): the run does not carry over to the new link.
inline constexpr std::int32_t kLinkRestartFault = 14;

// The machine's own state between frames; all zero until a start.
struct CalibrationMachine {
    std::uint8_t succeeded = 0;
    std::uint8_t acceptSpeed = 0, acceptMap = 0, acceptTemperature = 0;
    std::uint8_t settingsTest = 0, connectionTest = 0, withoutPressureCheck = 0, allInjectors = 0;
    std::int32_t wantedFuel = 0;  // 1 petrol, 2 gas
    std::int32_t waitCounter = 0;
    std::uint8_t waitingLogged = 0;
    std::int32_t pause = 0;
    std::uint8_t pauseLogged = 0;
    std::int32_t injectorIndex = 0;
    std::int32_t injectorFrames = 0;
    std::uint8_t measuring = 0;
    std::uint8_t countPause = 0;
    std::int32_t storedMultiplier = 0;
    std::uint8_t resetAverages = 0, saveTemperaturePressure = 0, setIdleMultiplier = 0, saveCalibration = 0;
    std::int32_t idleMultiplierRequest = 0;
    std::int32_t faultCylinder = 0;  // 1-based channel of faults 11 and 12
};

}  // namespace model
