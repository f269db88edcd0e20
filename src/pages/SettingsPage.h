#pragma once
// The advanced settings page: the settings controls of the main pages in a
// scrolled column on the settings sheet, and the setting dialogs' controls
// in a tool window per dialog form (until the dialogs are classes of their
// own). The page owns them and reaches the window only through its hooks and
// the controls' hooks. GUI thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "pages/SettingsControls.h"
#include "shell/Page.h"

class QWidget;
class TModulJezyka;
class TSterownik;

struct TSettingsPageHooks {
    // Shows a dialog window with the window's placement rules for auxiliary windows.
    std::function<void(QWidget& dialog)> ShowAuxiliary;
};

class TSettingsPage : public TPage {
public:
    // window: the owner of the dialog windows.
    TSettingsPage(QWidget& window, TSterownik& model, TModulJezyka& language);
    ~TSettingsPage() override;
    TSettingsPage(const TSettingsPage&) = delete;
    TSettingsPage& operator=(const TSettingsPage&) = delete;

    // Makes every control: the main pages' containers on the sheet, each dialog's in its window.
    void Build(QWidget& sheet);

    TSettingsControls& Controls() { return controls_; }
    // A setting dialog's window by its form's class name, or null.
    QWidget* DialogWindow(const std::string& form) const;

    // The setting dialogs that are open now; a hidden one is translated when it is shown next.
    void Translate() override;

    TSettingsPageHooks Hooks;

private:
    QWidget* containerOf(const TSettingControlEntry& entry);
    void showDialog(const TSettingDialogRequest& request);

    QWidget& window_;
    TModulJezyka& language_;
    TSettingsControls controls_;
    QWidget* column_ = nullptr;
    // The containers by form and name; the dialog windows by form.
    std::map<std::string, QWidget*> containers_;
    std::map<std::string, QWidget*> dialogs_;
};
