/*
 * Works out where a square gauge draws its arc, needle, caption and value from the window's size.
 * It turns values into angles and finds the pixels a needle can touch. TDialPlace gives the
 * places, and TNeedleBox models the needle as a rotated rectangle. The box gives both a repaint
 * rectangle and an overlap test. InkBands finds the caption's rows by comparing a picture with and
 * without it.
 */
#include "pages/GaugeDial.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// How far past its stroke a needle's antialiased edge may still tint a pixel, with room for the
// rasteriser's rounding.
constexpr double kAntialiasReach = 2;
constexpr double kNeedleLength = 0.8;  // of the dial's radius
}  // namespace

// The smaller side sets the size, and the dial is inset by 8% on every side. For a 300x250 window,
// side is 250, the dial is the square from (20,20) with side 210, and the radius is 105.
TDialPlace::TDialPlace(QSize size, const TGaugeLook& look)
    : side(std::min(size.width(), size.height())),
      dial(side * 0.08, side * 0.08, side * 0.84, side * 0.84),
      centre(dial.center()),
      radius(dial.width() / 2),
      minimum(look.minimum),
      span(look.maximum - look.minimum) {}

double TDialPlace::AngleOf(double value) const {
    // An empty or reversed span puts every value at the start. With minimum 0 and span 10, the
    // value 5 gives share 0.5, so 225 - 135 = 90 degrees, straight up.
    const double share = span > 0 ? std::clamp((value - minimum) / span, 0.0, 1.0) : 0.0;
    return kStartDegrees - share * kSweepDegrees;
}

// A side of 300 gives a 6-pixel needle, and small dials keep at least 2.
int TDialPlace::NeedleWidth() const { return std::max(2, side / 50); }

QPointF TDialPlace::NeedleTip(double angle) const {
    const double rad = angle * M_PI / 180;
    // The y term is negated because screen y grows downward while the angle runs
    // counter-clockwise.
    return centre + QPointF(std::cos(rad), -std::sin(rad)) * radius * kNeedleLength;
}

QFont TDialPlace::ScaleFont(QFont font) const {
    font.setPixelSize(std::max(8, side / 20));
    return font;
}

int TDialPlace::ValuePixelSize() const { return std::max(8, side / 12); }

QFont TDialPlace::ValueFont(QFont font) const {
    font.setPixelSize(ValuePixelSize());
    font.setBold(true);
    return font;
}

QRectF TDialPlace::CaptionBox() const { return QRectF(0, centre.y() + radius * 0.15, side, side * 0.16); }

QRectF TDialPlace::ValueBox() const { return QRectF(0, centre.y() + radius * 0.5, side, side * 0.12); }

QRect TDialPlace::ValueBand(int width) const {
    // The digits stand centred in their box; a line of them is never taller than two of the font's sizes.
    const double reach = ValuePixelSize();
    const QRectF box = ValueBox();
    return QRectF(0, box.top() - reach, width, box.height() + 2 * reach).toAlignedRect();
}

// The needle is held as the centre of its stroke, a unit direction and two half-extents. Each
// half-extent is grown by half the pen and the antialiasing reach.
TNeedleBox::TNeedleBox(const TDialPlace& place, double angle) {
    const double rad = angle * M_PI / 180;
    along_ = QPointF(std::cos(rad), -std::sin(rad));
    const double length = place.radius * kNeedleLength;
    middle_ = place.centre + along_ * (length / 2);
    // The pen's square caps reach half its width past either end.
    const double halfPen = place.NeedleWidth() / 2.0;
    halfLength_ = length / 2 + halfPen + kAntialiasReach;
    halfWidth_ = halfPen + kAntialiasReach;
}

QRect TNeedleBox::Bounds() const {
    const double ax = std::abs(along_.x()), ay = std::abs(along_.y());
    // The extent on each axis of a rectangle rotated along along_ is the sum of both half-extents
    // projected onto that axis.
    const double ex = halfLength_ * ax + halfWidth_ * ay;
    const double ey = halfLength_ * ay + halfWidth_ * ax;
    return QRectF(middle_.x() - ex, middle_.y() - ey, 2 * ex, 2 * ey).toAlignedRect();
}

bool TNeedleBox::Meets(const QRectF& rect) const {
    // Two convex shapes meet unless one of their four edge directions separates them.
    const double ax = std::abs(along_.x()), ay = std::abs(along_.y());
    const double rx = rect.width() / 2, ry = rect.height() / 2;
    const QPointF d = middle_ - rect.center();
    // Four separating-axis tests: the rectangle's x and y axes, then the needle's length and its
    // cross direction.
    if (std::abs(d.x()) > rx + halfLength_ * ax + halfWidth_ * ay) return false;
    if (std::abs(d.y()) > ry + halfLength_ * ay + halfWidth_ * ax) return false;
    const double onAlong = d.x() * along_.x() + d.y() * along_.y();
    if (std::abs(onAlong) > halfLength_ + rx * ax + ry * ay) return false;
    const double across = -d.x() * along_.y() + d.y() * along_.x();
    return std::abs(across) <= halfWidth_ + rx * ay + ry * ax;
}

std::vector<QRectF> InkBands(const QImage& without, const QImage& with) {
    std::vector<QRectF> bands;
    // Pictures of different size or format, or not 32-bit, give no bands.
    if (without.size() != with.size() || without.format() != with.format() || without.depth() != 32) return bands;
    const double ratio = with.devicePixelRatio();
    QRect band;
    const auto close = [&] {
        if (!band.isNull())
            bands.emplace_back(band.x() / ratio, band.y() / ratio, band.width() / ratio, band.height() / ratio);
        band = QRect();
    };
    const int width = with.width();
    for (int y = 0; y < with.height(); ++y) {
        const auto* a = reinterpret_cast<const quint32*>(without.constScanLine(y));
        const auto* b = reinterpret_cast<const quint32*>(with.constScanLine(y));
        // An identical row ends the current band. The scans below need no bounds checks because
        // memcmp has found a differing pixel in the row.
        if (std::memcmp(a, b, std::size_t(width) * sizeof(quint32)) == 0) {
            close();
            continue;
        }
        int left = 0, right = width - 1;
        while (a[left] == b[left]) ++left;
        while (a[right] == b[right]) --right;
        // A band is the union of each differing row's span, so its width covers the widest row in
        // it.
        band |= QRect(left, y, right - left + 1, 1);
    }
    close();
    return bands;
}
