#pragma once
// A label for a value shown anew many times a second (the live readings). It
// paints exactly the pixels a QLabel paints, but a plain one-line text is drawn
// from glyphs the font's table looked up once (ui/PlainLineText.h) at the
// place QLabel's text layout would put them, instead of being laid out and
// shaped again on every paint: that layout was most of a live frame's
// painting. Whatever the table refuses, and every label QLabel paints another
// way (rich text, word wrap, a pixmap, a frame, an indent, a disabled look, a
// style sheet, a decorated font), is QLabel's own painting.
#include <QLabel>

#include "ui/PlainLineText.h"

class QPainter;

namespace ui {

class ValueLabel : public QLabel {
public:
    explicit ValueLabel(QWidget* parent = nullptr);

    // The paints that drew from the glyph table (the rest were QLabel's own).
    int GlyphPaints() const { return text_.Drawn(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Whether nothing about the label but its text and font can keep it from the glyph table.
    bool PlainOneLine() const;
    // Draws the text from the glyph table; false (nothing drawn) when it cannot be drawn exactly so.
    bool PaintFromGlyphs(QPainter& painter);

    PlainLineText text_;
};

}  // namespace ui
