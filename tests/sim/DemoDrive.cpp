#include "sim/DemoDrive.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim {

namespace {

// The readings of the loop at its phase (0 idle, 1 part load) that no engine model gives: load,
// manifold pressure, the map cell, the temperatures as the car warms up, gas pressure, lambdas.
void drivePoint(EngineState& e, double seconds, double phase) {
    e.load = 15 + 50 * phase;
    e.map = 0.30 + 0.60 * phase;
    e.mapRow = static_cast<std::uint8_t>(phase * 31);
    // The reducer warms up over the first two minutes.
    e.reducerTemp = 20 + 55 * std::min(1.0, seconds / 120);
    e.gasTemp = 15 + 15 * std::min(1.0, seconds / 120);
    e.gasPressure = 1.0 + 0.15 * phase;
    // The lambda probes swing rich and lean about once a second.
    e.lambda1 = std::fmod(seconds, 1.0) < 0.5 ? 0.8 : 0.1;
    e.lambda2 = std::fmod(seconds + 0.3, 1.0) < 0.5 ? 0.8 : 0.1;
}

}  // namespace

void demoDrive(EngineState& e, Micros now) {
    const double seconds = static_cast<double>(now) / 1e6;
    // A 20-second cycle from idle to part load and back.
    const double phase = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * seconds / 20);
    drivePoint(e, seconds, phase);
    e.rpm = 800 + 1700 * phase;
    e.mapColumn = static_cast<std::uint8_t>((e.rpm - 800) / 1700 * 31);
    for (std::size_t c = 0; c < e.petrolTime.size(); ++c) {
        e.petrolTime[c] = 2.5 + 6.0 * phase + 0.05 * static_cast<double>(c);
        e.gasTime[c] = e.petrolTime[c] * 1.2;
    }
    if (e.mode == WorkMode::Petrol && e.reducerTemp >= 35 && e.rpm >= 1200) e.mode = WorkMode::Gas;
}

void demoIdle(EngineState& e, Micros now) {
    drivePoint(e, static_cast<double>(now) / 1e6, 0);
    e.mapColumn = 0;
}

}  // namespace sim
