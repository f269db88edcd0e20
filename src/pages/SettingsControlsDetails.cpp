// The settings controls' detail dialogs and the fonts of the dialog groups.
#include "model/Sterownik.h"
#include "pages/SettingsControls.h"
#include "shell/DialogForms.h"
#include "shell/ModulJezyka.h"

namespace {

// Fonts and caption widths of the dialog groups.
struct TGroupFont {
    int group;
    int fontSize;
    int captionWidth;
};
constexpr TGroupFont kGroupFonts[] = {
    {1, 11, 190},  // setting dialogs
    {3, 9, 50},    // per-injector corrections
    {4, 10, 170},  // calibration start
};

}  // namespace

void TSettingsControls::OpenSettingDialog(Control* control) {
    if (!control) return;
    const auto dialog = SettingDialogOf(control->SettingId);
    if (!dialog) return;
    TSettingDialogRequest request{*dialog, {}, false, false};
    switch (*dialog) {
    case TSettingDialog::PetrolInjection:
        model_.SetCalibrationDataRequest(true);  // the dialog shows the live calibration data
        break;
    case TSettingDialog::GasInjector: request.secondBank = model_.HasSecondBank(); break;
    case TSettingDialog::SwitchSound: request.buzzerTest = model_.HasClassicSwitchPanel(); break;
    default: break;
    }
    if (const TDialogFormEntry& form = DialogFormEntry(*dialog); form.messageSection)
        request.message = language_.GetText(form.messageSection, form.messageKey);
    if (Hooks.ShowDialog) Hooks.ShowDialog(request);
}

void TSettingsControls::ApplyFonts() {
    for (Control* c : controls_)
        for (const TGroupFont& g : kGroupFonts)
            if (c->Group == g.group) {
                c->FontSize = g.fontSize;
                c->Indent = g.captionWidth;
                c->SetFontAndMargin(g.fontSize, g.captionWidth);
            }
}
