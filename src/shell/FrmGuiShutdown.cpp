// Closing and the ordered shut-down: the link is closed while the model still
// has its handler and the window its widgets; then the handler is taken away,
// the transport unhooked from the model, and only then the model, the transport
// and the port are freed. Nothing reaches the model after it is gone.
#include <QCloseEvent>

#include "link/SerialPort.h"
#include "shell/BluetoothPortsInstall.h"
#include "ports/IxenLANPort.h"
#include "shell/SessionEndSignals.h"
#include "shell/SleepMonitor.h"
#include "model/IxenConnectionLink.h"
#include "model/Sterownik.h"
#include "platform/ComPortAliases.h"
#include "protocol/TIxenConnection.h"
#include "shell/DeviceChangeMonitor.h"
#include "shell/FrmGui.h"
#include "shell/ModelDialogs.h"
#include "shell/ModulJezyka.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "shell/SingleInstanceLock.h"
#include "shell/SystemServices.h"
#include "ui/MessageBox.h"

void TFrmGui::closeEvent(QCloseEvent* event) {
    // The close question of option "4"; a copy that never showed closes without asking.
    // At the end of the session nothing may hold the close up.
    if (!drugaKopia_ && !sessionEnding_ && Sterownik->IsLive() && Sterownik->KalibracjaAktywna()) {
        ui::ShowMessageBox(this, ModulJezyka->GetText("11", "029"), ui::MessageIcon::Warning, ui::MessageButtons::Ok);
        event->ignore();
        return;
    }
    if (!drugaKopia_ && !sessionEnding_ && PotwierdzZamkniecie) {
        CloseAuxiliaryWindows();  // they stay closed when the answer is No
        const int answer = ui::ShowMessageBox(this, ModulJezyka->GetText("11", "028"), ui::MessageIcon::Warning,
                                              ui::MessageButtons::YesNo);
        if (answer != ui::idYes) {
            event->ignore();
            return;
        }
    }
    // A lookup still running ends now; nothing waits for BlueZ.
    if (BlueToothPortsInstall) BlueToothPortsInstall->StopBluetoothLookup();
    event->accept();
}

TFrmGui::~TFrmGui() {
    deviceMonitor_.reset();  // no port-list rebuild during the shut-down
    BlueToothPortsInstall.reset();
    sleepMonitor_.reset();   // no suspend, resume or session end either; a held sleep delay ends
    sessionEnd_.reset();
    lanPort_->OnModemListUpdate = {};
    // 1. The model stops polling and closes the link; its last events still find the window.
    Sterownik->Disconnect();
    // 2. No notification reaches the window from here on.
    Sterownik->SetEventHandler(TControllerEventHandler());
    // 3. The transport no longer reaches the model; the port closes at once.
    Sterownik->Transport = nullptr;
    link_->UnbindEvents();
    serialPort_->SynchronousClose = true;
    ftdiPort_->SynchronousClose = true;
    ixenConnection_->Close();
    ixenConnection_->SetCommPort(nullptr);
    // 4. Freed in the order nothing refers to what is gone: the pages let go of the model first.
    pages_.reset();
    link_.reset();
    sterownik_.reset();
    Sterownik = nullptr;
    ixenConnection_.reset();
    serialPort_.reset();
    ftdiPort_.reset();
    lanPort_.reset();
    platform::SetComPortStore(nullptr);
    ModulJezyka = nullptr;
    modulJezyka_.reset();
    opcje_.reset();
    instanceLock_.reset();  // another copy may start now
    if (FrmGui == this) FrmGui = nullptr;
}
