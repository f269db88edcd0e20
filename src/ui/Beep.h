#pragma once
// The default system beep (a refused input). Tests install a hook that counts
// beeps instead of sounding them.
#include <functional>

namespace ui {

void DefaultBeep();
std::function<void()> SetBeepHook(std::function<void()> hook);

}  // namespace ui
