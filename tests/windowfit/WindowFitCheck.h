#pragma once
// Whether a shown window fits a monitor's work area with every control in
// reach: the check the window table runs over every window of the program.
#include <gtest/gtest.h>

#include <QRect>

class QWidget;

namespace windowfit {

// A window fits its work area when
// - its frame (title bar and border counted) lies inside the area;
// - every control shown in it lies inside the window and inside every part it stands in, or inside
//   the contents of a scroll area whose scroll bars reach that far (the scroll area itself then
//   being a control that must lie in view);
// - no control shown is collapsed to nothing (a container with nothing shown in it is no control),
//   and none with a caption (label, button, check box) is smaller than its text needs, unless it
//   ignores its size hint by design (a fitted or elided caption).
// Windows of their own inside it (its dialogs), and the inner parts of the toolkit's composite
// controls (a list's rows, a spin box's edit), are not its controls. Each failure names the
// control, where it stands and the room it has.
testing::AssertionResult FitsWorkArea(const QWidget& window, const QRect& work);

}  // namespace windowfit
