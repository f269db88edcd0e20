// The settings controls' detail dialogs and the fonts of the dialog groups.
#include <QFontMetrics>
#include <algorithm>
#include <map>
#include <utility>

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
// Room after a caption: its left margin and a gap before the editor.
constexpr int kCaptionRoom = Vcl::Ixenctrls::TKontrolkaNastaw::kCaptionLeftMargin + 5;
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
    // A window's captions of a group all end where the widest of them does, and never before the group's
    // own width: a language with longer words moves the editors rather than cut its captions.
    std::map<std::pair<const QWidget*, int>, int> widest;
    for (const Control* c : controls_)
        for (const TGroupFont& g : kGroupFonts)
            if (c->Group == g.group) {
                QFont font = c->font();
                font.setPointSize(g.fontSize);
                int& width = widest[{c->window(), g.group}];
                width = std::max({width, g.captionWidth,
                                  QFontMetrics(font).horizontalAdvance(c->Caption()) + kCaptionRoom});
            }
    for (Control* c : controls_)
        for (const TGroupFont& g : kGroupFonts)
            if (c->Group == g.group) {
                const int width = widest[{c->window(), g.group}];
                if (c->FontSize == g.fontSize && c->Indent == width) continue;
                c->FontSize = g.fontSize;
                c->Indent = width;
                c->SetFontAndMargin(g.fontSize, width);
            }
}
