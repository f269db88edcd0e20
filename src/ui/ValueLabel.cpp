/*
 * Paints a label's plain one-line text from a cached glyph table when PlainOneLine finds nothing
 * else that could change the pixels. PaintFromGlyphs gives PlainLineText the same rectangle and
 * alignment QLabel would use; anything it refuses falls back to QLabel::paintEvent.
 */
#include "ui/ValueLabel.h"

#include <QPainter>
#include <QPen>
#include <QRect>
#include <QTextDocument>

namespace ui {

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
    // QLabel's text rectangle; QLabel draws a plain text left to right whatever the window's direction.
    QRect r = contentsRect();
    // Inset by the margin on every side, as QLabel insets its text.
    r.adjust(margin(), margin(), -margin(), -margin());
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    return text_.Draw(painter, logicalDpiY(), r, int(alignment()) | Qt::TextForceLeftToRight, text());
}

void ValueLabel::paintEvent(QPaintEvent* event) {
    // The painter is closed at the end of this block, before QLabel opens its own on a refusal.
    if (PlainOneLine()) {
        QPainter painter(this);
        if (PaintFromGlyphs(painter)) return;
    }
    QLabel::paintEvent(event);
}

}  // namespace ui
