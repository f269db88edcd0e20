#pragma once
// The records the model builds from the controller's record areas: freeze
// frames (area 1), the vehicle block (area 7), the change history (area 5)
// and the error block.
#include <cstdint>
#include <string>

struct TRamkaZamrozona {
    std::int32_t code = 0;  // slot byte 0 + 28
    std::string date;       // "YYYY-MM-DD"
    double engineSpeed = 0.0;
    double manifoldPressure = 0.0;
    double gasPressure = 0.0;
    double lambda1 = 0.0;
    double lambda2 = 0.0;
    std::int32_t reducerTemperature = 0;
    std::int32_t gasTemperature = 0;
    std::int32_t engineLoad = 0;
    // Petrol and gas injection time of channels 1 to 8 in turn (ms).
    double injectionTimes[16] = {};
};

struct TInformacjeSamochod {
    std::int32_t format = 0;  // 2 marked, 1 unmarked (older)
    std::string make;
    std::string model;
    std::string vin;
    std::string engineCode;
    std::int32_t enginePower = 0;
    std::int32_t engineCapacity = 0;
    std::int32_t productionYear = 0;
    std::int32_t mileage = 0;
    std::string reducerMaker;
    std::string reducerModel;
};

// Change kinds of the history.
enum THistoryKind : std::int32_t {
    hkFirstConnection = 0,
    hkSettingsChanged = 1,
    hkErrorsErased = 2,
    hkDefaultSettings = 3,
    hkFirmwareChange = 4,
    hkVehicleData = 5,
    hkCalibration = 6,
};

struct TRekordZmiana {
    std::int32_t sequence = 0;
    double date = 0.0;  // calendar date, days since 1899-12-30
    std::int32_t kind = 0;
    std::string identity;  // upper-case hexadecimal digits
};

struct TBladSterownika {
    std::int32_t group = 0;
    std::int32_t code = 0;
    std::int32_t mark = 0;
    std::int32_t list = 0;  // 0 current, 1 stored
    std::int32_t injector = 0;
    std::int32_t counter = 0;
    std::uint8_t active = 0;
};
