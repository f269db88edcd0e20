// The main window's operations on the switch panel: one-line forwards to the
// switch panel page.
#include "model/Sterownik.h"
#include "pages/WindowPages.h"

// The tab shows for a digital panel: known at identification, and for sure once the panel answered.
void TFrmGui::ShowSwitchInfo() {
    pages_->switchPanel->ShowSwitchInfo();
    SetTabVisible(PageIndex(TPageId::SwitchPanel), Sterownik->HasDigitalSwitchPanel());
}

void TFrmGui::ShowSwitchSettings() { pages_->switchPanel->ShowSwitchSettings(); }

void TFrmGui::EndSwitchFirmwareExchange(bool readInfo) { pages_->switchPanel->EndSwitchFirmwareExchange(readInfo); }

// Also when a controller is identified or the switch type changes.
void TFrmGui::ForceSwitchPictureRedraw() {
    pages_->switchPanel->ForceSwitchPictureRedraw();
    SetTabVisible(PageIndex(TPageId::SwitchPanel), Sterownik->HasDigitalSwitchPanel());
}

void TFrmGui::UpdateSwitchPanelPicture(int fuelState, int level) {
    pages_->switchPanel->UpdateSwitchPanelPicture(fuelState, level);
}

void TFrmGui::ShowSwitchPanelState(bool connected) {
    if (pages_) pages_->switchPanel->ShowSwitchPanelState(connected, BlokadaLaczenia);
}
