// The main window's operations on the nozzle calculator: it is filled from the
// controller's settings and the vehicle data.
#include <QLabel>

#include "dialogs/WndNozzleCalc.h"
#include "model/SettingNumbers.h"
#include "model/Sterownik.h"
#include "pages/WindowPages.h"

namespace {
// The settings the calculator takes: injector type, petrol injection type, fuel type, cylinders.
using model::setting::kCylinderCount;
using model::setting::kFuelType;
using model::setting::kInjectionType;
using model::setting::kInjectorType;
}  // namespace

TWndNozzleCalc& TFrmGui::NozzleCalculator() { return *pages_->nozzle; }

void TFrmGui::FillNozzleCalculator() {
    TSterownik& m = *Sterownik;
    NozzleCalculator().Fill(m.GetSetting(kInjectorType).value, m.GetSetting(kInjectionType).value,
                            m.GetSetting(kFuelType).value, m.GetSetting(kCylinderCount).value,
                            m.GetVehicleInfo().enginePower);
}

void TFrmGui::MenuNozzleCalcClick() {
    TWndNozzleCalc& calculator = NozzleCalculator();
    if (!calculator.isVisible()) calculator.Recalculate();
    calculator.OnLabelDoubleClick = [this](QLabel* label) { ShowSettingHelp(label); };
    ShowSubWindow(&calculator, true, TPlacement::OwnerCentre, true);
}
