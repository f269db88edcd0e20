// The main window's operations on the gas level window: one-line forwards to it.
#include "dialogs/FrmWskaznikPoziomuGazu.h"
#include "pages/WindowPages.h"

TFrmWskaznikPoziomuGazu& TFrmGui::GasLevelWindow() { return *pages_->gasLevel; }

void TFrmGui::ShowGasLevelWindow(int page) { GasLevelWindow().ShowGasLevelWindow(page); }

void TFrmGui::menuRejestrOstatniegoTankowaniaClick() { ShowGasLevelWindow(0); }

void TFrmGui::ShowGasLevelImages(int state) { GasLevelWindow().ShowGasLevelImages(state); }

void TFrmGui::ShowGasLevelValidation() { GasLevelWindow().ThresholdsWritten(); }

void TFrmGui::ShowRefuelRegister() { GasLevelWindow().RefuelRegisterRead(); }

void TFrmGui::RefreshGasLevelWindow() { GasLevelWindow().RefreshLive(); }
