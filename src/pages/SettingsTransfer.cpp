/*
 * Connects the settings-file menu items to the model and manages two windows: the selection
 * dialog, which the model is given, and the upload progress window. Uploads are refused unless the
 * controller's work mode is petrol; the progress bar counts acknowledged writes until it reaches
 * the model's step count.
 */
#include "pages/SettingsTransfer.h"

#include <QComboBox>
#include <QProgressBar>

#include "dialogs/FrmOdczytWgrywanieUstawien.h"
#include "dialogs/FrmWgrywanieUstawienPostep.h"
#include "model/Sterownik.h"
#include "shell/ModulJezyka.h"
#include "ui/MessageBox.h"
#include "ui/WindowUpdateFreeze.h"

TSettingsTransfer::TSettingsTransfer(QWidget& window, TSterownik& model, TModulJezyka& language)
    : model_(model), language_(language), selection_(std::make_unique<TFrmOdczytWgrywanieUstawien>(&window)),
      progress_(std::make_unique<TFrmWgrywanieUstawienPostep>(&window)) {
    // When the mode list changes, the upload check runs first, and then the dialog updates its
    // mode.
    selection_->OnModeChange = [this] { OnTransferModeChange(); };
    selection_->BeforeModal = [this] { language_.TranslateForm(selection_.get()); };
    // The model holds this dialog until the destructor hands it nullptr, before the dialog is
    // destroyed along with this object.
    model_.SetTransferWindow(selection_.get());
}

TSettingsTransfer::~TSettingsTransfer() { model_.SetTransferWindow(nullptr); }

void TSettingsTransfer::menuZapiszUstawieniaClick() { model_.SaveSettingsFile(); }

void TSettingsTransfer::menuOdczytajUstawieniaClick() { model_.OpenSettingsFile(); }

void TSettingsTransfer::refuse() {
    // A refusal moves the mode list back to its first entry before the warning appears.
    selection_->SetWorkModeIndex(0);
    ui::ShowMessageBox(selection_.get(), language_.GetText("11", "026"), ui::MessageIcon::Warning);
}

void TSettingsTransfer::OnTransferModeChange() {
    const bool upload = selection_->WorkModeIndex() == model::SettingsTransferWindow::kUploadIndex;
    if (upload && model_.GetTransmission().workMode != wmPetrol) {
        ui::WindowUpdateFreeze freeze(selection_.get());
        refuse();
    }
    // UpdateMode runs after any refusal, so the dialog shows the index as reset, not the upload
    // the user picked.
    selection_->UpdateMode();
}

void TSettingsTransfer::ShowUploadProgress(bool started) {
    QProgressBar& bar = *progress_->Bar();
    if (started) {
        bar.setRange(0, int(model_.GetUploadStepCount()));
        bar.setValue(0);
        // The hook is optional, so with no ShowWindow set the bar is still reset but no window
        // appears.
        if (Hooks.ShowWindow) Hooks.ShowWindow(*progress_);
        return;
    }
    // Each acknowledgement adds one step, capped at the maximum so extra calls never push the bar
    // past its range.
    bar.setValue(std::min(bar.value() + 1, bar.maximum()));
    // With 5 queued writes, the first four acknowledgements return here and the fifth closes the
    // window, shows the status text and finishes the upload.
    if (model_.GetUploadStepsDone() != model_.GetUploadStepCount()) return;
    progress_->close();
    if (Hooks.ShowStatusMessage) Hooks.ShowStatusMessage(language_.GetText("11", "027"));
    model_.FinishSettingsUpload();
}

void TSettingsTransfer::RefuseUpload() {
    refuse();
    selection_->UpdateMode();
}

void TSettingsTransfer::CloseUploadProgress() { progress_->close(); }
