#pragma once
// A value's text colour in every colour group: a greyed editor still draws
// its value as an enabled one does, since before a connection and in a
// settings file reading the values is the point. The frame, arrows and
// background still grey, so the editor still looks off.
class QColor;
class QWidget;

namespace ui {

void SetValueTextColor(QWidget* editor, const QColor& colour);

}  // namespace ui
