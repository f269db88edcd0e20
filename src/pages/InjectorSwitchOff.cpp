#include "pages/InjectorSwitchOff.h"

#include "model/Sterownik.h"
#include "pages/ReadingsPanel.h"
#include "pages/SettingsControls.h"
#include "shell/ModulJezyka.h"

namespace {
// [11]005: the firmware has no permanent switch-off.
constexpr unsigned kMsgNoSwitchOff = 5;
constexpr int kInjectors = 8;
}  // namespace

TInjectorSwitchOff::TInjectorSwitchOff(TSterownik& model, TReadingsPanel& readings, TSettingsControls& settings)
    : model_(model), readings_(readings), settings_(settings) {}

bool TInjectorSwitchOff::Toggle(int index) {
    if (index < 0 || index >= kInjectors) return false;
    if (Allowed && !Allowed()) return false;
    if (!model_.HasInjectorSwitchOff()) {
        if (Warn) Warn(settings_.Language().MessageText(kMsgNoSwitchOff));
        return false;
    }
    auto* item = readings_.InjectionItem(index + 1);
    if (!item) return false;
    const bool off = !item->Alarm();
    item->SetAlarm(off);
    Set(index, off);
    readings_.LayoutReadingsPanel(false);
    return true;
}

void TInjectorSwitchOff::Set(int index, bool off) {
    model_.SetInjectorSwitchedOff(index, off);
    Highlight();
}

void TInjectorSwitchOff::Highlight() { settings_.HighlightInjectorTypeSetting(CorrectionsActive && CorrectionsActive()); }

void TInjectorSwitchOff::EnableCheckboxes(bool enabled) { readings_.EnableInjectorCheckBoxes(enabled); }
