// The vehicle page: made here; the window's operations forward to it.
#include <QTabWidget>

#include "dialogs/WndPasswordLock.h"
#include "pages/SettingControlTable.h"
#include "pages/WindowPages.h"
#include "shell/ModulJezyka.h"

// Needs the settings page already made, since its vehicle settings container, when there is one,
// is moved into the vehicle page after Build. The hooks are set before Build.
void TFrmGui::createVehiclePage() {
    TPages& p = *pages_;
    p.vehicle = std::make_unique<TVehiclePage>(*this, *Sterownik, *ModulJezyka, Opcje());
    TVehiclePageHooks& hooks = p.vehicle->Hooks;
    hooks.PowerChanged = [this](int power) { NozzleCalculator().SetHorsePower(power); };
    // Field 0 sets the name, 1 the email, and any other field the phone.
    hooks.InstallerChanged = [this](int field, const std::string& text) {
        (field == 0 ? ImieNazwisko : field == 1 ? Email : Telefon) = text;
    };
    // Window-modal without a nested loop: the dialog's button does the work.
    hooks.ShowModal = [this](QDialog& dialog) {
        // Translated before it opens, so it first appears in the current language.
        ModulJezyka->TranslateForm(&dialog);
        dialog.open();
    };
    // Until the first translation measures the longest caption, the settings font is not fitted.
    hooks.SettingFontSize = [this]() -> std::optional<int> {
        // A caption width of zero means no translation has measured it yet.
        if (SzerokoscOpisowNastaw == 0) return std::nullopt;
        return RozmiarCzcionkiNastaw;
    };
    hooks.SettingCaptionWidth = [this] { return SzerokoscOpisowNastaw; };
    p.vehicle->Build(*PageControlMain->widget(PageIndex(TPageId::Vehicle)));
    if (QWidget* vehicleSettings = p.settings->Container(kVehicleSettingsContainer))
        p.vehicle->PlaceSettings(*vehicleSettings);
    // Registers the page under its tab index, so lookups by tab reach it.
    pageAt_[PageIndex(TPageId::Vehicle)] = p.vehicle.get();
}

// These forwards need pages_ and the vehicle page made by createVehiclePage.
void TFrmGui::ShowVehicleInfo() { pages_->vehicle->ShowVehicleInfo(); }
void TFrmGui::ShowServiceSettings() { pages_->vehicle->ShowServiceSettings(); }
void TFrmGui::ShowLockSupport() { pages_->vehicle->ShowLockSupport(); }
void TFrmGui::ShowControllerIdentity() { pages_->vehicle->ShowControllerIdentity(); }
void TFrmGui::StoreVehicleInfo() { pages_->vehicle->StoreVehicleInfo(); }
int TFrmGui::RemainingInspectionHours() { return pages_->vehicle->RemainingInspectionHours(); }
void TFrmGui::ShowInspectionInterval(bool showHours, bool selectFromHours) {
    pages_->vehicle->ShowInspectionInterval(showHours, selectFromHours);
}
void TFrmGui::ApplyInspectionInterval(int averageSpeed) { pages_->vehicle->ApplyInspectionInterval(averageSpeed); }
void TFrmGui::UpdateLockButton() { pages_->vehicle->UpdateLockButton(); }
void TFrmGui::PwdLockClick() { pages_->vehicle->PwdLockClick(); }
