#pragma once
// Maps travel in the controller's row width (identification byte 78); the
// program holds them as 32 x 32. These convert, so that a test can compare the
// simulator's memory with the program's images or load a 32 x 32 map into it.
#include "sim/Bytes.h"

namespace sim {

constexpr unsigned kMapSide = 32;

// The 32 x 32 image of a map held in rows of rowWidth bytes; cells the
// controller does not have get the fill value.
Bytes mapImage(ByteView controllerMap, unsigned rowWidth, std::uint8_t fill);
// The controller's bytes (size of them, rows of rowWidth) of a 32 x 32 image.
Bytes controllerMap(ByteView image, unsigned rowWidth, std::size_t size = 500);

}  // namespace sim
