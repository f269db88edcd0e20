#pragma once
// A window kept inside its monitor's work area, its frame (title bar and
// border) counted: the arithmetic without the window.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace shell {

// Where a frame of this size stands centred on an area (halves rounded as QRect::center rounds them).
QPoint FrameCentredOn(const QSize& frame, const QRect& area);

// Where a frame sticking out of the work area to the right or bottom moves back in; when it is
// larger than the area, its left and top edges win.
QPoint FrameMovedInside(const QRect& frame, const QRect& work);

// The client size at which a window whose frame is larger than the work area fills it, each
// dimension on its own; a frame that fits keeps the client's size.
QSize ClientFittedInside(const QRect& frame, const QSize& client, const QRect& work);

}  // namespace shell
