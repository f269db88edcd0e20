#include "pages/GaugeDial.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>

namespace {

// Every pixel a needle tints lies in its box's bounds and is one the box says it may touch, at every
// size and all round the dial: what the window repaints for a needle and where it may cross the caption.
TEST(GaugeDial, ANeedleTintsNoPixelOutsideItsBox) {
    TGaugeLook look;
    look.minimum = 0;
    look.maximum = 100;
    for (int side : {100, 157, 220, 300, 413}) {
        const TDialPlace place(QSize(side, side), look);
        for (double value = -5; value <= 105; value += 2.5) {
            SCOPED_TRACE(testing::Message() << "side " << side << ", value " << value);
            const double angle = place.AngleOf(value);
            QImage picture(side, side, QImage::Format_RGB32);
            picture.fill(Qt::white);
            {
                QPainter p(&picture);
                p.setRenderHint(QPainter::Antialiasing);
                p.setPen(QPen(Qt::darkRed, place.NeedleWidth()));
                p.drawLine(place.centre, place.NeedleTip(angle));
            }
            const TNeedleBox box(place, angle);
            int tinted = 0, outside = 0, missed = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    if (picture.pixel(x, y) == QColor(Qt::white).rgb()) continue;
                    ++tinted;
                    outside += !box.Bounds().contains(x, y);
                    missed += !box.Meets(QRectF(x, y, 1, 1));
                }
            EXPECT_GT(tinted, 0);
            EXPECT_EQ(outside, 0);
            EXPECT_EQ(missed, 0);
        }
    }
}

// The box is the needle's, not its bounding rectangle's: a slanted needle does not meet what lies in the
// corners of its bounds.
TEST(GaugeDial, ASlantedNeedleMeetsOnlyWhatLiesAlongIt) {
    TGaugeLook look;
    const TDialPlace place(QSize(300, 300), look);
    const TNeedleBox box(place, 45);  // towards the upper right
    const QRect bounds = box.Bounds();
    const struct {
        QRectF rect;
        bool meets;
    } cases[] = {
        {QRectF(place.centre, QSizeF(1, 1)), true},                           // its root
        {QRectF(place.NeedleTip(45), QSizeF(1, 1)), true},                    // its tip
        {QRectF(bounds.topLeft(), QSizeF(10, 10)), false},                    // the upper left corner
        {QRectF(bounds.bottomRight() - QPoint(10, 10), QSizeF(10, 10)), false},  // the lower right corner
        {QRectF(0, 0, 300, 20), false},                                       // above its tip
        {QRectF(0, place.centre.y() + 10, 300, 40), false},                   // below its root: the caption's place
    };
    for (const auto& c : cases) EXPECT_EQ(box.Meets(c.rect), c.meets) << c.rect.x() << "," << c.rect.y();
}

// A caption's ink, in bands of rows: two lines with a blank row between them are two bands, exactly
// the rows and columns that differ; pictures that do not differ have none.
TEST(GaugeDial, InkBandsAreTheRowsThatDiffer) {
    QImage without(40, 30, QImage::Format_RGB32);
    without.fill(Qt::white);
    QImage with = without.copy();
    with.setPixel(5, 3, qRgb(0, 0, 0));
    with.setPixel(12, 4, qRgb(9, 9, 9));
    with.setPixel(20, 10, qRgb(0, 0, 0));
    with.setPixel(30, 11, qRgb(0, 0, 0));
    EXPECT_EQ(InkBands(without, with), (std::vector<QRectF>{QRectF(5, 3, 8, 2), QRectF(20, 10, 11, 2)}));
    EXPECT_TRUE(InkBands(without, without).empty());
    with.setDevicePixelRatio(2);  // device pixels count half
    without.setDevicePixelRatio(2);
    EXPECT_EQ(InkBands(without, with).front(), QRectF(2.5, 1.5, 4, 1));
}

}  // namespace
