// How the window handles OBD once a connection is set up: which source reads
// the car (the installer chooses when both the controller's built-in OBD and
// the OBD module answered, and may change it in the administration window),
// which OBD tabs show, and the first OBD reads.
#include <QCheckBox>
#include <QPushButton>
#include <QTextEdit>

#include "dialogs/FrmSposobObslugiObd.h"
#include "model/Sterownik.h"
#include "pages/ObdPage.h"
#include "shell/ModulJezyka.h"
#include "shell/PageRegistry.h"
#include "shell/WindowCodes.h"
#include "ui/VclColor.h"

namespace {

// The administration log's colour of the check's headline.
constexpr std::uint32_t kHeadlineColour = 32768;
// A controller of this model type has OBD maps without saying so in setting 118.
constexpr int kModelWithObdMaps = 42;
// The identification's presence flags of the controller's built-in OBD and of the OBD module.
constexpr int kBuiltInObdPresence = 1;
constexpr int kModulePresence = 6;
// The chooser's message ("Controller with OBD handling and OBD module was found...").
constexpr unsigned kChooserMessage = 90;

}  // namespace

void TObdPage::tmrObslugaOBDTimer() {
    if (Hooks.FirmwareWriting && Hooks.FirmwareWriting()) return;
    // A check that outlived its link (a Disconnect within its delay) does nothing: the next link's own decides.
    if (!linkReady()) return;
    adminLog("\nSpradzwdzenie obsługi OBD", kHeadlineColour);
    // A chooser closed without a choice left "none"; both sources still answered this identification.
    if (model_.ObdSource() == osNone && model_.Presence(kBuiltInObdPresence) && model_.Presence(kModulePresence))
        model_.SetObdSource(osBoth);
    if (model_.ObdSource() != osBoth) {
        // The module the identification found reads its settings and PIDs now (a choice read them itself).
        if (model_.ObdSource() == osModule) model_.ObdRefresh();
        finishHandlingCheck();
        return;
    }
    // The installer chooses; the check goes on with his choice (ObdModeChosen). The chooser is
    // window-modal without a loop of its own, so nothing runs on inside a handler that waits.
    adminLog("\n\nOBD WYBÓR SPOSOBU OBSŁUGI\n\n", ui::clBlack);
    translateChooser();
    chooser_->SetCloseRefused(true);
    awaitingChoice_ = true;
    if (Hooks.OpenChooser) Hooks.OpenChooser(*chooser_);
    else chooser_->open();
}

void TObdPage::translateChooser() {
    language_.TranslateForm(chooser_.get());
    chooser_->rchedtKomunikat->setPlainText(QString::fromStdString(language_.GeneralText(kChooserMessage)));
}

void TObdPage::adminLog(const std::string& text, std::uint32_t colour) {
    if (Hooks.AdminLog) Hooks.AdminLog(text, colour);
}

void TObdPage::finishHandlingCheck() {
    if (Hooks.SetupScopeChannels) Hooks.SetupScopeChannels();
    // A module of an earlier link shows no more; this link's module shows with its information.
    if (!model_.Presence(kModulePresence)) moduleRow_->hide();
    const auto show = [this](const char* sheet, bool visible) {
        if (Hooks.SetSheetVisible) Hooks.SetSheetVisible(sheet, visible);
    };
    const auto showMapTab = [this](bool visible) {
        if (Hooks.ShowObdMapTab) Hooks.ShowObdMapTab(visible);
    };
    const bool obdMaps = model_.HasObdMaps() || model_.ModelType() == kModelWithObdMaps;
    show(SheetName(TPageId::Obd), SourceHasPage());
    switch (model_.ObdSource()) {
    case osController:
        adminLog("\n\nOBD W STEROWNIKU\n\n", ui::clBlack);
        showMapTab(obdMaps);
        setSubSheetVisible(tbsModulOBD_, false);
        break;
    case osModule:
        adminLog("\n\nOBD MODUŁ ZEWĘTRZNY\n\n", ui::clBlack);
        setSubSheetVisible(tbsModulOBD_, true);
        showMapTab(obdMaps);
        break;
    default:
        adminLog("\n\nBrak OBD\n\n", ui::clBlack);
        showMapTab(false);
        break;
    }
    if (Hooks.UpdateTabButtons) Hooks.UpdateTabButtons();
    switch (model_.ObdSource()) {
    case osController:
        model_.ReadObdMaps();
        showFuelTrimTraces(true);
        break;
    case osModule: showFuelTrimTraces(true); break;
    default: showFuelTrimTraces(false); break;
    }
    model_.MarkObdPending();
    // The panel shows the link's state: a chooser answered after the link closed leaves it.
    if (Hooks.ShowConnectionState && linkReady()) Hooks.ShowConnectionState(csObd);
}

bool TObdPage::linkReady() const { return !Hooks.LinkReady || Hooks.LinkReady(); }

bool TObdPage::SourceHasPage() const {
    switch (model_.ObdSource()) {
    case osController: return model_.HasObdFuelTrims();
    case osModule: return true;
    default: return false;
    }
}

// The oscilloscope's fuel-trim traces: added for a source that reads them; hidden without one, and
// shown again when a later check finds a source (the view keeps them over a reconnection).
void TObdPage::showFuelTrimTraces(bool source) {
    if (source && Hooks.AddObdTraces) Hooks.AddObdTraces();
    if (Hooks.ShowFuelTrimTraces) Hooks.ShowFuelTrimTraces(source);
}

void TObdPage::ObdModeChosen(QObject* button) {
    chooser_->SetCloseRefused(false);
    chooser_->close();
    const int source = button == chooser_->btnWyborSterownik ? osController
                       : button == chooser_->btnWyborModul   ? osModule
                                                             : osNone;
    // A choice is a change of source: its own settings are read, and nothing is written until they come.
    if (source == osNone) model_.SetObdSource(osNone);
    else model_.ChangeObdSource(source);
    afterSourceChosen();
    // A choice finishes the check that asked; a close without one (a new identification) ends it:
    // that link's own check decides.
    const bool finish = awaitingChoice_ && button != nullptr;
    awaitingChoice_ = false;
    if (finish) finishHandlingCheck();
}

// What was typed in the protocol dialog was typed over the source before's values: it goes with them, as on
// a new connection.
void TObdPage::ChangeSource(int source) {
    if (source == model_.ObdSource()) return;
    model_.ChangeObdSource(source);
    ForgetAdvancedEdits();
    afterSourceChosen();
}

// Without a choice the source is none, never "both": nothing OBD would ever be read.
void TObdPage::CloseChooser() {
    if (chooser_->isVisible()) ObdModeChosen(nullptr);
}

void TObdPage::afterSourceChosen() {
    if (Hooks.RefreshSettingControls) Hooks.RefreshSettingControls();
    RebuildObdEraseSlots();
    ShowObdEraseList();
    CheckBox17_->setVisible(model_.HasObdExtension());
}
