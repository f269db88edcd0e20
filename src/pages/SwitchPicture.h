#pragma once
// The RGB switch panel's picture, composed from greyscale LED masks coloured
// with a settings block and blended onto the panel; one LED can be
// highlighted. And the hit test that names the LED under a point of the large
// picture. LEDs: 0 the button, 1-4 the level LEDs (block LED index n - 1).
#include <QImage>
#include <array>
#include <cstdint>
#include <vector>

#include "model/SwitchPanelBlock.h"

namespace pages {

// Layer 0 the panel (with alpha), 1 the button LED mask, 2-5 the masks of
// level LEDs 1-4, and in the large set 6-10 the highlight masks of LEDs 0-4.
// Masks are kept as their red channel, one byte a pixel; a layer the set
// lacks is a null image and is skipped.
struct SwitchLayers {
    static constexpr int kLedLayers = 5;
    static constexpr int kHighlightBase = 6;
    std::vector<QImage> layers;

    // The program's pictures: small 96 x 96 (layers 0-5), large 256 x 256 (0-10).
    static const SwitchLayers& Small();
    static const SwitchLayers& Large();
    // A set from pictures; masks are reduced to their red channel.
    static SwitchLayers FromImages(const std::vector<QImage>& pictures);
};

// One colour per LED, red in the low byte, then green, blue and the
// highlight's opacity in the top byte (0: none).
using SwitchHighlights = std::array<std::uint32_t, SwitchLayers::kLedLayers>;
// The large preview's mark of the LED under the mouse.
inline constexpr std::uint32_t kLedUnderMouseHighlight = 0x80DBC27E;

// How an LED colour (red in the low byte) is drawn: blue lifts green a
// little, then the colour is stretched to full brightness and its darkness
// becomes transparency over the panel.
struct SwitchLedDrive {
    std::uint32_t red = 0, green = 0, blue = 0;
    std::uint32_t opacity = 0;  // 0-255
};
SwitchLedDrive SwitchLedDriveOf(std::uint32_t colour);

// Level 0 petrol (level LEDs off), 1 the reserve (block level 0), 2-5 fuel
// levels 1-4; anything above 5 draws the level LEDs off too. Fuel state 0
// petrol, otherwise gas: the button's colour. Without a block the level LEDs
// are off and the button is green on gas, off on petrol.
QImage ComposeSwitchPicture(const SwitchLayers& set, const SwitchHighlights* highlights,
                            const model::switchblock::Block* block, int level, int fuelState);

// x, y as fractions of the large picture: 0 inside the round button at the
// centre, 1-4 the level LED whose highlight mask is strongest there (a later
// LED wins a tie), -1 for none or a point outside the picture.
int SwitchPictureHitTest(const SwitchLayers& large, double x, double y);

}  // namespace pages
