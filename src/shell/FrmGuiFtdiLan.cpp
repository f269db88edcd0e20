// The FTDI devices and LAN/Wi-Fi modules of the Connection menu: their port
// components, the FTDI device scan, their menu items and the module list's
// changes.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <cstring>

#include "link/SerialPort.h"
#include "platform/Ftd2xx.h"
#include "protocol/TIxenConnection.h"
#include "ports/IxenLANPort.h"
#include "ports/SetupClass.h"
#include "shell/ConnectionMenuTags.h"
#include "shell/FrmGui.h"

namespace {

std::string Field(const char* text, std::size_t size) {
    return std::string(text, strnlen(text, size));
}

// "description - Ftdi <serial>", with what the device tells of the two.
std::string FtdiCaption(const std::string& serial, const std::string& description) {
    if (!serial.empty() && !description.empty()) return description + " - Ftdi <" + serial + ">";
    if (!serial.empty()) return "Ftdi <" + serial + ">";
    if (!description.empty()) return description + " - Ftdi";
    return "Ftdi serial port";
}

// "address name"; a module without a name of its own carries its address as its name, shown once.
std::string LanCaption(const std::string& address, const std::string& name) {
    return name.empty() || name == address ? address : address + " " + name;
}

}  // namespace

void TFrmGui::createFtdiAndLanPorts(const TStartupPaths& paths) {
    ftdiPort_ =
        std::make_unique<TFTDSerialPort>(nullptr, TIxenConnection::DefaultBaudRate, TIxenConnection::DefaultParity,
                                         TIxenConnection::DefaultDataBits, TIxenConnection::DefaultStopBits);
    ftdiPort_->SynchronousOpen = false;  // as the serial port: opens in the background
    TIxenConnectComm::TSettings lan;
    lan.ListenAddress = paths.LanListenAddress;
    if (paths.LanUdpPort >= 0) lan.UDPPort = static_cast<std::uint16_t>(paths.LanUdpPort);
    lanPort_ = std::make_unique<TIxenLANPort>(nullptr, lan);
    lanPort_->OnModemListUpdate = TNotifyEvent(this, &TFrmGui::lanModuleListChanged);
}

int TFrmGui::ScanFtdiDevices(int) {
    DWORD count = 0;
    if (platform::FT_CreateDeviceInfoList(&count) == platform::FT_OK) {
        if (count == 0) {
            UrzadzeniaFtdi.clear();
        } else {
            std::vector<platform::FT_DEVICE_LIST_INFO_NODE> nodes(count);
            if (platform::FT_GetDeviceInfoList(nodes.data(), &count) == platform::FT_OK) {
                bool first = true;
                for (DWORD i = 0; i < count && i < nodes.size(); ++i) {
                    const platform::FT_DEVICE_LIST_INFO_NODE& node = nodes[i];
                    // Held open by another program: the driver tells nothing of it.
                    if (node.Type == platform::FT_DEVICE_UNKNOWN && (node.Flags & platform::FT_FLAGS_OPENED) &&
                        node.ftHandle == nullptr)
                        continue;
                    if (first) UrzadzeniaFtdi.clear();
                    first = false;
                    FT_TDevInfo device;
                    static_cast<TFTDevInfo&>(device) = node;
                    device.Index = static_cast<int>(i);
                    UrzadzeniaFtdi.push_back(device);
                }
            }
        }
    }
    return static_cast<int>(UrzadzeniaFtdi.size());
}

void TFrmGui::addFtdiAndLanItems(QActionGroup* group) {
    for (std::size_t i = 0; i < UrzadzeniaFtdi.size(); ++i) {
        const FT_TDevInfo& device = UrzadzeniaFtdi[i];
        const std::string serial = Field(device.SerialNumber, sizeof device.SerialNumber);
        const std::string description = Field(device.Description, sizeof device.Description);
        QAction* item =
            addPortItem(group, FtdiCaption(serial, description), serial, shell::kFirstFtdiTag + std::int32_t(i));
        item->setToolTip(QString::fromStdString(description));
        item->setEnabled(!serial.empty());  // a device open elsewhere cannot be chosen
        item->setChecked(ParametryPolaczenia.Rodzaj == ckFtdi && ParametryPolaczenia.Nazwa == serial);
    }
    ListaModulowLan.Clear();
    const TIxenConnectStatusList* modules = lanPort_->GetDeviceList();
    if (!modules || modules->empty()) return;
    menuPolaczenie->addSeparator();
    for (const TIxenConnectStatus& module : *modules) {
        QAction* item = addPortItem(group, LanCaption(module.Address, module.Name), module.Address, shell::kLanItemTag);
        item->setChecked(ParametryPolaczenia.Rodzaj == ckLan && ParametryPolaczenia.Nazwa == module.Address);
        TCommEnumerator::TCommPortInfo& listed = ListaModulowLan.Add(TCommEnumerator::TCommPortInfo(module.Address));
        listed.FriendlyName = module.Name;
        listed.ClassGuid = TCommEnumerator::GUID_DEVCLASS_NET;
    }
}

std::string TFrmGui::portOpenFailureText() const {
    const TCommPort* port = ixenConnection_->GetCommPort();
    if (port == ftdiPort_.get() && !ftdiPort_->OpenFailureCause().empty())
        return port->GetPortName() + ": " + ftdiPort_->OpenFailureCause();
    // COMn, as the menu names it; the cause names the device path.
    if (port == serialPort_.get() && !serialPort_->OpenFailureCause().empty())
        return serialPort_->GetPortName() + ": " + serialPort_->OpenFailureCause();
    return {};
}

void TFrmGui::showPortOpenFailure() {
    // The model re-opens a port that failed to open; each new attempt shows
    // why the last one failed, once per cause.
    const std::string text = portOpenFailureText();
    if (text == lastPortFailure_) return;
    lastPortFailure_ = text;
    if (!text.empty()) ShowStatusMessage(text);
}

void TFrmGui::lanModuleListChanged(TComponent*) {
    BuildConnectionMenu();
}
