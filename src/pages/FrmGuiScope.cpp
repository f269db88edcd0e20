// The main window's operations on the oscilloscope tab: the page made and
// hooked, and one-line forwards to it.
#include <QColorDialog>
#include <QTabWidget>

#include "controls/KontrolkaPB.h"
#include "controls/Scope.h"
#include "model/Sterownik.h"
#include "dialogs/FrmOscyloskop.h"
#include "dialogs/FrmWskaznikPoziomuGazu.h"
#include "pages/ReadingsPanel.h"
#include "pages/WindowPages.h"
#include "ui/MessageBox.h"
#include "ui/VclColor.h"

// Builds the oscilloscope page, wires its hooks back to the main window's locks, dialogs, tabs and
// reading bars, then makes the AFR units object on the page's scope, and forwards the scope,
// live-frame and AFR menu operations to them. It needs pages_ to already hold the AFR object and
// the readings page, because both the hooks and the units use them. Most forwards dereference
// pages_->scope without a check, so they assume this ran first. The AFR state lives in AfrWlaczone
// and RodzajAfr, and ApplyAfrSettings hands both to the units object.
void TFrmGui::createScopePage() {
    TPages& p = *pages_;
    p.scope = std::make_unique<TScopePage>(*this, *Sterownik, *ModulJezyka, Opcje(), p.Afr);
    TScopePage& scope = *p.scope;
    TScopePageHooks& hooks = scope.Hooks;
    hooks.FirmwareBusy = [this] { return BlokadaZapisuFirmware || BlokadaAktualizacjiFirmware; };
    hooks.FileView = [this] { return TrybPodgladuPliku; };
    hooks.Ask = [this](const std::string& text, QWidget* owner) {
        // A null owner falls back to the main window, and only a Yes answer counts as true.
        return ui::ShowMessageBox(owner ? owner : this, text, ui::MessageIcon::Question, ui::MessageButtons::YesNo) ==
               ui::idYes;
    };
    hooks.ConnectingLock = [this] { return BlokadaLaczenia; };
    hooks.ChooseColour = [this](std::uint32_t initial) -> std::optional<std::uint32_t> {
        // The stored colour goes through ui::TColor to a QColor. A cancelled dialog gives an
        // invalid colour, which becomes nullopt, so the caller keeps its colour.
        const QColor chosen = QColorDialog::getColor(ui::ToQColor(ui::TColor(initial)), this);
        if (!chosen.isValid()) return std::nullopt;
        return std::uint32_t(ui::FromQColor(chosen));
    };
    hooks.RepaintReadingBar = [this](int id) {
        // Every bar carrying that reading id is repainted, not only the first one, and then the
        // bottom panel is repainted.
        for (Vcl::Ixenctrls::TKontrolkaPB* item : Readings().Readings())
            if (item->ReadingId == id) item->update();
        Readings().BottomPanel()->update();
    };
    hooks.Warn = [this](const std::string& text) {
        ui::ShowMessageBox(this, text, ui::MessageIcon::Warning, ui::MessageButtons::Ok);
    };
    hooks.DataFolder = [this] { return UstawieniaSystemowe.FolderDanych; };
    hooks.ShowAuxiliary = [this](QWidget& window) { ShowSubWindow(&window, true, TPlacement::OwnerCentre, false); };
    hooks.ShowScopeTab = [this] { ShowTab(PageIndex(TPageId::Scope), true); };
    hooks.SetScopeTabVisible = [this](bool visible) { SetTabVisible(PageIndex(TPageId::Scope), visible); };
    hooks.SetReadingBarsHeight = [this](bool show) { SetReadingBarsHeight(show); };
    hooks.ReadingBarsShown = [this] { return Readings().ReadingsPanelShown(); };
    hooks.RefreshParameterCaptions = [this] { RefreshParameterCaptions(); };
    hooks.LayoutReadingsPanel = [this] { LayoutReadingsPanel(); };
    hooks.ShowRecordedValue = [this](int id, const std::string& text) {
        for (Vcl::Ixenctrls::TKontrolkaPB* item : Readings().Readings())
            if (item->ReadingId == id) item->SetCaption(QString::fromStdString(text));
    };
    hooks.ShowRecordedLevelText = [this](const std::string& text) { GasLevelWindow().ShowLevelText(text); };
    hooks.ShowRecordedLevelLeds = [this](int state) {
        if (GasLevelWindow().isVisible()) ShowGasLevelImages(state);
    };
    hooks.ShowRecordedIgnitionState = [this](int state) { ShowRecordedIgnitionState(state); };
    hooks.ShowWorkMode = [this](int mode) { ShowWorkMode(mode); };
    hooks.RecordUnderCursor = [this](int index, int size) { OnScopeRecordToMap(index, size); };
    hooks.SendReport = [this] { spdbtnWyslijZgloszenieClick(); };
    // The page is built into the widget at the Scope tab's index, so PageControlMain must already
    // have that tab.
    scope.Build(*PageControlMain->widget(PageIndex(TPageId::Scope)));
    // The stored AFR points and units, before the window's first translation.
    p.afrUnits = std::make_unique<TAfrUnits>(*Sterownik, *ModulJezyka, Opcje(), p.Afr, scope.Scope());
    p.afrUnits->LoadAfrPoints();
    // The points are loaded first, then the stored units are applied through SetUnits, as a later
    // menu choice would apply them.
    p.afrUnits->SetUnits(p.afrUnits->StoredUnits());
    TAfrUnitsHooks& units = p.afrUnits->Hooks;
    units.RefreshParameterCaptions = [this] { RefreshParameterCaptions(); };
    units.ApplyLanguage = [this] { TranslateSelf(); };
    units.CalibrationView = [this] { return pages_->scope->CalibrationView(); };
    Readings().Hooks.OpenPlotLineSettings = [this](int id) { ShowPlotLineSettings(id); };
    // The page is captured by reference. It stays valid only while pages_->scope owns that same
    // page object.
    Readings().Hooks.TraceColour = [&scope](int id) -> std::optional<std::uint32_t> {
        std::uint32_t colour = 0;
        // When the page reports no colour for the id, the hook gives nullopt rather than the zero
        // it started with.
        if (!scope.TraceColour(id, colour)) return std::nullopt;
        return colour;
    };
}

void TFrmGui::SetupScopeChannels(std::uint32_t layout, bool fromFile) {
    // The layout word is passed on as an int.
    pages_->scope->SetupScopeChannels(int(layout), fromFile);
}

void TFrmGui::SetupScopeChannelsForLink() {
    pages_->scope->SetupScopeChannelsForLink(Sterownik->GetIdentificationWord());
}

void TFrmGui::ShowPlotLineSettings(int id) { pages_->scope->ShowPlotLineSettings(id); }
void TFrmGui::PauseScope() { pages_->scope->PauseScope(); }
void TFrmGui::ResumeScope() { pages_->scope->ResumeScope(); }
void TFrmGui::LoadScopeRecording() { pages_->scope->LoadScopeRecording(); }
void TFrmGui::AddObdScopeChannels() { pages_->scope->AddObdScopeChannels(); }
void TFrmGui::ShowFuelTrimTraces(bool visible) { pages_->scope->ShowFuelTrimTraces(visible); }
void TFrmGui::ClearScopeViews() { pages_->scope->ClearViews(); }
void TFrmGui::ShowLambda1(bool present) {
    // The lambda-1 presence drives both the reading bar and the oscilloscope trace, so the two
    // stay in step.
    Readings().ShowLambda1Reading(present);
    pages_->scope->ShowLambda1Trace(present);
}
// Every live frame: the oscilloscope records it, the chart takes it while the maps tab shows.
void TFrmGui::FeedLiveFrame(const std::uint8_t* frame, std::int32_t length) {
    pages_->scope->FeedLiveFrame(frame, length);
    pages_->maps->FeedLiveFrame(frame, length);
    // The administration window gets new calibration texts from the controller's transmission only
    // while it is visible, so a hidden one is not updated.
    if (TFrmAdministracja* admin = AdministrationWindow(); admin && admin->isVisible())
        admin->ShowCalibrationValues(admin::DiagnosticTexts(Sterownik->GetTransmission()));
}
// Gives 0 seconds when pages_ was never made; when pages_ exists it still needs the scope page.
double TFrmGui::ScopeRecordedSeconds() const { return pages_ ? pages_->scope->RecordedSeconds() : 0; }
std::vector<std::uint8_t> TFrmGui::ScopeRecording() const { return pages_->scope->Recording(); }
void TFrmGui::menuZapiszOscyloskopClick() { pages_->scope->menuZapiszOscyloskopClick(); }
void TFrmGui::menuOdczytajOscyloskopClick() { pages_->scope->menuOdczytajOscyloskopClick(); }
void TFrmGui::Oscyloskopwnowymoknie1Click() { pages_->scope->Oscyloskopwnowymoknie1Click(); }
void TFrmGui::DockScope() { pages_->scope->DockScope(); }

void TFrmGui::ApplyAfrSettings() { pages_->afrUnits->ApplyAfrSettings(AfrWlaczone, RodzajAfr); }
void TFrmGui::SetUnits(int units) { pages_->afrUnits->SetUnits(units); }

void TFrmGui::menuAFRWylaczClick() {
    // Switching AFR off also resets the kind to 0 and unticks the administration window's switch
    // when that window exists.
    AfrWlaczone = false;
    RodzajAfr = 0;
    ApplyAfrSettings();
    if (TFrmAdministracja* admin = AdministrationWindow()) admin->UncheckAfrSwitch();
}

void TFrmGui::menuAFRL1Click() {
    // The L1 item switches AFR on with kind 1, and the L2 item below uses kind 2.
    AfrWlaczone = true;
    RodzajAfr = 1;
    ApplyAfrSettings();
}

void TFrmGui::menuAFRL2Click() {
    AfrWlaczone = true;
    RodzajAfr = 2;
    ApplyAfrSettings();
}
