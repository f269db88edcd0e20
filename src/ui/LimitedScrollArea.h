#pragma once
// A scroll area that asks for the whole size of its contents, up to a limit:
// in a window that sizes itself to its layout it shows all of its contents
// while the limit leaves room (frameless, it then looks as if it were not
// there); within the limit its contents give way down to their minimum size,
// and what still does not fit scrolls. The limit is what the work area of the
// window's monitor leaves it beside the window's other parts and frame, set
// again whenever the window shows or moves to another monitor. GUI thread only.
#include <QScrollArea>
#include <QSize>

namespace ui {

// The size a view takes within a limit for contents that ask for `hint` and give way down to
// `minimum`: the hint, each way no more than the limit. Contents whose minimum exceeds the limit one
// way scroll that way, and the scroll bar takes barExtent pixels the other way, within the limit too.
// An invalid limit leaves the hint.
QSize LimitedViewSize(const QSize& hint, const QSize& minimum, const QSize& limit, int barExtent);

class LimitedScrollArea : public QScrollArea {
public:
    explicit LimitedScrollArea(QWidget* parent = nullptr);

    // The limit set to what the window's monitor leaves the area: the monitor's work area less the
    // window's frame (its owner's while it has none yet) and what the window's other parts ask for.
    // A window not shown yet opens on its owner's monitor.
    void FitToMonitor();

    QSize sizeHint() const override;
    // Within its limit the area takes what it asks for: it scrolls rather than shrinks.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The most the area asks for; an invalid size asks for all of its contents.
    void setLimit(const QSize& limit);

    QSize limit_;
    bool watchingMonitor_ = false;
};

}  // namespace ui
