#pragma once
// What the setting dialogs share: a tool window named after its form class,
// the form's message text at the top and the named panels its setting
// controls go in, in the order the form lays them out. Each form is a class
// of its own (Frm*.h) that fills itself; the main window creates and shows
// it. GUI thread only.
#include <QWidget>
#include <initializer_list>
#include <string>

#include "shell/DialogForms.h"

class QLabel;
class TModulJezyka;

class TSettingDialogForm : public QWidget {
public:
    TDialogForm Form() const { return form_; }
    // A panel of the form by object name, or null.
    QWidget* Container(const char* name) const;
    // The message text above the panels.
    void SetMessage(const std::string& text);
    // The form's texts by Tag and its message in the current language.
    void Translate(TModulJezyka& language);

protected:
    // owner: the main window; panels: the form's panels for setting controls, top to bottom.
    TSettingDialogForm(TDialogForm form, QWidget* owner, std::initializer_list<const char*> panels);

private:
    TDialogForm form_;
    QLabel* message_ = nullptr;
};
