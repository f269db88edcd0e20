#pragma once
// The oscilloscope's texts (trace labels, time span, cursor texts), each
// drawn exactly as QPainter::drawText at a baseline point draws it, but from
// its font's glyph table (ui/PlainLineText.h) instead of being laid out and
// shaped again for every sample; a text the table refuses, and every text on a
// device that keeps text as text (a recording or printing painter), goes to drawText.
// GUI thread only.
#include <QString>
#include <string>

#include "ui/PlainLineText.h"
#include "ui/VclColor.h"

class QPainter;

class TScopeText {
public:
    // Text whose top-left corner is at (x, y), as the class library writes
    // it; onWhite: on a white box of the text's advance and the font's height.
    void Out(QPainter& p, int x, int y, const std::string& text, ui::TColor colour, bool onWhite = false);
    // The texts drawn from the glyph table so far (tests).
    int GlyphDraws() const { return text_.Drawn(); }

private:
    ui::PlainLineText text_;
};
