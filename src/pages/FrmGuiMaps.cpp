// The main window's operations on the maps tab: the page made and hooked,
// the chart's curve interpolation installed as the model's curve-table
// handler, and one-line forwards to the page.
#include <QColorDialog>
#include <QTabWidget>

#include "controls/Wykres3D.h"
#include "model/Sterownik.h"
#include "pages/WindowPages.h"
#include "ui/MessageBox.h"
#include "ui/VclColor.h"

// The maps page is made, its hooks are set before Build, and then the chart's commands and the
// controller's curve-table requests are routed to it.
void TFrmGui::createMapsPage() {
    TPages& p = *pages_;
    p.maps = std::make_unique<TMapsPage>(*this, *Sterownik, *ModulJezyka, Opcje());
    TMapsPage& maps = *p.maps;
    TMapsPageHooks& hooks = maps.Hooks;
    hooks.ConnectingLock = [this] { return BlokadaLaczenia; };
    hooks.FirmwareBusy = [this] { return BlokadaZapisuFirmware || BlokadaAktualizacjiFirmware; };
    hooks.EraseWithoutAsking = [this] { return KasujMapyBezPytania; };
    hooks.CheckConnected = [this] { return CheckConnected(); };
    hooks.Ask = [this](const std::string& text, bool questionIcon) {
        // Ask is true only for Yes. The flag picks a question icon over a warning icon.
        return ui::ShowMessageBox(this, text, questionIcon ? ui::MessageIcon::Question : ui::MessageIcon::Warning,
                                  ui::MessageButtons::YesNo) == ui::idYes;
    };
    hooks.AskYesNoCancel = [this](const std::string& text) {
        // Any result other than Yes or No, including a dismissed box, maps to Cancel.
        switch (ui::ShowMessageBox(this, text, ui::MessageIcon::Warning, ui::MessageButtons::YesNoCancel)) {
        case ui::idYes: return TMapAnswer::Yes;
        case ui::idNo: return TMapAnswer::No;
        default: return TMapAnswer::Cancel;
        }
    };
    hooks.SaveSettingsFile = [this] { Sterownik->SaveSettingsFile(); };
    hooks.RefreshSettingControls = [this] { RefreshSettingControls(TRefresh::Live); };
    hooks.ShowMapTab = [this] { ShowTab(PageIndex(TPageId::Map), true); };
    // The page's int argument is ignored; only one adaptation window exists.
    hooks.ShowAdaptationWindow = [this](int) { ShowAdaptationWindow(); };
    hooks.ChooseColour = [this](std::uint32_t initial) -> std::optional<std::uint32_t> {
        // The stored 32-bit colour is converted for the dialog. A cancelled dialog gives an
        // invalid colour and so nullopt, which leaves the choice to the caller.
        const QColor chosen = QColorDialog::getColor(ui::ToQColor(ui::TColor(initial)), this);
        if (!chosen.isValid()) return std::nullopt;
        return std::uint32_t(ui::FromQColor(chosen));
    };
    // The page is built on the Map tab's sheet, and the chart it exposes is used below.
    maps.Build(*PageControlMain->widget(PageIndex(TPageId::Map)));
    // The chart's commands come back through OnMapCommand, which forwards them to the page.
    maps.Chart().OnCommand = TMapCommandEvent(this, &TFrmGui::OnMapCommand);
    // The controller's curve interpolation is bound to this chart object, so the handler calls
    // InterpolateCurve on the page's own chart.
    Sterownik->CurveTableHandler = TCurveTableHandler(&maps.Chart(), &TWykres3D::InterpolateCurve);
}

void TFrmGui::RedrawMapChart() { pages_->maps->RedrawMapChart(); }

bool TFrmGui::OnMapCommand(TWykres3D* sender, int command, int first, int second) {
    return pages_->maps->OnMapCommand(sender, command, first, second);
}

void TFrmGui::ChangeControlAlgorithm(int value) { pages_->maps->ChangeControlAlgorithm(value); }

void TFrmGui::ShowObdMapTab(bool visible) { pages_->maps->ShowObdTab(visible); }

// A record of the recording, bounds-checked by the oscilloscope page.
void TFrmGui::OnScopeRecordToMap(int index, int size) {
    pages_->maps->OnScopeRecordToMap(pages_->scope->RecordAt(index, size), size);
}

// Each of these menu items picks one colour slot of the chart, and the page asks for the new
// colour through the ChooseColour hook.
void TFrmGui::menuWykresBenzynaClick() { pages_->maps->ChooseChartColour(TMapColour::Petrol); }
void TFrmGui::menuWykresGazClick() { pages_->maps->ChooseChartColour(TMapColour::Gas); }
void TFrmGui::menuWykresRoznicaGazClick() { pages_->maps->ChooseChartColour(TMapColour::Difference); }
void TFrmGui::menuKursorClick() { pages_->maps->ChooseChartColour(TMapColour::Grid); }
void TFrmGui::Zaznaczeniekorektaobroty1Click() { pages_->maps->ChooseChartColour(TMapColour::RpmCorrectionMark); }
void TFrmGui::menuSzczegolyTabeliClick() { pages_->maps->menuSzczegolyTabeliClick(); }
