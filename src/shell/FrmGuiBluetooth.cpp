// The Bluetooth serial-port preparation's start and end; the work itself is
// shell/BluetoothPortsInstall.h. A port it binds reaches the port list through
// the device-change monitor like any other.
#include "shell/BluetoothPlan.h"
#include "shell/BluetoothPortsInstall.h"
#include "shell/FrmGui.h"
#include "shell/OpcjeProgramuRejestr.h"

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
    BlueToothPortsInstall = std::make_unique<TBlueToothPortsInstall>(std::move(sources));
}
