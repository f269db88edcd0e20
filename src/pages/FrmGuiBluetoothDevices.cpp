// Connection > BlueTooth > New device, the main window's side: the device
// dialog (src/dialogs/FrmBluetoothDevices.h), made on the first use, starts a
// fresh search on BlueZ's bus each time it opens; each pairing offers the PIN
// the options file holds at that moment, and a refused one names that file.
// A pairing scans the port list again, whose preparation then binds a
// controller adapter's serial port.
#include "dialogs/FrmBluetoothDevices.h"
#include "pages/WindowPages.h"
#include "platform/OptionsFile.h"
#include "shell/ModulJezyka.h"
#include "shell/OpcjeProgramuRejestr.h"

void TFrmGui::BTDevWizardClick() {
    auto& dialog = pages_->bluetoothDevices;
    if (!dialog) {
        dialog = std::make_unique<TFrmBluetoothDevices>(this);
        dialog->setObjectName(QStringLiteral("TFrmBluetoothDevices"));
        dialog->Hooks.Text = [this](std::int32_t tag) { return ModulJezyka->TextByTag(tag); };
        dialog->Hooks.Pin = [this] { return bluetoothPin(); };
        dialog->Hooks.Paired = [this] {
            RescanPorts();
            BuildConnectionMenu();
        };
    }
    if (!dialog->isVisible()) dialog->Open(bluetoothBus_, Opcje().File()->Path());
    ShowSubWindow(dialog.get(), true, TPlacement::OwnerCentre, true);
}
