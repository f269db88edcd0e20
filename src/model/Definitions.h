#pragma once
// The records of the model's definition tables: settings, units of measure
// and live parameters. Each table is a vector indexed directly by id.
#include <cstdint>
#include <string>

// One setting. Displayed value = (value + offset) x scale, then converted when
// the unit is a US display unit (26 or 27).
struct TNastawa {
    std::int32_t value = 0;
    std::int32_t defaultValue = 0;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    // The controller's flag byte: bits 0-1 = 1 when the controller has the
    // setting, bit 2 read-only, bit 7 = bits 4-6 hold the variant.
    std::uint8_t flags = 0;
    std::int32_t offset = 0;
    double scale = 0.0;
    std::int32_t unit = 0;
    std::string unitText;
    std::string format;
    std::uint8_t active = 1;
    std::uint8_t visible = 1;
};

struct TJednostkaMiary {
    std::int32_t id = 0;
    std::string name;
};

// One live parameter; value = (rawValue + offset) x scale.
struct TParametrBiezacy {
    std::int32_t group = 0;  // 1 main, 2 auxiliary inputs
    std::int32_t id = 0;     // 0 = empty slot
    double scale = 0.0;
    std::int32_t offset = 0;
    std::uint8_t available = 0;
    double value = 0.0;
    std::uint8_t unitSuffix = 0;
    std::uint8_t afrDisplay = 0;
    std::string name;
    std::int32_t unit = 0;
    std::string unitText;
    std::string format;
    std::uint8_t shown = 0;
    std::int32_t rawValue = 0;
};

// Unit ids the unit system switches between.
constexpr std::int32_t kUnitCelsius = 4;
constexpr std::int32_t kUnitBar = 2;
constexpr std::int32_t kUnitFahrenheit = 26;
constexpr std::int32_t kUnitPsi = 27;
