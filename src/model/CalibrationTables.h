#pragma once
// The three byte tables of the calibration's multiplier tracking: gas density
// against absolute pressure and against gas temperature, and the reciprocal
// that turns their product into a multiplier. An index outside a table reads
// its nearest end.
#include <cstdint>

namespace model::calibration {

// Absolute gas pressure in 0.01 bar plus the engine's offset (768 entries).
std::uint8_t PressureTableEntry(int index);
// Gas temperature + 128 (256 entries): the density factor x 128.
std::uint8_t TemperatureTableEntry(int index);
// About 10000 / index (256 entries).
std::uint8_t InverseTableEntry(int index);

}  // namespace model::calibration
