#pragma once
// Factory settings of the simulated controller: its settings table (area 6,
// four bytes per id: default, flags, minimum, maximum) and the values (area 8).
#include "sim/Memory.h"

namespace sim {

// Fills area 6 with the controller's settings table and area 8 with its
// defaults; the cylinder count (setting 1) follows the channel count.
void loadFactorySettings(Memory& memory, std::uint8_t channels);
// Area 8 from the defaults held in area 6 (what the factory-settings command does).
void restoreDefaults(Memory& memory);

}  // namespace sim
