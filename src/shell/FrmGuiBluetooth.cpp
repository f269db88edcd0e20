// The Bluetooth serial-port preparation's start and end; the work itself is
// shell/BluetoothPortsInstall.h. A port it binds reaches the port list through
// the device-change monitor like any other. Also the connection menu's
// Bluetooth submenu, whose device dialog the pages make.
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <string>

#include "shell/BluetoothPlan.h"
#include "shell/BluetoothPortsInstall.h"
#include "shell/FrmGui.h"
#include "shell/ModulJezyka.h"
#include "shell/OpcjeProgramuRejestr.h"
#include "ui/ComponentTag.h"
#include "ui/MessageBox.h"

namespace {

// [11] keys: the missing right with its grant, then binding the port by hand.
constexpr const char* kRightMissingKey = "184";
constexpr const char* kBindYourselfKey = "187";
// The submenu's items: [10]115 "New device ...", [5]46 "Bluetooth settings".
constexpr std::int32_t kNewDeviceTag = -301000115;
constexpr std::int32_t kBluetoothSettingsTag = 46;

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
    sources.Pin = bluetoothPin();
    sources.Bind = bluetoothBind_;
    sources.NotPermitted = [this](const std::string& address) { tellBluetoothRightMissing(address); };
    BlueToothPortsInstall = std::make_unique<TBlueToothPortsInstall>(std::move(sources));
}

// The PIN is read, never written: the options file holds it only when the workshop set its own.
std::string TFrmGui::bluetoothPin() {
    using namespace shell::bluetooth;
    TOpcjeProgramuRejestr& o = Opcje();
    return o.ValueExists(kPinOption) ? o.ReadStringDef(kPinOption, kDefaultPin) : kDefaultPin;
}

QMenu* TFrmGui::bluetoothMenu() {
    if (BlueTooth1) return BlueTooth1;
    BlueTooth1 = new QMenu(QStringLiteral("BlueTooth"), this);
    BlueTooth1->setObjectName(QStringLiteral("BlueTooth1"));
    // Captioned here too: the menu is built after the window's first translation.
    BTDevWizard = BlueTooth1->addAction(QString::fromStdString(ModulJezyka->TextByTag(kNewDeviceTag)));
    BTDevWizard->setObjectName(QStringLiteral("BTDevWizard"));
    ui::SetTag(BTDevWizard, kNewDeviceTag);
    connect(BTDevWizard, &QAction::triggered, this, [this] { BTDevWizardClick(); });
    UstawieniaBluetooth1 = BlueTooth1->addAction(QString::fromStdString(ModulJezyka->GetText("5", "46")));
    UstawieniaBluetooth1->setObjectName(QStringLiteral("UstawieniaBluetooth1"));
    ui::SetTag(UstawieniaBluetooth1, kBluetoothSettingsTag);
    UstawieniaBluetooth1->setVisible(false);
    return BlueTooth1;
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
