#include "ui/FontHeight.h"

#include <QFont>
#include <QFontMetrics>
#include <algorithm>

namespace ui {

namespace {
constexpr int kRoundingPixel = 1;
}  // namespace

void SetLineHeight(QFont& font, int h) {
    h = std::max(h, 1);
    font.setPixelSize(h);
    // The line's share above the em differs by family: scaled once, then stepped down to be sure. A
    // label lays its line out at fractional ascent and descent, rounded up: a pixel is kept for that.
    const auto line = [&font] { return QFontMetrics(font).lineSpacing() + kRoundingPixel; };
    int pixels = std::max(1, h * h / std::max(line(), 1));
    for (font.setPixelSize(pixels); pixels > 1 && line() > h; font.setPixelSize(--pixels)) {}
}

}  // namespace ui
