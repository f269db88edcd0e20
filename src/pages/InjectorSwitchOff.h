#pragma once
// The permanent switch-off of a gas injector (a right click on its gas time):
// the controller keeps it in one bit per injector of setting 179; the
// injection-time item shows it as an alarm. GUI thread only.
#include <functional>
#include <string>

class QWidget;
class TReadingsPanel;
class TSettingsControls;
class TSterownik;

class TInjectorSwitchOff {
public:
    TInjectorSwitchOff(TSterownik& model, TReadingsPanel& readings, TSettingsControls& settings);

    // Flips injector index 0..7; false (nothing changed) unless the link
    // carries the write to the controller (a warning says so), it is allowed,
    // and the firmware knows the switch-off (a warning says so). The warnings
    // are owned by the window it was asked in (the main window's when null).
    bool Toggle(int index, QWidget* over = nullptr);
    // The injector check boxes of the side column and of the bottom panel, as far as the link carries their write.
    void EnableCheckboxes(bool enabled);

    // True while no lock, calibration or firmware write runs.
    std::function<bool()> Allowed;
    // A warning with the product caption, owned by the given window (the main window when null).
    std::function<void(QWidget* owner, const std::string& text)> Warn;
    // Whether a map-chart correction is not neutral (the injector-type highlight).
    std::function<bool()> CorrectionsActive;

private:
    void Highlight();
    bool refuseUnwritten(QWidget* over);

    TSterownik& model_;
    TReadingsPanel& readings_;
    TSettingsControls& settings_;
};
