#pragma once
// What halvane-sim plays for an installer trying the program without a car,
// so that every page works: a car behind both OBD sources (the protocol set
// to automatic in each, live values that follow the engine, trouble codes of
// each kind) and an engine that answers the automatic calibration (the ECU
// trims its petrol time, IdleEngine.h). With --animate the car drives in a
// loop (DemoDrive.h) and idles while the controller calibrates. The program
// and the end-to-end test of the recipe share it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/Bus.h"
#include "sim/IdleEngine.h"

namespace sim {

struct DemoOptions {
    BusConfig config;
    std::string link;  // also make this path a symbolic link to the terminal
    bool verbose = false, animate = false;
};

// halvane-sim's command line (the words after the program's name); nullopt for
// --help, an unknown word or an option without its value.
std::optional<DemoOptions> parseDemoOptions(const std::vector<std::string>& words);

// The car's OBD values as the engine's readings give them (engine speed, load,
// coolant, vehicle speed, air flow, throttle, fuel trims).
void followEngine(ObdVehicle& car, const EngineState& engine);

class Demo {
public:
    // Sets the devices of the bus up for trying the program; keeps the bus's engines until it goes.
    Demo(Bus& bus, bool animate);
    ~Demo();
    Demo(const Demo&) = delete;
    Demo& operator=(const Demo&) = delete;

private:
    Bus& bus_;
    IdleEngine engine_;
    Micros lastCalibrating_ = -1;  // the last frame of a calibration
};

}  // namespace sim
