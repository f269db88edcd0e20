#include "ui/Beep.h"

#include <QApplication>

namespace ui {

namespace {
std::function<void()>& Hook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void DefaultBeep() {
    if (Hook()) Hook()();
    else QApplication::beep();
}

std::function<void()> SetBeepHook(std::function<void()> hook) {
    auto previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

}  // namespace ui
