/*
 * Converts maps between the controller's rows of rowWidth bytes and a 32 x 32 image, in both
 * directions; a rowWidth of zero returns the buffer untouched (filled or zeroed).
 */
#include "sim/MapLayout.h"

namespace sim {

Bytes mapImage(ByteView controllerMap, unsigned rowWidth, std::uint8_t fill) {
    Bytes image(kMapSide * kMapSide, fill);
    if (rowWidth == 0) return image;
    for (unsigned row = 0; row < kMapSide; ++row)
        for (unsigned column = 0; column < kMapSide && column < rowWidth; ++column) {
            // With rowWidth 20, cell row 3, column 5 comes from byte 65; columns past rowWidth or
            // bytes past the map keep the fill.
            const std::size_t from = std::size_t{row} * rowWidth + column;
            if (from < controllerMap.size()) image[row * kMapSide + column] = controllerMap[from];
        }
    return image;
}

Bytes controllerMap(ByteView image, unsigned rowWidth, std::size_t size) {
    Bytes bytes(size, 0);
    if (rowWidth == 0) return bytes;
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t row = i / rowWidth, column = i % rowWidth;
        const std::size_t from = row * kMapSide + column;
        // Columns at or beyond 32 have no image cell and stay 0.
        if (column < kMapSide && from < image.size()) bytes[i] = image[from];
    }
    return bytes;
}

}  // namespace sim
