/*
 * Connects the two-point AFR line held in TAfr and the unit system to the options, the model and
 * the oscilloscope views. The points move between the options and TAfr through the load, save and
 * restore methods, and every write goes through storeAfrPoints. ApplyAfrSettings and SetUnits tell
 * the model first, then the hooks and the traces. Every hook is optional and is skipped when
 * unset.
 */
#include "pages/AfrUnits.h"

#include "controls/Afr.h"
#include "controls/Scope.h"
#include "model/Definitions.h"
#include "model/LiveParameterIds.h"
#include "model/Sterownik.h"
#include "shell/ModulJezyka.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "util/DelphiFormat.h"
#include "util/DelphiParse.h"

namespace {

// The two lambda readings; the raw scale of a lambda voltage, and the trace scale while AFR is shown.
using model::live::kLambda1;
using model::live::kLambda2;
constexpr double kLambdaRawScale = 0.005;
constexpr double kAfrTraceScale = 1.0;
// Options: the active AFR points, and the units (1 standard, 2 US).
constexpr const char* kAfrOptions[4] = {"43", "44", "45", "46"};
constexpr const char* kUnitsOption = "42";

}  // namespace

TAfrUnits::TAfrUnits(TSterownik& model, TModulJezyka& language, TOpcjeProgramuRejestr& options, TAfr& afr,
                     TScope& scope)
    : model_(model), language_(language), options_(options), afr_(afr), scope_(scope) {}

void TAfrUnits::LoadAfrPoints() {
    afr_.Voltage1 = options_.ReadFloatDef(kAfrOptions[0], afr_.DefaultVoltage1);
    afr_.Afr1 = options_.ReadFloatDef(kAfrOptions[1], afr_.DefaultAfr1);
    afr_.Voltage2 = options_.ReadFloatDef(kAfrOptions[2], afr_.DefaultVoltage2);
    afr_.Afr2 = options_.ReadFloatDef(kAfrOptions[3], afr_.DefaultAfr2);
}

void TAfrUnits::ApplyAfrSettings(bool on, int input) {
    // Off forces lambda to 0 whatever input is passed; only input 1 or 2 while on selects an AFR
    // trace, so on with input 3 tells the model on but leaves the traces Off.
    const int lambda = on ? input : 0;
    const double scale = on ? kAfrTraceScale : kLambdaRawScale;
    model_.SetLambdaDisplayMode(on, input);
    if (Hooks.RefreshParameterCaptions) Hooks.RefreshParameterCaptions();
    // The traces' own names (the view restores them when AFR goes off).
    const std::string name1 = language_.ParameterShortName(kLambda1), name2 = language_.ParameterShortName(kLambda2);
    const TAfrMode mode = lambda == 1 ? TAfrMode::FirstTrace : lambda == 2 ? TAfrMode::SecondTrace : TAfrMode::Off;
    // The main scope is always updated; the calibration view is updated only once its hook returns
    // one.
    for (TScope* view : {&scope_, Hooks.CalibrationView ? Hooks.CalibrationView() : nullptr}) {
        if (!view) continue;
        view->SetLambdaTraceInfo(kLambda1, kLambda2, kLambdaRawScale, name1, name2);
        view->SetAfrTraces(kLambda1, kLambda2, mode, scale, 0);
        view->Redraw();
    }
}

// The option holds units + 1 with a default of 1: nothing stored gives 0 (Standard) and 2 gives 1
// (Us); other stored values come back unchecked, and SetUnits ignores them.
int TAfrUnits::StoredUnits() { return options_.ReadIntegerDef(kUnitsOption, 1) - 1; }

void TAfrUnits::SetUnits(int units) {
    if (units != Standard && units != Us) return;
    if (Hooks.TickUnits) Hooks.TickUnits(units == Standard, units == Us);
    model_.SetUnitSystem(units);
    // Only the four convertible units flip; a trace with any other conversion hits continue and
    // keeps its unit text.
    for (wykres& t : scope_.Traces()) {
        if (units == Us && t.unitConversion == kUnitCelsius) t.unitConversion = kUnitFahrenheit;
        else if (units == Us && t.unitConversion == kUnitBar) t.unitConversion = kUnitPsi;
        else if (units == Standard && t.unitConversion == kUnitFahrenheit) t.unitConversion = kUnitCelsius;
        else if (units == Standard && t.unitConversion == kUnitPsi) t.unitConversion = kUnitBar;
        else continue;
        t.unit = language_.UnitText(t.unitConversion);
    }
    options_.WriteInteger(kUnitsOption, units + 1);
    if (Hooks.ApplyLanguage) Hooks.ApplyLanguage();
    scope_.Redraw();
}

void TAfrUnits::storeAfrPoints() {
    const double points[4] = {afr_.Voltage1, afr_.Afr1, afr_.Voltage2, afr_.Afr2};
    for (int i = 0; i < 4; ++i) options_.WriteFloat(kAfrOptions[i], points[i]);
}

std::array<std::string, 4> TAfrUnits::AfrTexts() const {
    return {util::FloatToStr(afr_.Voltage1), util::FloatToStr(afr_.Afr1), util::FloatToStr(afr_.Voltage2),
            util::FloatToStr(afr_.Afr2)};
}

std::array<std::string, 4> TAfrUnits::SaveAfrSettings(const std::array<std::string, 4>& texts) {
    double* points[4] = {&afr_.Voltage1, &afr_.Afr1, &afr_.Voltage2, &afr_.Afr2};
    // Each parse uses the active value as its default, so texts {"0.5", "x", ...} set Voltage1 to
    // 0.5 and leave Afr1 as it was.
    for (int i = 0; i < 4; ++i) *points[i] = double(util::StrToFloatDef(texts[std::size_t(i)], *points[i]));
    storeAfrPoints();
    // The texts are rebuilt from the values, so the edits show what was parsed or kept rather than
    // what was typed.
    return AfrTexts();
}

std::array<std::string, 4> TAfrUnits::RestoreAfrDefaults() {
    afr_.RestoreDefaults();
    storeAfrPoints();
    return AfrTexts();
}
