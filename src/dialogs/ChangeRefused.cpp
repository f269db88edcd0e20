/*
 * Looks up the message in the current language and shows it as a warning box over the given
 * window.
 */
#include "dialogs/ChangeRefused.h"

#include "shell/ModulJezyka.h"
#include "ui/MessageBox.h"

namespace dialogs {

void TellChangeRefused(QWidget* over, TModulJezyka& language, unsigned message) {
    ui::ShowMessageBox(over, language.MessageText(message), ui::MessageIcon::Warning);
}

}  // namespace dialogs
