// The Bluetooth serial-port preparation's start and end; the work itself is
// shell/BluetoothPortsInstall.h. A port it binds reaches the port list through
// the device-change monitor like any other.
#include <QCoreApplication>
#include <string>

#include "shell/BluetoothPlan.h"
#include "shell/BluetoothPortsInstall.h"
#include "shell/FrmGui.h"
#include "shell/ModulJezyka.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "ui/MessageBox.h"

namespace {

// [11] keys: the missing right with its grant, then binding the port by hand.
constexpr const char* kRightMissingKey = "184";
constexpr const char* kBindYourselfKey = "187";

}  // namespace

void TFrmGui::StartBluetoothPortsInstall() {
    using namespace shell::bluetooth;
    const TPreparation current = !BlueToothPortsInstall            ? TPreparation::None
                                 : BlueToothPortsInstall->Finished() ? TPreparation::Finished
                                                                     : TPreparation::Running;
    const TStartDecision decision = DecideStart(AutoryzacjaBluetooth && !drugaKopia_, current);
    if (decision.releaseFinished) BlueToothPortsInstall.reset();
    if (!decision.start) return;
    TBlueToothPortsInstall::TSources sources;
    sources.BusAddress = bluetoothBus_;
    // The PIN is read, never written: the options file holds it only when the workshop set its own.
    TOpcjeProgramuRejestr& o = Opcje();
    sources.Pin = o.ValueExists(kPinOption) ? o.ReadStringDef(kPinOption, kDefaultPin) : kDefaultPin;
    sources.Bind = bluetoothBind_;
    sources.NotPermitted = [this](const std::string& address) { tellBluetoothRightMissing(address); };
    BlueToothPortsInstall = std::make_unique<TBlueToothPortsInstall>(std::move(sources));
}

// Binding an rfcomm port needs CAP_NET_ADMIN, which an ordinary user's program
// lacks: the device is paired but no port ever appears. The installer gets the
// two ways out, with this program's path and the device's address filled in.
void TFrmGui::tellBluetoothRightMissing(const std::string& address) {
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    const std::string text = ModulJezyka->GetText("11", kRightMissingKey) + "\n\n    sudo setcap cap_net_admin+ep " +
                             program + "\n\n" + ModulJezyka->GetText("11", kBindYourselfKey) +
                             "\n\n    sudo rfcomm bind 0 " + address + " " + std::to_string(int(shell::bluetooth::kSerialPortChannel));
    ShowStatusMessage(ModulJezyka->GetText("11", kRightMissingKey));
    if (bluetoothRightTold_) return;  // the preparation runs again with every rescan
    bluetoothRightTold_ = true;
    ui::ShowMessageBox(this, text, ui::MessageIcon::Warning, ui::MessageButtons::Ok);
}
