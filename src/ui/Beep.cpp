/*
 * Sounds the refusal beep through QApplication unless a hook is installed in the function-local
 * slot, which then receives every beep.
 */
#include "ui/Beep.h"

#include <QApplication>

namespace ui {

namespace {
std::function<void()>& BeepHookSlot() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void DefaultBeep() {
    if (BeepHookSlot()) BeepHookSlot()();
    else QApplication::beep();
}

std::function<void()> SetBeepHook(std::function<void()> hook) {
    auto previous = std::move(BeepHookSlot());
    BeepHookSlot() = std::move(hook);
    return previous;
}

}  // namespace ui
