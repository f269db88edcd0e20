// Settings files and the settings upload: the window's operations forward
// to the settings transfer (made with the record pages, FrmGuiErrors.cpp).
#include "pages/WindowPages.h"

void TFrmGui::menuZapiszUstawieniaClick() { pages_->transfer->menuZapiszUstawieniaClick(); }
void TFrmGui::menuOdczytajUstawieniaClick() { pages_->transfer->menuOdczytajUstawieniaClick(); }
void TFrmGui::OnTransferModeChange() { pages_->transfer->OnTransferModeChange(); }
void TFrmGui::ShowUploadProgress(bool started) { pages_->transfer->ShowUploadProgress(started); }
void TFrmGui::RefuseUpload() { pages_->transfer->RefuseUpload(); }
void TFrmGui::CloseUploadProgress() { pages_->transfer->CloseUploadProgress(); }
