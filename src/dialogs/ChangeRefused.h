#pragma once
// The one way a refused change is told: a warning box over the window the change was made in, saying that
// nothing was written (or why, where another text says it), as the control shows the device's value again.
#include "dialogs/SharedTextTags.h"

class QWidget;
class TModulJezyka;

namespace dialogs {

void TellChangeRefused(QWidget* over, TModulJezyka& language, unsigned message = kUnwrittenChangeText);

}  // namespace dialogs
