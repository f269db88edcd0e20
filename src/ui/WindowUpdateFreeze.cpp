#include "ui/WindowUpdateFreeze.h"

#include <QPointer>
#include <QWidget>

namespace ui {

namespace {
QPointer<QWidget>& FrozenWindow() {
    static QPointer<QWidget> window;
    return window;
}
bool& FreezeHeld() {
    static bool held = false;
    return held;
}
}  // namespace

WindowUpdateFreeze::WindowUpdateFreeze(QWidget* window) {
    if (!window || FreezeHeld()) return;
    FreezeHeld() = true;
    FrozenWindow() = window;
    window->setUpdatesEnabled(false);
    holds_ = true;
}

WindowUpdateFreeze::~WindowUpdateFreeze() {
    if (!holds_) return;
    // The window may have gone during the change; the lock goes with the guard anyway.
    if (QWidget* window = FrozenWindow()) window->setUpdatesEnabled(true);
    FrozenWindow() = nullptr;
    FreezeHeld() = false;
}

QWidget* WindowUpdateFreeze::Frozen() { return FreezeHeld() ? FrozenWindow().data() : nullptr; }

}  // namespace ui
