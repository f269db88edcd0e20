// The value label paints exactly the pixels of a QLabel: a table of texts
// (signs, separators, units, degree sign, words in Latin, Greek and Cyrillic,
// kerned and ligated pairs, texts wider than the label) in the fonts and
// alignments the live values use, each drawn by a QLabel and by a value label
// of the same font, alignment, margins, background and size, standing in a
// window at the same place, compared pixel for pixel; the plain values take
// the glyph table's way, not QLabel's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QWidget>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "ui/FontHeight.h"
#include "ui/ValueLabel.h"

namespace {

struct Look {
    const char* name;
    int lineHeight;  // the font's line, as the readings fit it; 0: the name font of 9 points
    bool bold;
};

struct Cell {
    int width, height;
    Qt::Alignment align;
    QMargins margins;
    bool opaque;  // a background of its own, as the live values have
};

// The label in a window of its own at an odd place (glyphs are placed in the window's coordinates).
// glyphPaints: the value label's paints from the glyph table (none for a QLabel).
template <typename Label>
QImage Drawn(const Look& look, const Cell& cell, const QString& text, int* glyphPaints = nullptr) {
    QWidget window;
    window.resize(cell.width + 9, cell.height + 8);
    QPalette windowColours = window.palette();
    windowColours.setColor(QPalette::Window, QColor(236, 233, 216));
    window.setPalette(windowColours);
    window.setAutoFillBackground(true);
    auto* label = new Label(&window);
    QFont font = QApplication::font();
    if (look.lineHeight > 0)
        ui::SetLineHeight(font, look.lineHeight);
    else
        font.setPointSize(9);
    font.setBold(look.bold);
    label->setFont(font);
    label->setAlignment(cell.align);
    label->setContentsMargins(cell.margins);
    if (cell.opaque) {
        QPalette white = label->palette();
        white.setColor(QPalette::Window, Qt::white);
        label->setPalette(white);
        label->setAutoFillBackground(true);
    }
    label->setGeometry(5, 3, cell.width, cell.height);
    label->setText(text);
    QImage image = window.grab().toImage();
    if constexpr (std::is_same_v<Label, ui::ValueLabel>)
        if (glyphPaints) *glyphPaints += label->GlyphPaints();
    return image;
}

// The values' bold fonts at every line height the readings fit them to, a plain one and the names' font.
std::vector<Look> Looks() {
    std::vector<Look> looks = {{"line 17", 17, false}, {"name font", 0, false}};
    for (int line = 8; line <= 30; ++line)
        looks.push_back({"bold line", line, true});
    return looks;
}

const std::vector<Cell> kCells = {
    {80, 17, Qt::AlignRight | Qt::AlignVCenter, {0, 0, 2, 0}, true},  // a side reading's value
    {113, 10, Qt::AlignRight | Qt::AlignVCenter, {}, true},           // a bottom-panel value in a low row
    {93, 27, Qt::AlignRight | Qt::AlignVCenter, {}, true},            // an injection-time value, odd height
    {93, 28, Qt::AlignCenter, {}, true},                              // an injection-time item's value
    {90, 17, Qt::AlignCenter, {0, 0, 2, 0}, true},
    {61, 19, Qt::AlignLeft | Qt::AlignVCenter, {3, 0, 0, 0}, false},  // a unit or name
    {47, 22, Qt::AlignRight | Qt::AlignTop, {}, true},
    {47, 23, Qt::AlignHCenter | Qt::AlignBottom, {1, 1, 1, 1}, false},
    {30, 17, Qt::AlignRight | Qt::AlignVCenter, {}, true},  // narrower than most texts: cut
    {31, 16, Qt::AlignLeft, {}, true},
};

const std::vector<const char16_t*> kTexts = {
    u"0",
    u"850",
    u"-0.5",
    u"12.3 V ",
    u"-12,75 ",
    u"14.7",
    u"1234.5 \u00B0C ",
    u"-40 \u00B0F ",
    u"100 % ",
    u"3.21 ms",
    u"0.98 \u03BB ",
    u"2.5 bar ",
    u"-",
    u"35 psi ",
    u"12\u00A0345",
    u"7.0\u00A0",
    u"\u0391\u03BD\u03C4\u03BB\u03AF\u03B1 12,5",
    u"\u0411\u0435\u043D\u0437\u0438\u043D 87 \u00B0C",
    u"Temperatura reduktora 87 \u00B0C",
    u"AV Ty 7.1 Wa",
    u"fi fl office",
    u"(x1) [3/4] +5",
    u"jaj 7/",
    u"\u0458\u0443 f",
};

TEST(ValueLabel, PaintsExactlyTheQLabelsPixelsForEveryFontAlignmentAndText) {
    long cases = 0, differing = 0;
    int glyphPaints = 0;
    for (const Look& look : Looks())
        for (const Cell& cell : kCells)
            for (const char16_t* raw : kTexts) {
                const QString text = QString::fromUtf16(raw);
                const QImage expected = Drawn<QLabel>(look, cell, text);
                const QImage actual = Drawn<ui::ValueLabel>(look, cell, text, &glyphPaints);
                ++cases;
                if (actual != expected) {
                    ++differing;
                    ADD_FAILURE() << look.name << " " << look.lineHeight << ", " << cell.width << "x" << cell.height
                                  << " align 0x" << std::hex << int(cell.align) << std::dec << ": \""
                                  << text.toStdString() << "\"";
                }
            }
    EXPECT_EQ(differing, 0) << "of " << cases;
    // Most cases are drawn from the glyph table (the rest, kerned pairs, ligatures and texts at the edge of
    // their cut, by QLabel itself): the comparison is about the table's drawing.
    EXPECT_GT(glyphPaints, cases * 2 / 3) << glyphPaints << " of " << cases;
}

}  // namespace
