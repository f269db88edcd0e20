#pragma once
// A car warming up and driving in a loop, for trying the program: readings
// that move, and the switch to gas once the reducer is warm. Install it as a
// controller's engine script.
#include "sim/EngineState.h"

namespace sim {

void demoDrive(EngineState& engine, Micros now);
// The same car idling, still warming up: the readings of the loop's idle point
// but the engine speed and injection times, which an engine model gives.
void demoIdle(EngineState& engine, Micros now);

}  // namespace sim
