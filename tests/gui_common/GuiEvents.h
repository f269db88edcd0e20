#pragma once
// Synthetic input for widget tests, delivered straight to the widget (no
// window system, no focus chain): what a user's keys, wheel and mouse send.
#include <QPoint>
#include <QString>
#include <Qt>

class QWidget;

namespace gui_test {

void KeyDown(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {},
             bool autoRepeat = false);
void KeyUp(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {});
// Key down and up.
void KeyPress(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
// One typed character: key down with the text, then key up.
void TypeChar(QWidget* w, QChar c);
void TypeText(QWidget* w, const QString& text);

// One wheel message with the given vertical delta (120 = one notch) at pos.
void Wheel(QWidget* w, QPoint pos, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier);

// Mouse messages at pos (widget coordinates). `held` is the buttons held after the event.
void MousePress(QWidget* w, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held,
                Qt::KeyboardModifiers mods = Qt::NoModifier);
void MouseRelease(QWidget* w, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held,
                  Qt::KeyboardModifiers mods = Qt::NoModifier);
void MouseMove(QWidget* w, QPoint pos, Qt::MouseButtons held, Qt::KeyboardModifiers mods = Qt::NoModifier);
void MouseDoubleClick(QWidget* w, QPoint pos, Qt::MouseButton button = Qt::LeftButton);
// Press and release of one button.
void Click(QWidget* w, QPoint pos, Qt::MouseButton button = Qt::LeftButton);
// A double click as Qt delivers it: a click, then the double-click message in place of the second press,
// then the second release.
void DoubleClick(QWidget* w, QPoint pos, Qt::MouseButton button = Qt::LeftButton);

}  // namespace gui_test
