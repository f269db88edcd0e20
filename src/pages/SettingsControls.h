#pragma once
// The settings controls of the main window: creates one TKontrolkaNastaw per
// table entry, refreshes them from the controller model and takes every edit
// through the setting rules (linked limits, the algorithm question, bit
// controls) to the model. The main window owns one and wires the follow-ups
// that touch its own pages through the hooks. GUI thread only.
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "controls/KontrolkaNastaw.h"
#include "pages/SettingControlTable.h"
#include "pages/SettingDialogs.h"

class QWidget;
class TModulJezyka;
class TSterownik;

enum class TSettingQuestionAnswer { Yes, No, Cancel };

struct TSettingsControlsHooks {
    // A warning with the product caption and the warning icon, over its owner (null: the window).
    std::function<void(QWidget* owner, const std::string& text)> Warn;
    // The Yes/No/Cancel question with the warning icon; Cancel when unset.
    std::function<TSettingQuestionAnswer(const std::string& text)> Ask;
    // Saves the settings to a file (Yes on the algorithm question).
    std::function<void()> SaveSettingsFile;
    // After a setting was written: its id, the control's position and the
    // setting's value before the write (the window's own follow-ups).
    std::function<void(int settingId, int position, int previousValue)> AfterWrite;
    // After every refresh pass (the window's dependent panels).
    std::function<void()> AfterRefresh;
    // Shows a setting's detail dialog.
    std::function<void(const TSettingDialogRequest& request)> ShowDialog;
    // Whether the engine-type dialog is showing (its own text warns of a change).
    std::function<bool()> EngineTypeDialogShown;
    // A control double-clicked: the setting's help.
    std::function<void(Vcl::Ixenctrls::TKontrolkaNastaw* control)> ShowHelp;
};

class TSettingsControls {
public:
    using Control = Vcl::Ixenctrls::TKontrolkaNastaw;
    using TScrollCode = Vcl::Ixenctrls::TScrollCode;
    // The container of a table entry, null when the window has none (no control made).
    using ContainerOf = std::function<QWidget*(const TSettingControlEntry& entry)>;

    TSettingsControls(TSterownik& model, TModulJezyka& language);

    // Creates the controls of the whole table (colours, the gas-pressure
    // marking, per-injector captions included); the containers own them.
    void CreateAll(const ContainerOf& containerOf);
    Control* Create(const TSettingControlEntry& entry, QWidget* container);

    // Re-reads every control from the model; readOnly disables every one. A control whose setting the link
    // cannot carry to its device now (TSterownik::CanWriteSetting) is disabled too.
    void Refresh(bool readOnly);
    void RefreshControl(Control* control, bool readOnly);

    // The scroll callback of every control; position may be changed.
    void SpinScroll(Control* control, TScrollCode code, int& position);

    // The detail button: the setting's dialog, prepared for the controller.
    void OpenSettingDialog(Control* control);
    // Fonts and caption widths of the dialog groups (setting dialogs, per-injector corrections, calibration start).
    void ApplyFonts();

    // The gas-pressure control at its maximum reads "(Off)" in red.
    void GasPressureConfigFormat(Control* control, int position);
    void HighlightInjectorTypeSetting(bool correctionsActive);
    void HighlightFastStartSetting();
    void HighlightObdProtocolSetting();

    // The control of a setting in a container (by object name), or null.
    Control* Find(int settingId, const QString& container) const;
    const std::vector<Control*>& Controls() const { return controls_; }
    // The last value the model held for a control's setting (its bit in bit mode).
    int StoredValue(const Control* control) const;
    TModulJezyka& Language() const { return language_; }

    TSettingsControlsHooks Hooks;

private:
    void FillList(Control* control, int textId, int minimum, int maximum, bool bitMode, int variant);
    void Warn(unsigned messageNumber);
    // A change the model did not take: the control shows the setting's value again; a change the link could not
    // carry is told over the control's window (a click that came before the control was greyed).
    void refuse(Control* control, int& position);

    TSterownik& model_;
    TModulJezyka& language_;
    std::vector<Control*> controls_;
};
