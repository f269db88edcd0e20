// The main window's operations on the live readings and the gauge windows:
// one-line forwards to the readings page.
#include <QPushButton>

#include "pages/GaugeWindows.h"
#include "pages/ReadingIds.h"
#include "pages/ReadingsPanel.h"
#include "pages/WindowPages.h"
#include "shell/WindowCodes.h"

// Forwards the main window's reading and gauge operations to the readings page's panel and gauge
// windows, and its injector operations to the switch-off page. Refreshes and not-live states go to
// both the panel and the gauges, so the gauge windows follow the panel. ShowNotLive also marks the
// status panels, and ClearReadings does not. The AFR object is held by the pages, not by the
// readings page.
TReadingsPanel& TFrmGui::Readings() { return pages_->readings->Panel(); }
TGaugeWindows& TFrmGui::Gauges() { return pages_->readings->Gauges(); }
TAfr& TFrmGui::Afr() { return pages_->Afr; }

void TFrmGui::ToggleGaugeWindow(std::int32_t id) { Gauges().Toggle(id); }

void TFrmGui::CloseAllGaugeWindows() { CloseIndicatorWindows(false); }

void TFrmGui::CloseIndicatorWindows(bool free) {
    if (!pages_) return;  // a refused second copy never made them
    // CloseAllGaugeWindows passes false, so the gauge menu's close item only closes the windows
    // through CloseAll; true sends them to FreeAll instead.
    if (free) Gauges().FreeAll();
    else Gauges().CloseAll();
}

bool TFrmGui::ToggleInjectorSwitchOff(int injectorIndex, QWidget* over) {
    return pages_->switchOff->Toggle(injectorIndex, over);
}

void TFrmGui::EnableInjectorCheckboxes(bool on) { pages_->switchOff->EnableCheckboxes(on); }

// The gauges too: no reading stays live while the window is locked.
void TFrmGui::ClearReadings() {
    Readings().ShowNotLive();
    Gauges().ShowNotLive();
}

void TFrmGui::ShowNotLive() {
    Readings().ShowNotLive();
    Gauges().ShowNotLive();
    ShowStatusPanelsNotLive();
}

void TFrmGui::RefreshReadings() {
    Readings().RefreshReadings();
    Gauges().RefreshValues();
}

void TFrmGui::RefreshObdReadings() {
    Readings().RefreshObdReadings();
    Gauges().RefreshValues();
}

void TFrmGui::ShowInjectorHeating(bool on) {
    // The work-state event, heating on or off by the argument, is added only when the panel's call
    // returns true, so a false return adds no event.
    if (Readings().ShowInjectorHeating(on)) AddWorkStateEvent(on ? wseHeatingOn : wseHeatingOff);
}

void TFrmGui::LoadInjectionItems() { Readings().LoadInjectionItems(); }

void TFrmGui::RefreshParameterCaptions() {
    Readings().RefreshParameterCaptions();
    Gauges().RefreshAll();
}

void TFrmGui::LayoutReadingsPanel() { Readings().LayoutReadingsPanel(false); }

void TFrmGui::UpdateReadingsVisibility(bool show) { Readings().UpdateReadingsVisibility(show); }

void TFrmGui::SetReadingBarsHeight(bool show) { Readings().SetReadingBarsHeight(show); }

void TFrmGui::showInjectionPanel(bool on) { Readings().InjectionPanel()->setVisible(on); }

void TFrmGui::applyInjectionPanelMode() { Readings().SetInjectionPanelMode(TrybPaneluCzasowWtrysku); }

// The menu's close item is handed CloseAllGaugeWindows, so it closes the gauges rather than
// freeing them.
void TFrmGui::fillGaugeMenu() { pages_->readings->FillGaugeMenu([this] { CloseAllGaugeWindows(); }); }
