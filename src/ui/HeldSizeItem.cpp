#include "ui/HeldSizeItem.h"

#include <QBoxLayout>
#include <QWidget>

namespace ui {

QSize HeldSizeItem::sizeHint() const { return {0, 0}; }

QSize HeldSizeItem::minimumSize() const { return {0, 0}; }

QSize HeldSizeItem::maximumSize() const {
    return isEmpty() ? QSize(0, 0) : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void HeldSizeItem::setGeometry(const QRect& rect) {
    // Held before the move: a size already held asks nothing of the layout.
    if (!isEmpty()) widget()->setFixedSize(rect.size());
    QWidgetItem::setGeometry(rect);
}

void AddHeldSize(QBoxLayout& layout, QWidget* widget, int stretch) {
    layout.addItem(new HeldSizeItem(widget));
    layout.setStretch(layout.count() - 1, stretch);
}

}  // namespace ui
