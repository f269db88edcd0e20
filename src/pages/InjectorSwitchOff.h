#pragma once
// The permanent switch-off of a gas injector (a right click on its gas time):
// the controller keeps it in one bit per injector of setting 179; the
// injection-time item shows it as an alarm. GUI thread only.
#include <functional>
#include <string>

class TReadingsPanel;
class TSettingsControls;
class TSterownik;

class TInjectorSwitchOff {
public:
    TInjectorSwitchOff(TSterownik& model, TReadingsPanel& readings, TSettingsControls& settings);

    // Flips injector index 0..7; false (nothing changed) unless allowed and
    // the firmware knows the switch-off (a warning says so).
    bool Toggle(int index);
    // Writes the injector's bit and re-evaluates the injector-type highlight.
    void Set(int index, bool off);
    // The injector check boxes of the side column and of the bottom panel, as far as the link carries their write.
    void EnableCheckboxes(bool enabled);

    // True while the controller is connected and no lock, calibration or firmware write runs.
    std::function<bool()> Allowed;
    // A warning with the product caption.
    std::function<void(const std::string& text)> Warn;
    // Whether a map-chart correction is not neutral (the injector-type highlight).
    std::function<bool()> CorrectionsActive;

private:
    void Highlight();

    TSterownik& model_;
    TReadingsPanel& readings_;
    TSettingsControls& settings_;
};
