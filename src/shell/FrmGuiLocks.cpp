// The two locks that take the window over (while a connection is set up, while
// firmware is uploaded from the firmware page) and the status bar's progress.
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <cmath>

#include "pages/ReadingIds.h"
#include "pages/ReadingsPanel.h"
#include "shell/FrmGui.h"
#include "shell/ModulJezyka.h"

namespace {

// Connection state shown while firmware is uploaded.
constexpr std::int32_t kStateFirmware = 4;
// The status bar's progress runs over this many steps.
constexpr int kProgressSteps = 100;
// A controller reading nobody can trust while the link is set up or firmware is written.
constexpr const char* kNoReading = "-";

}  // namespace

void TFrmGui::ShowStatusProgress(bool shown) {
    pbarPolaczenie->setVisible(shown);
    // A hidden bar turns into a busy indicator until a fraction is set again.
    if (!shown) pbarPolaczenie->setRange(0, 0);
    RequestLayout();
}

void TFrmGui::SetConnectProgress(double fraction) {
    pbarPolaczenie->setRange(0, kProgressSteps);
    pbarPolaczenie->setValue(static_cast<int>(std::floor(fraction * kProgressSteps + 0.5)));
}

void TFrmGui::SetConnectingLock(bool on) {
    if (on) {
        if (BlokadaLaczenia) return;  // asked again while on: nothing
        SetCalibrationRunning(false);
        SetFirmwareUpdateLock(false);
        ShowStatusProgress(true);
        BlokadaLaczenia = true;
        PageControlMain->setVisible(false);
        enableLockedControls(false);
        ShowStatusMessage(ModulJezyka->GetText("10", "034"));
        ClearReadings();
        // No auxiliary window stays open over a connection being set up.
        CloseAuxiliaryWindows();
        return;
    }
    // Always carried out, also when the lock was not on.
    ShowStatusProgress(false);
    BlokadaLaczenia = false;
    enableLockedControls(true);
    PageControlMain->setVisible(true);
    edtpnlDolnyInfo->clear();
    // While the window keeps trying a port that will not open, the line keeps saying why.
    edtpnlDolnyInfo->setText(QString::fromStdString(portOpenFailureText()));
}

void TFrmGui::SetFirmwareUpdateLock(bool on) {
    BlokadaAktualizacjiFirmware = on;
    if (on) {
        ShowConnectionState(kStateFirmware);
        ClearReadings();
        EnableInjectorCheckboxes(false);
        ShowStatusProgress(false);
        menuWskazniki->setEnabled(false);
    } else {
        EnableInjectorCheckboxes(true);
        ShowStatusProgress(true);
        menuWskazniki->setEnabled(true);
    }
}

void TFrmGui::ClearReadings() {
    // OBD readings stay: the OBD module reports on its own.
    for (auto* item : Readings().Readings())
        if (item->ReadingId < kObdReadingBase) item->SetCaption(QString::fromUtf8(kNoReading));
}

void TFrmGui::enableLockedControls(bool on) {
    menuWskazniki->setEnabled(on);
    Readings().FoldButton()->setEnabled(on);
    Readings().UnfoldButton()->setEnabled(on);
    EnableInjectorCheckboxes(on);
}
