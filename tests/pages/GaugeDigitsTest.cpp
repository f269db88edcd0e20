// A gauge's digits drawn from the glyph table are exactly the pixels
// QPainter::drawText draws for them: a table of digit texts (signs, both
// decimal separators, units, values off the scale, texts wider than the box)
// in the value font of every gauge size, in the digits' box and in boxes that
// cut them or stand at odd places, painted as the gauge paints them (over its
// face, antialiased, clipped to the digits' band) at one, one and a half and
// two device pixels per pixel, compared pixel for pixel;
// the plain digits take the glyph table's way, not drawText's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <vector>

#include "pages/GaugeDial.h"
#include "ui/PlainLineText.h"

namespace {

constexpr int kDpi = 96;

// The digits in the gauge's painter state; with text set, through the glyph table (drawText where it refuses).
QImage Digits(qreal ratio, const QFont& font, const QRectF& box, const QRect& band, int flags, const QString& text,
              ui::PlainLineText* glyphs, int& drawnFromGlyphs) {
    // The rows from just above the band down, from an even row: whole device pixels at every resolution.
    const int top = band.top() & ~1;
    QImage picture((QSizeF(band.right() + 8, band.bottom() - top + 8) * ratio).toSize(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.translate(0, -top);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(band);
    p.setFont(font);
    p.setPen(Qt::black);
    if (glyphs && glyphs->Draw(p, kDpi, box, flags, text))
        ++drawnFromGlyphs;
    else
        p.drawText(box, flags, text);
    return picture;
}

TEST(GaugeDigits, DrawnFromTheGlyphTableTheyAreDrawTextsPixels) {
    const std::vector<const char16_t*> texts = {
        u"0.000", u"2.450", u"-12.5", u"-0,75", u"4,99", u"1234.5", u"-40.0", u"180.0", u"0.98 \u03BB",
        u"12.3 V", u"2,5 bar", u"87 \u00B0C", u"150.04", u"-5.04", u"99999.999", u"-",  u"7.0 ", u"x1000 rpm",
    };
    long cases = 0, differing = 0;
    int drawnFromGlyphs = 0;
    TGaugeLook look;
    for (qreal ratio : {1.0, 1.5, 2.0})
    for (int side : {100, 130, 157, 200, 220, 250, 263, 300, 413}) {
        const TDialPlace place(QSize(side, side), look);
        const QFont font = place.ValueFont(QApplication::font());
        const QRectF box = place.ValueBox();
        const QRect band = place.ValueBand(side);
        const struct {
            QRectF box;
            int flags;
        } boxes[] = {
            {box, Qt::AlignCenter},                                       // as the gauge draws them
            {box.translated(0.3, 0.45), Qt::AlignCenter},                 // at odd fractions
            {box.adjusted(side * 0.4, 0, -side * 0.4, 0), Qt::AlignCenter},  // narrower than most: cut
            {box.adjusted(1.7, -2.2, -3.1, 0.6), Qt::AlignRight | Qt::AlignBottom},
            {box.adjusted(2.5, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop},
        };
        ui::PlainLineText glyphs;
        for (const auto& b : boxes)
            for (const char16_t* raw : texts) {
                const QString text = QString::fromUtf16(raw);
                int unused = 0;
                const QImage expected = Digits(ratio, font, b.box, band, b.flags, text, nullptr, unused);
                const QImage actual = Digits(ratio, font, b.box, band, b.flags, text, &glyphs, drawnFromGlyphs);
                ++cases;
                if (actual != expected) {
                    ++differing;
                    ADD_FAILURE() << "ratio " << ratio << ", side " << side << ", box " << b.box.x() << "," << b.box.y() << " "
                                  << b.box.width() << "x" << b.box.height() << ", flags 0x" << std::hex << b.flags
                                  << std::dec << ": \"" << text.toStdString() << "\"";
                }
            }
    }
    EXPECT_EQ(differing, 0) << "of " << cases;
    // Most are drawn from the glyph table (the rest, at the edge of their cut, by drawText): the comparison is
    // about the table's drawing.
    EXPECT_GT(drawnFromGlyphs, cases * 2 / 3) << drawnFromGlyphs << " of " << cases;
}

// What only the text layout draws so is refused, and drawn by nobody: flags beyond the alignment, a window
// laid out right to left (its bidirectional order may move a sign), a decorated font, a text of two lines.
TEST(GaugeDigits, WhatTheTableCannotDrawExactlyIsLeftToDrawText) {
    QImage picture(200, 60, QImage::Format_RGB32);
    const QRectF box(0, 0, 200, 60);
    const struct {
        const char* why;
        int flags;
        Qt::LayoutDirection direction;
        bool underline;
        const char16_t* text;
    } cases[] = {
        {"mnemonic", Qt::AlignCenter | Qt::TextShowMnemonic, Qt::LeftToRight, false, u"1.5"},
        {"no clip", Qt::AlignCenter | Qt::TextDontClip, Qt::LeftToRight, false, u"1.5"},
        {"right to left", Qt::AlignCenter, Qt::RightToLeft, false, u"-1.5"},
        {"underlined", Qt::AlignCenter, Qt::LeftToRight, true, u"1.5"},
        {"two lines", Qt::AlignCenter, Qt::LeftToRight, false, u"1.5\n2"},
        {"tab", Qt::AlignCenter, Qt::LeftToRight, false, u"1\t5"},
        {"empty", Qt::AlignCenter, Qt::LeftToRight, false, u""},
    };
    ui::PlainLineText glyphs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        picture.fill(Qt::white);
        const QImage blank = picture.copy();
        QPainter p(&picture);
        QFont font = QApplication::font();
        font.setPixelSize(20);
        font.setUnderline(c.underline);
        p.setFont(font);
        p.setLayoutDirection(c.direction);
        EXPECT_FALSE(glyphs.Draw(p, kDpi, box, c.flags, QString::fromUtf16(c.text)));
        p.end();
        EXPECT_EQ(picture, blank);
    }
}

}  // namespace
