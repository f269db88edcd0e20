#pragma once
// A box layout's place for a widget whose contents never size it (its size
// policy Ignored both ways, as a readings value whose font is fitted to its
// cell): the layout gives it its place, and the widget is held at that size
// (minimum = maximum). Qt invalidates the parent's layout on every new text of
// a label that is not of a fixed size, and the pass that follows climbs to the
// window although nothing moves; a held widget asks for none. For the layout
// the item stays what the Ignored policy makes of the widget: no size of its
// own, any size it is given. GUI thread only.
#include <QWidgetItem>

class QBoxLayout;
class QLayout;

namespace ui {

class HeldSizeItem : public QWidgetItem {
public:
    // owner: the layout the item is in.
    HeldSizeItem(QWidget* widget, QLayout& owner) : QWidgetItem(widget), owner_(owner) {}
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QLayout& owner_;
};

// Adds a child of the layout's widget to the layout with this stretch, held at its place's size.
void AddHeldSize(QBoxLayout& layout, QWidget* widget, int stretch);

}  // namespace ui
