// Conversion between the controller's map rows and the program's 32 x 32 images.
#include <gtest/gtest.h>

#include "sim/MapLayout.h"

namespace {

using sim::Bytes;

TEST(MapLayout, NarrowRowsUnpackWithFill) {
    Bytes map(500);
    for (std::size_t i = 0; i < map.size(); ++i) map[i] = static_cast<std::uint8_t>(i % 200 + 1);
    const Bytes image = sim::mapImage(map, 25, 100);
    ASSERT_EQ(image.size(), 1024u);
    EXPECT_EQ(image[0], map[0]);
    EXPECT_EQ(image[1 * 32 + 0], map[25]);     // row 1 starts after 25 bytes
    EXPECT_EQ(image[19 * 32 + 24], map[499]);  // last cell the controller has
    EXPECT_EQ(image[0 * 32 + 25], 100);        // columns 25-31 are filled
    EXPECT_EQ(image[20 * 32 + 0], 100);        // rows 20-31 are filled
    EXPECT_EQ(sim::controllerMap(image, 25), map);
}

TEST(MapLayout, WiderRowsDropTheExtraColumns) {
    Bytes map(500, 7);
    map[32] = 9;  // column 32 of row 0 has no place in the image
    map[40] = 8;  // row 1, column 0
    const Bytes image = sim::mapImage(map, 40, 0);
    EXPECT_EQ(image[32], 8);
    EXPECT_EQ(image[12 * 32 + 19], 7);  // byte 499: row 12, column 19
    EXPECT_EQ(image[12 * 32 + 20], 0);
}

}  // namespace
