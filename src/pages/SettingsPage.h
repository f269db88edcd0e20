#pragma once
// The advanced settings page: the settings controls of the main pages in a
// scrolled column on the settings sheet, and the setting dialogs' controls
// in the panels of the dialog forms the window made. The page owns the
// controls and reaches the window only through its hooks and the controls'
// hooks. GUI thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "pages/SettingsControls.h"
#include "shell/Page.h"

class QScrollArea;
class QWidget;
class TModulJezyka;
class TSterownik;

class TSettingDialogForm;

struct TSettingsPageHooks {
    // The window's setting dialog of a form class name, or null.
    std::function<TSettingDialogForm*(const std::string& form)> Dialog;
    // Shows a dialog with the window's placement rules for auxiliary windows.
    std::function<void(TSettingDialogForm& dialog)> ShowDialog;
    // Opens a setting dialog that is a window class of its own (AdoptDialog); false leaves it to the page.
    std::function<bool(const TSettingDialogRequest& request)> OpenDialogClass;
};

class TSettingsPage : public TPage {
public:
    TSettingsPage(TSterownik& model, TModulJezyka& language);
    ~TSettingsPage() override;
    TSettingsPage(const TSettingsPage&) = delete;
    TSettingsPage& operator=(const TSettingsPage&) = delete;

    // A setting dialog that is a window class of its own, before Build: its controls go into its
    // containers (its children named as the controls' containers) and it opens through OpenDialogClass.
    void AdoptDialog(TSettingDialog form, QWidget& dialog);
    // Makes every control: the main pages' containers on the sheet, each dialog's in its form's panel.
    void Build(QWidget& sheet);

    TSettingsControls& Controls() { return controls_; }
    // The height the page shows its rows in (its scrolled view), 0 before Build.
    int ViewHeight() const;
    // How much wider its rows ask to be than the page shows them while it is shown (it would scroll
    // sideways); 0 when they fit, and while the page is hidden (its view has no width to go by).
    int ExcessWidth() const;
    // The grid of the main pages' rows (null before Build): frozen while its controls are refitted.
    QWidget* Grid() const { return column_; }
    // A main page's container made by Build (the vehicle page's GridPanel2), or null: the page that
    // shows it takes it onto its own sheet.
    QWidget* Container(const std::string& name) const;

    // The setting dialogs that are open now; a hidden one is translated when it is shown next.
    void Translate() override;

    TSettingsPageHooks Hooks;

private:
    QWidget* containerOf(const TSettingControlEntry& entry);
    void showDialog(const TSettingDialogRequest& request);

    TModulJezyka& language_;
    TSettingsControls controls_;
    QWidget* column_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    // The main pages' containers by name; the adopted dialog windows by form class name.
    std::map<std::string, QWidget*> containers_;
    std::map<std::string, QWidget*> adopted_;
};
