#include "ui/PlainLineText.h"

#include <QFont>
#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>
#include <QPointF>
#include <QStyle>

namespace ui {

namespace {

// The text layout's fixed-point coordinate (1/64 pixel), cut toward zero as the layout cuts it.
qreal LayoutCoordinate(qreal x) { return qreal(int(x * 64)) / 64; }

// Flags that change nothing but where a left-to-right line stands.
constexpr int kPlacingFlags = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignAbsolute | Qt::AlignTop |
                              Qt::AlignBottom | Qt::AlignVCenter | Qt::TextForceLeftToRight;

}  // namespace

bool DrawsGlyphsAsText(QPainter& painter, bool leftToRight) {
    if (!leftToRight && painter.layoutDirection() == Qt::RightToLeft) return false;
    return painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
}

bool PlainLineText::Shape(QPainter& painter, int dpi, QStringView text, bool leftToRight) {
    if (!DrawsGlyphsAsText(painter, leftToRight)) return false;
    const QFont& font = painter.font();
    if (!glyphs_ || glyphs_->Dpi() != dpi || !(glyphs_->Font() == font)) glyphs_ = PlainLineGlyphs::Of(font, dpi);
    return glyphs_->Shape(text, line_);
}

void PlainLineText::DrawAt(QPainter& painter, const QPointF& origin) {
    ++drawn_;
    if (line_.glyphs.isEmpty()) return;  // blanks only: nothing to draw
    QGlyphRun run;
    run.setRawFont(glyphs_->RawFont());
    run.setGlyphIndexes(line_.glyphs);
    run.setPositions(line_.positions);
    painter.drawGlyphRun(origin, run);
}

bool PlainLineText::Draw(QPainter& painter, int dpi, const QRectF& rect, int flags, QStringView text) {
    if ((flags & ~kPlacingFlags) != 0) return false;
    if (!Shape(painter, dpi, text, flags & Qt::TextForceLeftToRight)) return false;
    // The line's place in the rectangle as the text layout computes it.
    const int align = QStyle::visualAlignment(Qt::LeftToRight, Qt::Alignment(flags & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)));
    const qreal height = glyphs_->Ascent() + glyphs_->Descent();
    qreal yoff = 0;
    if (align & Qt::AlignBottom)
        yoff = rect.height() - height;
    else if (align & Qt::AlignVCenter)
        yoff = (rect.height() - height) / 2;
    const auto xoff = [&](qreal width) -> qreal {
        if (align & Qt::AlignRight) return rect.width() - width;
        if (align & Qt::AlignHCenter) return (rect.width() - width) / 2;
        return 0;
    };
    // The layout cuts the line to the rectangle when the line's box (its advance and the last glyph's ink)
    // stands out of it; where that box's exact width would decide, drawText draws.
    const auto fits = [&](qreal width) {
        return rect.contains(QRectF(rect.x() + xoff(width), rect.y() + yoff, width, height));
    };
    const bool fitsWhole = fits(line_.advance + line_.overhang + qreal(1) / 64);
    if (fitsWhole != fits(line_.advance)) return false;
    const QPointF origin(LayoutCoordinate(rect.x() + xoff(line_.advance)),
                         LayoutCoordinate(rect.y() + yoff) + glyphs_->Ascent());
    if (fitsWhole) {
        DrawAt(painter, origin);
        return true;
    }
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    DrawAt(painter, origin);
    painter.restore();
    return true;
}

}  // namespace ui
