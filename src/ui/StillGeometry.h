#pragma once
// A main window's layout hands its central widget's geometry over through an
// animation made anew on every layout pass whenever the widget's style has an
// animation time, even when nothing moves (a window with live readings has a
// pass per live frame). A widget given this gets its geometry set at once.
class QWidget;

namespace ui {

void SetGeometryWithoutAnimation(QWidget& widget);

}  // namespace ui
