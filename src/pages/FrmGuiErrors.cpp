// The errors page, the freeze frames, the change history and the work-state
// log, and the settings transfer: made here; the window's operations forward
// to the page objects.
#include <QTabWidget>

#include "model/Sterownik.h"
#include "pages/WindowPages.h"
#include "ui/MessageBox.h"

// The change-history window hook reaches the service page only if that page already exists when
// this runs; otherwise it is left unset.
void TFrmGui::createRecordPages() {
    TPages& p = *pages_;
    // One placement rule, owner-centred, is shared by the three windows below.
    const auto show = [this](QWidget& window) { ShowSubWindow(&window, true, TPlacement::OwnerCentre, true); };
    p.errors = std::make_unique<TErrorsPage>(*this, *Sterownik, *ModulJezyka);
    TErrorsPageHooks& hooks = p.errors->Hooks;
    hooks.CheckConnected = [this] { return CheckConnected(); };
    // The flag only picks the icon; both kinds ask Yes/No.
    hooks.AskYesNo = [this](const std::string& text, bool warning) {
        return ui::ShowMessageBox(this, text, warning ? ui::MessageIcon::Warning : ui::MessageIcon::Question,
                                  ui::MessageButtons::YesNo) == ui::idYes;
    };
    hooks.Warn = [this](const std::string& text) { ui::ShowMessageBox(this, text, ui::MessageIcon::Warning); };
    hooks.ShowWindow = show;
    hooks.ScopeTime = [this] { return ScopeRecordedSeconds(); };
    // The stored counts also feed the calibration page's HasErrorsOrMessages hook.
    hooks.CountsChanged = [this](int errors, int messages) {
        LiczbaBledow = errors;
        LiczbaKomunikatow = messages;
        // The errors tab shows the counts in its colour.
        if (!IsTabShowing(PageIndex(TPageId::Errors))) PageControlMain->update();
    };
    p.errors->Build(*PageControlMain->widget(PageIndex(TPageId::Errors)));
    pageAt_[PageIndex(TPageId::Errors)] = p.errors.get();

    p.history = std::make_unique<TChangeHistoryPanel>(*this, *Sterownik, *ModulJezyka);
    p.history->Hooks.ShowWindow = show;
    // The history panel goes into the controller-info tab, not the errors tab.
    p.history->Build(*PageControlMain->widget(PageIndex(TPageId::ControllerInfo)));
    p.transfer = std::make_unique<TSettingsTransfer>(*this, *Sterownik, *ModulJezyka);
    p.transfer->Hooks.ShowWindow = show;
    p.transfer->Hooks.ShowStatusMessage = [this](const std::string& text) { ShowStatusMessage(text); };
    if (p.service) p.service->Hooks.ShowChangeHistoryWindow = [this] { pages_->history->ShowWindow(); };
}

void TFrmGui::FillErrorGrids() { pages_->errors->FillErrorGrids(); }
void TFrmGui::FillFrozenFramesGrid(bool reading) { pages_->errors->FillFrozenFramesGrid(reading); }
bool TFrmGui::RequestFreezeFrames() { return pages_->errors->RequestFreezeFrames(); }
void TFrmGui::OnFreezeFrameCaption(std::int32_t code) { pages_->errors->OnFreezeFrameCaption(code); }
// The last work-state event type is passed along with the new type.
void TFrmGui::AddWorkStateEvent(std::int32_t type) { pages_->errors->AddWorkStateEvent(type, OstatniTypZdarzeniaPracy); }
void TFrmGui::ClearWorkStateLog() { pages_->errors->ClearWorkStateLog(); }
void TFrmGui::FillWorkStateGrid() { pages_->errors->FillWorkStateGrid(); }
void TFrmGui::FillWorkStateGridOld() { pages_->errors->FillWorkStateGridOld(); }
void TFrmGui::FillChangeHistoryGrid() { pages_->history->FillChangeHistoryGrid(); }
