// The oscilloscope's texts drawn from the glyph table are exactly drawText's:
// a table of texts (the trace labels as the scope writes them in several
// languages, signs, both decimal separators, units, the degree sign, blanks
// at the end, the cursor's and the time span's texts, kerned and ligated
// pairs) in the scope's fonts, each written at several places by the scope's
// text writer and by QPainter::drawText at the same baseline, on a coloured
// ground, compared pixel for pixel; the plain texts take the table's way.
#include <gtest/gtest.h>

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QPoint>
#include <QRect>
#include <QString>
#include <string>
#include <vector>

#include "controls/ScopeText.h"
#include "gui_common/GuiHarness.h"
#include "ui/VclColor.h"

namespace {

struct Look {
    const char* name;
    QFont font;
};

std::vector<Look> Looks() {
    const QFont harness = gui_test::HarnessFont();  // the application's font in the tests
    QFont bold = harness;                             // the time span's
    bold.setBold(true);
    QFont nine(QStringLiteral("DejaVu Sans"), 9);
    QFont nineBold = nine;
    nineBold.setBold(true);
    QFont pixels(QStringLiteral("DejaVu Sans"));
    pixels.setPixelSize(13);
    QFont kerned(QStringLiteral("Lato"), 10);  // kerning pairs: some texts are refused
    QFont underlined = harness;                 // a decoration only drawText draws
    underlined.setUnderline(true);
    return {{"harness", harness}, {"harness bold", bold}, {"9 pt", nine},     {"9 pt bold", nineBold},
            {"13 px", pixels},    {"Lato", kerned},       {"underlined", underlined}};
}

const std::vector<QPoint> kPlaces = {{0, 0}, {3, 7}, {282, 131}, {137, 44}};

const std::vector<std::string> kTexts = {
    "RPM= 850 [rpm]",
    "Gas p.= 1.25 [bar]",
    "Ci\u015Bn. g.= -0,75 [bar]",
    "\u0422. \u0440\u0435\u0434.= 87 [\u00B0C]",
    "\u0398. \u03BC\u03B5\u03B9\u03C9\u03C4\u03AE= -12,5 [\u00B0F]",
    "L1= 0.95 [V]",
    "Load= 100.0 [%]",
    "Red. t.= -   ",  // a temperature below the sensor's range
    "L2= 14.7           ",  // the cursor's AFR
    "P1=3.21ms         ",  // the cursor's value
    "T. ster.=-40\u00B0C         ",
    "1.500 s",  // the cursor's time
    "500 [ms]",  // the time span
    "35 [psi]",
    "AV Ty= 7.1 [Wa]",
    "fi fl office= 1 [fi]",
    "   ",
    "",
};

constexpr QRgb kGround = 0xFF3C7850;  // not white: the white box shows

// The text written at (x, y) into a picture of the scope's format, by drawText or by the scope's writer.
QImage Written(const QFont& font, QPoint at, const std::string& text, bool onWhite, TScopeText* writer) {
    QImage image(420, 160, QImage::Format_RGB32);
    image.fill(kGround);
    QPainter p(&image);
    p.setFont(font);
    const ui::TColor colour = ui::Rgb(200, 0, 120);
    if (writer) {
        writer->Out(p, at.x(), at.y(), text, colour, onWhite);
        return image;
    }
    const QString s = QString::fromStdString(text);
    const QFontMetrics metrics(p.font());
    if (onWhite) p.fillRect(QRect(at.x(), at.y(), metrics.horizontalAdvance(s), metrics.height()), Qt::white);
    p.setPen(ui::ToQColor(colour));
    p.drawText(at.x(), at.y() + metrics.ascent(), s);
    return image;
}

TEST(ScopeText, DrawsExactlyTheDrawTextPixelsForEveryFontPlaceAndText) {
    TScopeText writer;
    long cases = 0, differing = 0;
    for (const Look& look : Looks())
        for (const QPoint at : kPlaces)
            for (const std::string& text : kTexts)
                for (const bool onWhite : {false, true}) {
                    ++cases;
                    if (Written(look.font, at, text, onWhite, &writer) != Written(look.font, at, text, onWhite, nullptr)) {
                        ++differing;
                        ADD_FAILURE() << look.name << " at " << at.x() << "," << at.y() << (onWhite ? " on white" : "")
                                      << ": \"" << text << "\"";
                    }
                }
    EXPECT_EQ(differing, 0) << "of " << cases;
    // The comparison is about the table's drawing: most texts take it (kerned pairs, ligatures, a
    // decorated font and the empty text go to drawText).
    EXPECT_GT(writer.GlyphDraws(), cases / 2) << writer.GlyphDraws() << " of " << cases;
}

// A painter laying text out right to left reorders a label's brackets and signs: drawText draws those.
TEST(ScopeText, RightToLeftPainterDrawsAsDrawText) {
    TScopeText writer;
    const QFont font = gui_test::HarnessFont();
    for (const std::string& text : {std::string("RPM= -850 [rpm]"), std::string("Gas p.= 1.25 [bar]")}) {
        QImage expected(200, 30, QImage::Format_RGB32), actual(200, 30, QImage::Format_RGB32);
        for (QImage* image : {&expected, &actual}) {
            image->fill(kGround);
            QPainter p(image);
            p.setFont(font);
            p.setLayoutDirection(Qt::RightToLeft);
            if (image == &actual) {
                writer.Out(p, 4, 5, text, ui::clBlack);
                continue;
            }
            p.setPen(Qt::black);
            p.drawText(4, 5 + QFontMetrics(p.font()).ascent(), QString::fromStdString(text));
        }
        EXPECT_EQ(actual, expected) << text;
    }
    EXPECT_EQ(writer.GlyphDraws(), 0);
}

// A painter that records (a picture, a printer, the tests' text finder) keeps a label as text, not as glyphs.
TEST(ScopeText, ARecordingPainterKeepsTheTextsAsText) {
    TScopeText writer;
    QPicture picture;
    {
        QPainter p(&picture);
        p.setFont(gui_test::HarnessFont());
        writer.Out(p, 4, 5, "Gas p.= 18.1 [psi]", ui::clBlack);
        writer.Out(p, 4, 25, "RPM= 850 [rpm]", ui::clBlack, true);
    }
    EXPECT_EQ(writer.GlyphDraws(), 0);
}

}  // namespace
