#include "ui/HeldSizeItem.h"

#include <QBoxLayout>
#include <QLayout>
#include <QWidget>

namespace ui {

QSize HeldSizeItem::sizeHint() const { return {0, 0}; }

QSize HeldSizeItem::minimumSize() const { return {0, 0}; }

QSize HeldSizeItem::maximumSize() const {
    return isEmpty() ? QSize(0, 0) : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void HeldSizeItem::setGeometry(const QRect& rect) {
    QWidget* held = widget();
    if (!isEmpty() && (held->minimumSize() != rect.size() || held->maximumSize() != rect.size())) {
        // A new held size invalidates the owner, which is placing its items now: it forgets the
        // rectangle it was given (its contents rectangle, which the readings' fonts are fitted to,
        // would be empty until its next pass). The items keep their places; the rectangle is given back.
        const QRect placed = owner_.geometry();
        held->setFixedSize(rect.size());
        owner_.QLayout::setGeometry(placed);
    }
    QWidgetItem::setGeometry(rect);
}

void AddHeldSize(QBoxLayout& layout, QWidget* widget, int stretch) {
    layout.addItem(new HeldSizeItem(widget, layout));
    layout.setStretch(layout.count() - 1, stretch);
}

}  // namespace ui
