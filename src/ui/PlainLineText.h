#pragma once
// A one-line plain text drawn in a rectangle exactly where and as
// QPainter::drawText(rect, flags, text) draws it, but from the glyphs its
// font's table looked up once (ui/PlainLineGlyphs.h) instead of being laid out
// and shaped again on every paint. Only on the raster engine (an image, a
// widget's backing store), whose drawing of those glyphs is the layout's;
// everything else is refused and left to drawText. GUI thread only.
#include <QPointF>
#include <QRectF>
#include <QStringView>
#include <memory>

#include "ui/PlainLineGlyphs.h"

class QPainter;

namespace ui {

// Whether the painter draws a glyph run as it draws a laid-out text: the raster engine (an image, a widget's
// backing store; a recording or printing engine keeps text as text), left to right (the tables hold no letter
// written right to left; leftToRight: the caller forces that direction whatever the painter's).
bool DrawsGlyphsAsText(QPainter& painter, bool leftToRight);

class PlainLineText {
public:
    // Draws text in the painter's font and pen as drawText(rect, flags, text) on a device of that dots per
    // inch; false (nothing drawn) for what only the text layout draws so: flags other than an alignment and
    // Qt::TextForceLeftToRight, a painter laid out right to left without that flag, a decorated or spaced font, a text
    // the glyph table refuses, a line whose cut at the rectangle's edge its exact width would decide.
    bool Draw(QPainter& painter, int dpi, const QRectF& rect, int flags, QStringView text);
    // Shapes text in the painter's font on a device of that dots per inch as the text layout would (leftToRight:
    // whatever the painter's direction); false for what only the text layout draws so. Then Advance and DrawAt.
    bool Shape(QPainter& painter, int dpi, QStringView text, bool leftToRight);
    // The shaped line's width, as the layout aligns it.
    qreal Advance() const { return line_.advance; }
    // Draws the shaped line with its baseline starting at origin.
    void DrawAt(QPainter& painter, const QPointF& origin);
    // The texts drawn from the glyph table so far.
    int Drawn() const { return drawn_; }

private:
    std::shared_ptr<PlainLineGlyphs> glyphs_;
    PlainLine line_;
    int drawn_ = 0;
};

}  // namespace ui
