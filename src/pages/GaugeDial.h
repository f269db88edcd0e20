#pragma once
// Where a gauge window draws its dial, needle, caption and value, and which
// pixels a needle can touch: the arithmetic that lets a new value repaint only
// the places it changes. Widget-free.
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <vector>

#include "pages/GaugeLook.h"

// The dial sweeps 270 degrees, starting at the lower left.
inline constexpr double kSweepDegrees = 270;
inline constexpr double kStartDegrees = 225;

// Where a gauge of this size draws its parts, and the angle of a value on its dial.
struct TDialPlace {
    int side;
    QRectF dial;
    QPointF centre;
    double radius;
    double minimum, span;

    TDialPlace(QSize size, const TGaugeLook& look);
    // Degrees, counter-clockwise from three o'clock; values off the scale stop at its ends.
    double AngleOf(double value) const;
    int NeedleWidth() const;
    QPointF NeedleTip(double angle) const;
    // The font of the scale's numbers and the caption, and the value's bold digits.
    QFont ScaleFont(QFont font) const;
    QFont ValueFont(QFont font) const;
    int ValuePixelSize() const;
    // The boxes the caption and the value are laid out in.
    QRectF CaptionBox() const;
    QRectF ValueBox() const;
    // Every pixel the value's digits can cover, across the given width.
    QRect ValueBand(int width) const;
};

// The pixels a needle can touch: its stroke with square caps, grown by the antialiasing's reach.
class TNeedleBox {
public:
    TNeedleBox(const TDialPlace& place, double angle);
    QRect Bounds() const;
    // Whether the needle can touch a pixel whose centre lies in the rectangle.
    bool Meets(const QRectF& rect) const;

private:
    QPointF middle_, along_;
    double halfLength_, halfWidth_;
};

// The rows where two pictures of one size differ, in bands of rows without a
// same row between them, in device-independent pixels: where a caption drawn
// on one of them put its ink.
std::vector<QRectF> InkBands(const QImage& without, const QImage& with);
