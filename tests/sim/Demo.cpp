#include "sim/Demo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "sim/DemoDrive.h"

namespace sim {

namespace {

// The OBD protocol setting of both sources: 1, automatic (0 would switch their OBD off).
constexpr std::size_t kObdProtocolSetting = 192;
constexpr std::uint8_t kAutomaticProtocol = 1;
// Top speed of the demo drive's loop, at its highest engine speed.
constexpr double kIdleRpm = 800, kTopRpm = 2500, kTopSpeedKmh = 90;
// The coolant runs this much warmer than the reducer it heats.
constexpr double kCoolantAboveReducer = 10;
// A calibration is over once the program has not asked for its block for this long.
constexpr Micros kCalibrationQuiet = 10'000'000;

std::uint8_t byteOf(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }
Bytes word(double v) {
    const long w = std::clamp(std::lround(v), 0L, 65535L);
    return {static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w & 0xFF)};
}

unsigned number(const std::string& text) { return static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 0)); }

}  // namespace

std::optional<DemoOptions> parseDemoOptions(const std::vector<std::string>& words) {
    DemoOptions o;
    o.config.logLimit = 1000;  // a long session polls ten times a second
    bool slave = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& arg = words[i];
        const bool hasValue = i + 1 < words.size();
        const std::string value = hasValue ? words[i + 1] : std::string();
        const bool takesValue = arg == "--panel" || arg == "--model" || arg == "--channels" || arg == "--build" ||
                                arg == "--link";
        if (takesValue) {
            if (!hasValue) return std::nullopt;
            ++i;
        }
        if (arg == "--paced") o.config.bytePeriod = kBytePeriod19200;
        else if (arg == "--slave") slave = true;
        else if (arg == "--no-obd") o.config.obdModule = false;
        else if (arg == "--panel") {
            if (value == "none") o.config.panel.reset();
            else if (value == "classic") o.config.panel = PanelKind::Classic;
            else if (value == "rgb") o.config.panel = PanelKind::Rgb;
            else return std::nullopt;
        } else if (arg == "--model") o.config.master.modelType = static_cast<std::uint8_t>(number(value));
        else if (arg == "--channels") o.config.master.channels = static_cast<std::uint8_t>(number(value));
        else if (arg == "--build") o.config.master.firmwareBuild = static_cast<std::uint8_t>(number(value));
        else if (arg == "--bootloader") o.config.master.bootloader = true;
        else if (arg == "--link") o.link = value;
        else if (arg == "--animate") o.animate = true;
        else if (arg == "--verbose") o.verbose = true;
        else return std::nullopt;
    }
    if (slave) {
        // The slave mirrors the master's options, with a serial of its own.
        o.config.slave = o.config.master;
        o.config.slave->serial = "SIM-0000-0002";
    }
    return o;
}

void followEngine(ObdVehicle& car, const EngineState& e) {
    const double drive = std::clamp((e.rpm - kIdleRpm) / (kTopRpm - kIdleRpm), 0.0, 1.0);
    car.values[0x04] = {byteOf(e.load * 255 / 100)};
    car.values[0x05] = {byteOf(e.reducerTemp + kCoolantAboveReducer + 40)};
    // The ECU's short-term trims swing with the lambda probes; the long-term ones stay a little rich.
    car.values[0x06] = {byteOf(128 + (e.lambda1 > 0.45 ? -3 : 3))};
    car.values[0x07] = {byteOf(128 - 4)};
    car.values[0x0C] = word(e.rpm * 4);
    car.values[0x0D] = {byteOf(kTopSpeedKmh * drive)};
    car.values[0x10] = word((2.0 + 18.0 * drive) * 100);  // g/s x 100
    car.values[0x11] = {byteOf((12 + 40 * drive) * 255 / 100)};
}

Demo::Demo(Bus& bus, bool animate) : bus_(bus), engine_(bus.master()) {
    ObdVehicle& car = bus.obdVehicle();
    // Closed loop on bank 1, the OBD-II standard, no distance with the lamp on; the rest follows the engine.
    car.values = {{0x01, {0x00, 0x07, 0x65, 0x00}}, {0x03, {0x02, 0x00}}, {0x1C, {0x06}}, {0x21, {0x00, 0x00}}};
    followEngine(car, bus.master().engine());
    car.required = {0x0C, 0x0D, 0x05};
    car.stored = {{0x01, 0x71}, {0x04, 0x20}};  // P0171, P0420
    car.pending = {{0x03, 0x00}};               // P0300
    car.permanent = {{0x04, 0x20}};
    car.pluggedToController = true;
    if (ObdModule* module = bus.obdModule()) module->settings[kObdProtocolSetting] = kAutomaticProtocol;
    bus.master().memory().area(Controller::kSettingValuesArea)[kObdProtocolSetting] = kAutomaticProtocol;
    // While the program calibrates (it asks for the calibration block now and then, and sets the
    // calibration mode for its tests) the car idles, as the calibration asks the installer to let it.
    engine_.script = [this, &car, animate](EngineState& e, Micros now) {
        if (e.calibrationAsked || e.calibrationMode != 0) lastCalibrating_ = now;
        const bool calibrating = lastCalibrating_ >= 0 && now - lastCalibrating_ < kCalibrationQuiet;
        if (animate) (calibrating ? demoIdle : demoDrive)(e, now);
        followEngine(car, e);
    };
    if (animate && bus.slave()) bus.slave()->engineScript = demoDrive;
}

Demo::~Demo() {
    if (bus_.slave()) bus_.slave()->engineScript = nullptr;
}

}  // namespace sim
