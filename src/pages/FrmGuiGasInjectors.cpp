// The main window's operations on the gas injectors window: one-line forwards to it.
#include "dialogs/FrmWtryskiwaczGazowy.h"
#include "pages/WindowPages.h"

TFrmWtryskiwaczGazowy& TFrmGui::GasInjectorsWindow() { return *pages_->injectors; }

void TFrmGui::DrawInjectorIcons() { GasInjectorsWindow().DrawInjectorIcons(); }

void TFrmGui::InitInjectorBankPanels() { GasInjectorsWindow().InitInjectorBankPanels(); }

void TFrmGui::ShowInjectorBankPanels() { GasInjectorsWindow().ShowInjectorBankPanels(); }

void TFrmGui::MarkInjectorBank(int index, int bank, bool write) { GasInjectorsWindow().MarkInjectorBank(index, bank, write); }
