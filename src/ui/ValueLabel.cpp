#include "ui/ValueLabel.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QStyle>
#include <QTextDocument>

namespace ui {

namespace {

// The text layout's fixed-point coordinate (1/64 pixel), cut toward zero as the layout cuts it.
qreal LayoutCoordinate(qreal x) { return qreal(int(x * 64)) / 64; }

}  // namespace

ValueLabel::ValueLabel(QWidget* parent) : QLabel(parent) {}

bool ValueLabel::PlainOneLine() const {
    constexpr Qt::TextInteractionFlags kTextControl =
        Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable;
    return !text().isEmpty() && isEnabled() && !wordWrap() && frameShape() == QFrame::NoFrame && indent() <= 0 &&
           !buddy() && !(textInteractionFlags() & kTextControl) && !testAttribute(Qt::WA_StyleSheet) &&
           !(alignment() & (Qt::AlignJustify | Qt::AlignBaseline)) &&
           (textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text())));
}

bool ValueLabel::PaintFromGlyphs(QPainter& painter) {
    const int dpi = logicalDpiY();
    if (!glyphs_ || glyphs_->Dpi() != dpi || !(glyphs_->Font() == painter.font()))
        glyphs_ = PlainLineGlyphs::Of(painter.font(), dpi);
    if (!glyphs_->Shape(text(), line_)) return false;
    // QLabel's text rectangle, and its place for the line in it as the text layout computes it.
    QRect r = contentsRect();
    r.adjust(margin(), margin(), -margin(), -margin());
    const int align = QStyle::visualAlignment(Qt::LeftToRight, alignment());
    const qreal height = glyphs_->Ascent() + glyphs_->Descent();
    qreal yoff = 0;
    if (align & Qt::AlignBottom)
        yoff = r.height() - height;
    else if (align & Qt::AlignVCenter)
        yoff = (r.height() - height) / 2;
    const auto xoff = [&](qreal width) -> qreal {
        if (align & Qt::AlignRight) return r.width() - width;
        if (align & Qt::AlignHCenter) return (r.width() - width) / 2;
        return 0;
    };
    // The layout cuts the line to the rectangle when the line's box (its advance and the last glyph's ink)
    // stands out of it; where that box's exact width would decide, QLabel paints.
    const auto fits = [&](qreal width) {
        return QRectF(r).contains(QRectF(r.x() + xoff(width), r.y() + yoff, width, height));
    };
    const bool fitsWhole = fits(line_.advance + line_.overhang + qreal(1) / 64);
    if (fitsWhole != fits(line_.advance)) return false;
    QGlyphRun run;
    run.setRawFont(glyphs_->RawFont());
    run.setGlyphIndexes(line_.glyphs);
    run.setPositions(line_.positions);
    const QPointF origin(LayoutCoordinate(r.x() + xoff(line_.advance)),
                         LayoutCoordinate(r.y() + yoff) + glyphs_->Ascent());
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    if (!fitsWhole) painter.setClipRect(r, Qt::IntersectClip);
    painter.drawGlyphRun(origin, run);
    return true;
}

void ValueLabel::paintEvent(QPaintEvent* event) {
    if (PlainOneLine()) {
        QPainter painter(this);
        if (PaintFromGlyphs(painter)) {
            ++glyphPaints_;
            return;
        }
    }
    QLabel::paintEvent(event);
}

}  // namespace ui
