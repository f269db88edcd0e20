/*
 * Lays out items left to right at their size hints, starting a new line where the next would pass
 * the right edge. One pass, arrange, serves both heightForWidth (measuring only) and setGeometry
 * (placing), so the height reported for a width always matches the placement. Empty items, such as
 * hidden widgets, are skipped everywhere. The layout owns its items and deletes them when it is
 * destroyed.
 */
#include "ui/FlowLayout.h"

#include <QWidget>
#include <algorithm>

namespace ui {

// takeAt returns nullptr once the list is empty, which ends the loop.
FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

int FlowLayout::count() const { return int(items_.size()); }

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const { return {}; }

bool FlowLayout::hasHeightForWidth() const { return true; }

// The rectangle's height is ignored by arrange: only its width and left edge decide the breaks.
int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

// Width and height may come from different items: the widest minimum width and the tallest minimum
// height.
QSize FlowLayout::minimumSize() const {
    QSize size;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

// The whole row on one line.
QSize FlowLayout::sizeHint() const {
    int width = 0, height = 0, shown = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        width += item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
        ++shown;
    }
    const QMargins m = contentsMargins();
    // Gaps fall only between shown items; with none shown the max keeps the count at zero rather
    // than -1.
    return {width + std::max(0, shown - 1) * gap() + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

// An unset spacing follows the enclosing layout's, as a box layout's does.
int FlowLayout::gap() const { return std::max(0, spacing()); }

// Example with a room width of 100 and a gap of 6: a 40-wide item goes at x 0 and moves x to 46, a
// 50-wide item ends at 96 and fits, and a 10-wide item would start at 102, so it opens a new line.
int FlowLayout::arrange(const QRect& rect, bool apply) const {
    const QRect room = rect.marginsRemoved(contentsMargins());
    int x = room.x(), y = room.y(), lineHeight = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize size = item->sizeHint();
        // A control that would pass the right edge starts the next line (unless it is the line's first).
        if (x > room.x() && x + size.width() > room.x() + room.width()) {
            x = room.x();
            y += lineHeight + gap();
            lineHeight = 0;
        }
        if (apply) item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + gap();
        lineHeight = std::max(lineHeight, size.height());
    }
    const QMargins m = contentsMargins();
    // The height is measured from the rectangle's top, so it includes the top margin (room starts
    // below it). With no shown items it is the two margins alone.
    return y + lineHeight - rect.y() + m.bottom();
}

}  // namespace ui
