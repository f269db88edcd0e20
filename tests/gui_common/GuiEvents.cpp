/*
 * Builds Qt input events on the stack and delivers each straight to the target widget with
 * QApplication::sendEvent, which returns only after the widget has handled it. The wider helpers
 * are built from the narrower ones: KeyPress and TypeChar send a key down then up, TypeText types
 * character by character, Click is a press then a release, and DoubleClick adds the double-click
 * message and a second release after a Click.
 */
#include "gui_common/GuiEvents.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace gui_test {

void KeyDown(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text, bool autoRepeat) {
    QKeyEvent e(QEvent::KeyPress, key, mods, text, autoRepeat);
    QApplication::sendEvent(w, &e);
}

void KeyUp(QWidget* w, int key, Qt::KeyboardModifiers mods, const QString& text) {
    QKeyEvent e(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &e);
}

void KeyPress(QWidget* w, int key, Qt::KeyboardModifiers mods) {
    KeyDown(w, key, mods);
    KeyUp(w, key, mods);
}

void TypeChar(QWidget* w, QChar c) {
    // A letter uses its upper-case code as the key while the text keeps the character typed, so
    // 'a' sends Key_A with text "a"; '\b' and '\r' become Backspace and Return.
    int key = c.toUpper().unicode();
    if (c == QChar('\b')) key = Qt::Key_Backspace;
    else if (c == QChar('\r')) key = Qt::Key_Return;
    KeyDown(w, key, Qt::NoModifier, QString(c));
    KeyUp(w, key, Qt::NoModifier, QString(c));
}

void TypeText(QWidget* w, const QString& text) {
    for (QChar c : text) TypeChar(w, c);
}

void Wheel(QWidget* w, QPoint pos, int delta, Qt::KeyboardModifiers mods) {
    // The delta goes into the angle delta's vertical part; the pixel delta stays empty and the
    // direction is not inverted.
    QWheelEvent e(QPointF(pos), QPointF(w->mapToGlobal(pos)), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

namespace {
void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods) {
    // The global position comes from mapping pos through the widget, so both positions name the
    // same point.
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, held, mods);
    QApplication::sendEvent(w, &e);
}
}  // namespace

void MousePress(QWidget* w, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers mods) {
    SendMouse(w, QEvent::MouseButtonPress, pos, button, held, mods);
}

void MouseRelease(QWidget* w, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held,
                  Qt::KeyboardModifiers mods) {
    SendMouse(w, QEvent::MouseButtonRelease, pos, button, held, mods);
}

void MouseMove(QWidget* w, QPoint pos, Qt::MouseButtons held, Qt::KeyboardModifiers mods) {
    // A move carries no button of its own, only those held.
    SendMouse(w, QEvent::MouseMove, pos, Qt::NoButton, held, mods);
}

void MouseDoubleClick(QWidget* w, QPoint pos, Qt::MouseButton button) {
    // The button counts as held during the double-click message, since it replaces a press.
    SendMouse(w, QEvent::MouseButtonDblClick, pos, button, button, Qt::NoModifier);
}

void Click(QWidget* w, QPoint pos, Qt::MouseButton button) {
    MousePress(w, pos, button, button);
    // After the release nothing stays held.
    MouseRelease(w, pos, button, Qt::NoButton);
}

void DoubleClick(QWidget* w, QPoint pos, Qt::MouseButton button) {
    Click(w, pos, button);
    MouseDoubleClick(w, pos, button);
    MouseRelease(w, pos, button, Qt::NoButton);
}

}  // namespace gui_test
