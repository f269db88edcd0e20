#pragma once
// The AFR display and the display units: which lambda input shows an
// air-fuel ratio (on both oscilloscope views and the readings), the two-point
// AFR line kept in the options, and the switch between standard and US units
// kept in the options, which re-ranges the traces, the readings and the
// gauges. GUI thread only.
#include <array>
#include <functional>
#include <string>

class TAfr;
class TModulJezyka;
class TOpcjeProgramuRejestr;
class TScope;
class TSterownik;

struct TAfrUnitsHooks {
    // The readings' and gauges' names and values again (a re-translation for the units).
    std::function<void()> RefreshParameterCaptions;
    std::function<void()> ApplyLanguage;
    // The units menu's ticks: standard, US.
    std::function<void(bool standard, bool us)> TickUnits;
    // The calibration page's oscilloscope, which shows the AFR as the main one does (null before it is made).
    std::function<TScope*()> CalibrationView;
};

class TAfrUnits {
public:
    enum TUnits { Standard = 0, Us = 1 };
    TAfrUnits(TSterownik& model, TModulJezyka& language, TOpcjeProgramuRejestr& options, TAfr& afr, TScope& scope);

    // The stored AFR points into the active ones (start-up).
    void LoadAfrPoints();
    // After the AFR switch or input changed: names, the model's AFR flags, the traces.
    void ApplyAfrSettings(bool on, int input);
    // 0 standard, 1 US: model, traces, option "42" (u + 1), a re-translation. Other values change nothing.
    void SetUnits(int units);
    // The units option as SetUnits takes it (option "42" - 1).
    int StoredUnits();
    // The AFR window's four edits (voltage 1, AFR 1, voltage 2, AFR 2): each text that is not a number keeps
    // the active value; the values become the active points and are stored. Returns the texts to show.
    std::array<std::string, 4> SaveAfrSettings(const std::array<std::string, 4>& texts);
    std::array<std::string, 4> RestoreAfrDefaults();
    std::array<std::string, 4> AfrTexts() const;

    TAfrUnitsHooks Hooks;

private:
    void storeAfrPoints();

    TSterownik& model_;
    TModulJezyka& language_;
    TOpcjeProgramuRejestr& options_;
    TAfr& afr_;
    TScope& scope_;
};
