/*
 * Composes the RGB switch panel's picture from a panel layer and greyscale LED masks, and finds
 * the LED under a point of the large picture. The small and large layer sets are loaded once from
 * PNG resources through LoadLayers and FromImages, which reduce every mask to its red channel.
 * ComposeSwitchPicture copies the panel layer and, for each LED layer, takes a colour from the
 * settings block (LedColour), turns it into a drive (SwitchLedDriveOf) and blends it in
 * (BlendLed), with an optional highlight mask. SwitchPictureHitTest reads the highlight masks of
 * the large set.
 */
#include "pages/SwitchPicture.h"

#include <algorithm>

#include "platform/Resources.h"

namespace pages {

namespace sb = model::switchblock;

namespace {

constexpr int kSmallFirstId = 5016, kSmallLayers = 6;
constexpr int kLargeFirstId = 5022, kLargeLayers = 11;
// The round button of the large picture: squared distance from the centre.
constexpr double kButtonRadiusSquared = 0.064;
constexpr int kButtonLed = 0, kLevelLeds = 4;

// One byte per pixel, taken from the red channel after the picture is converted to ARGB32; green,
// blue and alpha are dropped.
QImage RedPlane(const QImage& picture) {
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    QImage plane(argb.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        std::uint8_t* out = plane.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) out[x] = std::uint8_t(qRed(in[x]));
    }
    return plane;
}

SwitchLayers LoadLayers(int firstId, int count) {
    std::vector<QImage> pictures;
    for (int i = 0; i < count; ++i) {
        QImage picture;
        // A resource that is missing or does not decode as PNG leaves a null image in its slot, so
        // the indices of the later layers do not move.
        if (const auto bytes = platform::FindResource(firstId + i))
            picture.loadFromData(bytes->data(), int(bytes->size()), "PNG");
        pictures.push_back(picture);
    }
    return SwitchLayers::FromImages(pictures);
}

std::uint32_t ColourAt(const sb::Block& block, std::size_t at) {
    // Three bytes from at onward: red in the low byte, then green, then blue, the form
    // SwitchLedDriveOf expects. The caller must keep at + 2 inside the block.
    return std::uint32_t(block[at]) | std::uint32_t(block[at + 1]) << 8 | std::uint32_t(block[at + 2]) << 16;
}

// The colour of LED layer `layer` (1 the button, 2-5 the level LEDs).
std::uint32_t LedColour(int layer, const sb::Block* block, int level, int fuelState) {
    constexpr std::uint32_t kGreen = 0x00FF00;
    if (layer == 1) {
        if (!block) return fuelState ? kGreen : 0;
        return ColourAt(*block, fuelState ? sb::kButtonGas : sb::kButtonPetrol);
    }
    // Level 0 (petrol) and any level above the block's level count leave the level LEDs dark;
    // level 1 is the block's first level (index 0), so level 3 reads LevelColour(2, layer - 2).
    if (level < 1 || level > sb::kLevels || !block) return 0;
    return ColourAt(*block, sb::LevelColour(level - 1, layer - 2));
}

// Blends one LED over the picture: the mask weighs the LED's colour, the
// highlight mask the highlight's colour, and the rest keeps the picture.
void BlendLed(QImage& picture, const QImage& mask, const QImage* highlightMask, const SwitchLedDrive& led,
              std::uint32_t highlight) {
    // The highlight's opacity is in its top byte and its colour in the three lower bytes, red
    // lowest.
    const std::uint32_t ha = highlight >> 24;
    const std::uint32_t hr = highlight & 0xFF, hg = highlight >> 8 & 0xFF, hb = highlight >> 16 & 0xFF;
    if (!highlightMask || highlightMask->isNull()) highlightMask = nullptr;
    // Nothing to draw: every pixel would keep its value.
    if (led.opacity == 0 && (!highlightMask || ha == 0)) return;
    // Only the overlap of picture and mask is drawn; a smaller mask leaves the rest of the picture
    // as it was.
    const int width = std::min(picture.width(), mask.width());
    const int height = std::min(picture.height(), mask.height());
    for (int y = 0; y < height; ++y) {
        auto* p = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const std::uint8_t* m = mask.constScanLine(y);
        const std::uint8_t* h =
            highlightMask && y < highlightMask->height() ? highlightMask->constScanLine(y) : nullptr;
        const int highlightWidth = h ? std::min(width, highlightMask->width()) : 0;
        for (int x = 0; x < width; ++x) {
            // Weights are in units of 1/65536: o is the LED's share (mask times opacity, at most
            // 65025), t what the LED leaves, hi the highlight's share of t and w the picture's.
            // With mask 255 and opacity 255, o is 65025 and t 511, so the pixel is almost all LED
            // colour. The pixel's alpha is kept.
            const std::uint32_t o = m[x] * led.opacity;
            const std::uint32_t t = 65536 - o;
            const std::uint32_t hi = x < highlightWidth ? (h[x] * t * ha) >> 16 : 0;
            const std::uint32_t w = t - hi;
            const QRgb px = p[x];
            const std::uint32_t r = (std::uint32_t(qRed(px)) * w + hr * hi + led.red * o) >> 16;
            const std::uint32_t g = (std::uint32_t(qGreen(px)) * w + hg * hi + led.green * o) >> 16;
            const std::uint32_t b = (std::uint32_t(qBlue(px)) * w + hb * hi + led.blue * o) >> 16;
            p[x] = qRgba(int(r), int(g), int(b), qAlpha(px));
        }
    }
}

}  // namespace

SwitchLayers SwitchLayers::FromImages(const std::vector<QImage>& pictures) {
    SwitchLayers set;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // The first picture stays in colour with alpha and every later one becomes a mask; a null
        // picture stays null at its own index.
        if (pictures[i].isNull()) set.layers.emplace_back();
        else if (i == 0) set.layers.push_back(pictures[i].convertToFormat(QImage::Format_ARGB32));
        else set.layers.push_back(RedPlane(pictures[i]));
    }
    return set;
}

const SwitchLayers& SwitchLayers::Small() {
    static const SwitchLayers set = LoadLayers(kSmallFirstId, kSmallLayers);
    return set;
}

const SwitchLayers& SwitchLayers::Large() {
    static const SwitchLayers set = LoadLayers(kLargeFirstId, kLargeLayers);
    return set;
}

SwitchLedDrive SwitchLedDriveOf(std::uint32_t colour) {
    // Green is raised by 3/8 of its gap to blue: a colour with blue 255 and green 0 gets green 95.
    std::uint32_t r = colour & 0xFF, g = colour >> 8 & 0xFF, b = colour >> 16 & 0xFF;
    // The panel's blue LEDs look greener than the screen's blue.
    if (b > g) g += (b - g) * 3 / 8;
    const std::uint32_t brightest = std::max({r, g, b});
    SwitchLedDrive led;
    if (brightest == 0) return led;
    // The colour is stretched so its brightest channel is 255, and its brightness becomes opacity
    // on a curve: brightest 255 gives 255, 128 gives 255 - 127 x 127 / 255 = 192. Black returns an
    // all-zero drive, which BlendLed skips.
    led.red = r * 255 / brightest;
    led.green = g * 255 / brightest;
    led.blue = b * 255 / brightest;
    led.opacity = 255 - (255 - brightest) * (255 - brightest) / 255;
    return led;
}

QImage ComposeSwitchPicture(const SwitchLayers& set, const SwitchHighlights* highlights, const sb::Block* block,
                            int level, int fuelState) {
    // A set without a panel layer gives a null image.
    if (set.layers.empty() || set.layers[0].isNull()) return QImage();
    QImage picture = set.layers[0].copy();
    for (int layer = 1; layer <= SwitchLayers::kLedLayers && layer < int(set.layers.size()); ++layer) {
        const QImage& mask = set.layers[std::size_t(layer)];
        if (mask.isNull()) continue;
        const SwitchLedDrive led = SwitchLedDriveOf(LedColour(layer, block, level, fuelState));
        // LED layer n pairs with highlight layer n + 5 and highlight colour n - 1; the small set
        // ends at layer 5, so the size check skips its highlights.
        const std::size_t highlightLayer = std::size_t(layer + SwitchLayers::kHighlightBase - 1);
        const QImage* highlightMask =
            highlights && highlightLayer < set.layers.size() ? &set.layers[highlightLayer] : nullptr;
        BlendLed(picture, mask, highlightMask, led, highlights ? (*highlights)[std::size_t(layer - 1)] : 0);
    }
    return picture;
}

int SwitchPictureHitTest(const SwitchLayers& large, double x, double y) {
    // The button is tested first, as squared distance from the centre in picture fractions; 0.064
    // is a radius of about 0.25 of the picture's width.
    if ((0.5 - x) * (0.5 - x) + (0.5 - y) * (0.5 - y) <= kButtonRadiusSquared)
        return kButtonLed;
    if (!(x >= 0 && x <= 1 && y >= 0 && y <= 1)) return -1;
    // The level LEDs are tried from 1 to 4: the strongest non-zero mask value wins, a later LED on
    // a tie, and a zero after a hit stops the search, so an LED beyond that zero is never read.
    int found = -1, best = 0;
    for (int led = 1; led <= kLevelLeds; ++led) {
        const std::size_t layer = std::size_t(SwitchLayers::kHighlightBase + led);
        if (layer >= large.layers.size() || large.layers[layer].isNull()) continue;
        const QImage& mask = large.layers[layer];
        // x or y of 1.0 is the picture's last pixel, not one past it.
        const int px = std::min(int(x * mask.width()), mask.width() - 1);
        const int py = std::min(int(y * mask.height()), mask.height() - 1);
        const int v = mask.constScanLine(py)[px];
        if (v > 0 && v >= best) {
            found = led;
            best = v;
        } else if (v == 0 && found >= 0) {
            break;
        }
    }
    return found;
}

}  // namespace pages
