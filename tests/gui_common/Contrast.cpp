#include "gui_common/Contrast.h"

#include <QImage>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>

#include "gui_common/ReferenceImage.h"

namespace gui_test {

namespace {

// The pixels an editor's frame leaves for its value, on each side.
constexpr int kFrame = 3;

// The relative luminance of a colour (sRGB channels made linear, weighted by the eye's sensitivity).
double Luminance(QRgb rgb) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How often each colour is drawn in the area.
std::map<QRgb, int> ColourCounts(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    return counts;
}

// How often each colour is drawn inside the editor's frame, left of the strip.
std::map<QRgb, int> ColourCounts(QWidget* editor, int rightStrip) {
    const QImage image = Render(editor);
    return ColourCounts(image,
                        QRect(kFrame, kFrame, image.width() - rightStrip - 2 * kFrame, image.height() - 2 * kFrame));
}

QRgb MostCommon(const std::map<QRgb, int>& counts) {
    return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

double ValueContrast(const std::map<QRgb, int>& counts) {
    if (counts.empty()) return 1;
    const QRgb background = MostCommon(counts);
    double most = 1;
    for (const auto& [colour, count] : counts)
        most = std::max(most, Contrast(colour, background));
    return most;
}

}  // namespace

QRgb DrawnBackground(QWidget* editor, int rightStrip) {
    const auto counts = ColourCounts(editor, rightStrip);
    return counts.empty() ? QRgb(0) : MostCommon(counts);
}

double ValueContrast(QWidget* editor, int rightStrip) { return ValueContrast(ColourCounts(editor, rightStrip)); }

double ValueContrast(const QImage& image, const QRect& area) { return ValueContrast(ColourCounts(image, area)); }

}  // namespace gui_test
