#pragma once
// An engine idling on the simulated controller, as the automatic calibration
// sees it: the car's ECU trims its petrol injection time until the mixture is
// right, so on gas that time shows how well the gas dose fits. Each cylinder
// gets petrol when its gas injector is off (not on gas, or masked out) and the
// dose of the gas injectors that feed it when on; the dose follows the idle
// multiplier the controller was given (command 15). A cylinder left without
// fuel misfires and the speed drops.
#include <array>
#include <functional>
#include <random>

#include "sim/Controller.h"

namespace sim {

struct IdleEngineModel {
    unsigned cylinders = 4;         // petrol injectors that fire
    double idleRpm = 800;
    double petrolMs = 3.0;          // the ECU's petrol time at idle on petrol
    // The idle multiplier at which the gas dose equals the petrol dose.
    double matchingMultiplier = 132;
    double noiseMs = 0.006;         // uniform, on every petrol time of a frame
    Micros settleTime = 1'000'000;  // time constant of the ECU's fuel trim
    std::array<double, 8> gasFlow{1, 1, 1, 1, 1, 1, 1, 1};  // 1 sound, 0 dead
    std::array<unsigned, 8> gasCylinder{0, 1, 2, 3, 4, 5, 6, 7};  // the cylinder each gas injector feeds
    // A petrol time that swings by this fraction up and down on alternate frames.
    std::array<double, 8> petrolWobble{};
    int injectionType = 0;  // 0 sequential, 1 semi-sequential, 2 full group
};

class IdleEngine {
public:
    // Takes over the controller's engine script and its change-over (1) and
    // idle-multiplier (15) commands for as long as it lives.
    explicit IdleEngine(Controller& controller, IdleEngineModel model = {});
    ~IdleEngine();
    IdleEngine(const IdleEngine&) = delete;
    IdleEngine& operator=(const IdleEngine&) = delete;

    IdleEngineModel& model() { return model_; }
    // Readings a test scripts on top of the engine's, before every frame.
    std::function<void(EngineState&, Micros)> script;
    // The ECU's petrol time now, before noise.
    double petrolTime() const { return trim_; }
    int idleMultiplier() const { return multiplier_; }

private:
    void frame(EngineState& engine, Micros now);

    Controller& controller_;
    IdleEngineModel model_;
    int multiplier_;
    double trim_;
    Micros last_ = -1;
    unsigned frames_ = 0;
    std::mt19937 random_{7};
};

}  // namespace sim
