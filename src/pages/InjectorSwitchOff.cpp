/*
 * Flips the permanent switch-off of one injector after a fixed order of checks: index range,
 * whether the link can write injector settings, Allowed, then firmware support. The model is
 * written first and the injection item's alarm marked only when it accepts; then the injector-type
 * highlight and the readings panel are updated.
 */
#include "pages/InjectorSwitchOff.h"

#include "dialogs/SharedTextTags.h"
#include "model/Sterownik.h"
#include "model/Writers.h"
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

bool TInjectorSwitchOff::Toggle(int index, QWidget* over) {
    // Index 0..7 maps to injection item index + 1.
    if (index < 0 || index >= kInjectors) return false;
    // A switch-off the link cannot carry to the controller: nothing stored or marked, and the installer told.
    if (!model_.CanWrite(model::TWriter::InjectorSettings)) return refuseUnwritten(over);
    // A refusal by Allowed gives no warning, unlike the other refusals.
    if (Allowed && !Allowed()) return false;
    if (!model_.HasInjectorSwitchOff()) {
        if (Warn) Warn(over, settings_.Language().MessageText(kMsgNoSwitchOff));
        return false;
    }
    auto* item = readings_.InjectionItem(index + 1);
    if (!item) return false;
    // The item's alarm is taken as the current state; the new one is its opposite.
    const bool off = !item->Alarm();
    // A failed write leaves the item unmarked and warns as an unwritten change.
    if (!model_.SetInjectorSwitchedOff(index, off)) return refuseUnwritten(over);
    item->SetAlarm(off);
    Highlight();
    // Laid out again because the item's alarm look changed.
    readings_.LayoutReadingsPanel(false);
    return true;
}

bool TInjectorSwitchOff::refuseUnwritten(QWidget* over) {
    if (Warn) Warn(over, settings_.Language().MessageText(dialogs::kUnwrittenChangeText));
    return false;
}

// Without a CorrectionsActive hook the highlight is turned off.
void TInjectorSwitchOff::Highlight() { settings_.HighlightInjectorTypeSetting(CorrectionsActive && CorrectionsActive()); }

void TInjectorSwitchOff::EnableCheckboxes(bool enabled) { readings_.EnableInjectorCheckBoxes(enabled); }
