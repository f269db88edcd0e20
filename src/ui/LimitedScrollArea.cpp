#include "ui/LimitedScrollArea.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QWindow>

namespace ui {

QSize LimitedViewSize(const QSize& hint, const QSize& minimum, const QSize& limit, int barExtent) {
    if (!limit.isValid()) return hint;
    // A bar one way narrows the view the other way, which may then need its own bar.
    bool vertical = minimum.height() > limit.height();
    const bool horizontal = minimum.width() + (vertical ? barExtent : 0) > limit.width();
    if (horizontal && !vertical) vertical = minimum.height() + barExtent > limit.height();
    const QSize wanted = hint + QSize(vertical ? barExtent : 0, horizontal ? barExtent : 0);
    return wanted.boundedTo(limit);
}

LimitedScrollArea::LimitedScrollArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The focus goes to the controls in it, which the area scrolls into view as they take it.
    setFocusPolicy(Qt::NoFocus);
}

void LimitedScrollArea::FitToMonitor() {
    QWidget* shown = window();
    QLayout* layout = shown->layout();
    if (shown == this || !layout) return;
    const QWidget* owner = shown->parentWidget() ? shown->parentWidget()->window() : nullptr;
    const QScreen* monitor = shown->isVisible() ? QGuiApplication::screenAt(shown->frameGeometry().center())
                                                : owner ? owner->screen() : nullptr;
    if (!monitor) monitor = shown->screen();
    if (!monitor) return;
    // A window gets its frame once it is on the screen; until then its owner's tells what it will take.
    QSize frame = shown->frameGeometry().size() - shown->size();
    if (frame.isNull() && owner) frame = owner->frameGeometry().size() - owner->size();
    // What the other parts ask for, beside all of the area's contents.
    limit_ = QSize();
    updateGeometry();
    layout->invalidate();
    QSize whole = layout->totalSizeHint();
    if (layout->hasHeightForWidth()) whole.setHeight(layout->totalHeightForWidth(shown->width()));
    const QSize others = whole - sizeHint();
    setLimit((monitor->availableGeometry().size() - frame - others).expandedTo(QSize(0, 0)));
}

void LimitedScrollArea::setLimit(const QSize& limit) {
    if (limit == limit_) return;
    limit_ = limit;
    updateGeometry();
}

QSize LimitedScrollArea::sizeHint() const {
    const QSize frame(2 * frameWidth(), 2 * frameWidth());
    if (!widget()) return frame;
    const QSize minimum = widget()->minimumSizeHint().expandedTo(widget()->minimumSize());
    const QSize hint = widget()->sizeHint().expandedTo(minimum);
    const QSize limit = limit_.isValid() ? (limit_ - frame).expandedTo(QSize(0, 0)) : limit_;
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return LimitedViewSize(hint, minimum, limit, bar) + frame;
}

bool LimitedScrollArea::event(QEvent* event) {
    // The contents asked for another size: so does the area, to the layout it stands in.
    if (event->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::event(event);
}

void LimitedScrollArea::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    FitToMonitor();
    if (QWindow* handle = window()->windowHandle(); handle && !watchingMonitor_) {
        watchingMonitor_ = true;
        connect(handle, &QWindow::screenChanged, this, [this] { FitToMonitor(); });
    }
}

}  // namespace ui
