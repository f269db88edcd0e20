/*
 * Draws its text on one line, cut to the current width, while reporting zero width to layouts so
 * the text never sets the window's size; the tool tip shows the full text only when something was
 * cut.
 */
#include "ui/ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace ui {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    // With the Ignored horizontal policy, the layout gives whatever width is free, regardless of
    // sizeHint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setTextFormat(Qt::PlainText);
}

QSize ElidedLabel::sizeHint() const { return {0, QLabel::sizeHint().height()}; }

QSize ElidedLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

QString ElidedLabel::shownText() const {
    const QString line = text().simplified();  // one line: a text with line breaks is not made taller
    // Uses the same area as paintEvent, the contents minus the margin on both sides, so the
    // tool-tip test matches what is drawn.
    return fontMetrics().elidedText(line, Qt::ElideRight, contentsRect().width() - 2 * margin());
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

bool ElidedLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // The whole text where it is cut short; an explicit tool tip otherwise.
        auto* help = static_cast<QHelpEvent*>(event);
        if (shownText() != text().simplified()) QToolTip::showText(help->globalPos(), text(), this);
        else if (!toolTip().isEmpty()) QToolTip::showText(help->globalPos(), toolTip(), this);
        else QToolTip::hideText();
        // Handled here so that QLabel never shows its own tool tip as well.
        return true;
    }
    return QLabel::event(event);
}

}  // namespace ui
