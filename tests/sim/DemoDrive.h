#pragma once
// A car warming up and driving in a loop, for trying the program: readings
// that move, and the switch to gas once the reducer is warm. Install it as a
// controller's engine script.
#include "sim/EngineState.h"

namespace sim {

void demoDrive(EngineState& engine, Micros now);

}  // namespace sim
