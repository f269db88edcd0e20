/*
 * Pure QRect arithmetic for placing a framed window: centring it, pulling it back into the work
 * area, and shrinking the client by the frame's excess.
 */
#include "shell/WindowFit.h"

#include <algorithm>

namespace shell {

QPoint FrameCentredOn(const QSize& frame, const QRect& area) { return area.center() - QRect(QPoint(), frame).center(); }

QPoint FrameMovedInside(const QRect& frame, const QRect& work) {
    // With the work area spanning 0-1919, a 300-wide frame at 1800 moves to 1620; a frame wider
    // than the area ends at 0.
    const int left = std::max(frame.left() + std::min(work.right() - frame.right(), 0), work.left());
    const int top = std::max(frame.top() + std::min(work.bottom() - frame.bottom(), 0), work.top());
    return {left, top};
}

QSize ClientFittedInside(const QRect& frame, const QSize& client, const QRect& work) {
    const QSize excess = (frame.size() - work.size()).expandedTo(QSize(0, 0));
    return client - excess;
}

}  // namespace shell
