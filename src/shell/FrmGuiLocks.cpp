// The two locks that take the window over (while a connection is set up, while
// firmware is uploaded from the firmware page) and the status bar's progress.
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTabWidget>
#include <cmath>

#include "shell/FrmGui.h"
#include "shell/ModulJezyka.h"
#include "shell/WindowCodes.h"

namespace {

// The status bar's progress runs over this many steps.
constexpr int kProgressSteps = 100;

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
        // The OBD page's own lock turns its controls and the OBD menu off until the OBD link is up.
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
    const bool wasOn = BlokadaAktualizacjiFirmware;
    BlokadaAktualizacjiFirmware = on;
    if (on) {
        ShowConnectionState(csFirmware);
        ClearReadings();
        EnableInjectorCheckboxes(false);
        ShowTabFull(SheetIndex(SheetName(TPageId::Firmware)), true);  // the firmware page alone
        ShowStatusProgress(false);
        menuTrybPracy->setEnabled(false);
        menuWskazniki->setEnabled(false);
        menuProgram->setEnabled(false);
    } else {
        EnableInjectorCheckboxes(true);
        // Back to the start view, once the lock that showed the firmware page alone ends (a release
        // asked while the lock was off, as at every connection start, leaves the view alone).
        if (wasOn) btMenuB02Click();
        ShowStatusProgress(true);
        menuTrybPracy->setEnabled(true);
        menuWskazniki->setEnabled(true);
        menuProgram->setEnabled(true);
    }
    forEachPage([on](TPage& page) { page.Lock(TBusyLock::FirmwareUpdate, on); });
}

void TFrmGui::enableLockedControls(bool on) {
    menuTrybPracy->setEnabled(on);
    menuWskazniki->setEnabled(on);
    menuProgram->setEnabled(on);
    forEachPage([on](TPage& page) { page.Lock(TBusyLock::Connecting, !on); });
    EnableInjectorCheckboxes(on);
}
