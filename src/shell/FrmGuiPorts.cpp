// Port lists and the Connection menu: the scanned serial ports, the device paths
// the installer added (kept as COMn aliases), and the check mark on the choice.
#include <QAction>
#include <QActionGroup>
#include <QInputDialog>
#include <QMenu>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/ComPortAliases.h"
#include "shell/FrmGui.h"
#include "shell/ModulJezyka.h"
#include "ui/ComponentTag.h"
#include "ui/MessageBox.h"

namespace {

// The port items' texts, addressed as a Tag is (the menu is rebuilt outside a translation).
constexpr std::int32_t kRefreshPortListTag = -301000114;  // [10]114 "Refresh port list"
constexpr std::int32_t kAddPortTag = -600649200;      // [6]049200 "Add port..."
constexpr std::int32_t kAddPortTitleTag = -600649300;  // [6]049300 "Add port"
constexpr std::int32_t kDevicePathTag = -600649400;    // [6]049400 "Device path:"
constexpr std::int32_t kNoSuchDeviceTag = -600649500;  // [6]049500 "no such device. ..."

}  // namespace

void TFrmGui::RescanPorts() {
    PortyCom.Clear();
    TCommEnumerator::GetPortList(PortyCom, true);
    // Paths the installer added (a pseudo-terminal, a custom link) are not found by the scan.
    std::set<unsigned> listed;
    for (const TCommEnumerator::TCommPortInfo& port : PortyCom.Items)
        listed.insert(platform::ComPortAliases::ParseComName(port.PortName));
    for (const auto& [number, path] : platform::ComPortTable().All()) {
        std::error_code missing;
        if (listed.count(number) || !std::filesystem::exists(path, missing)) continue;
        TCommEnumerator::TCommPortInfo& info = PortyCom.Add(TCommEnumerator::TCommPortInfo("COM" + std::to_string(number)));
        info.DevicePath = path;
        info.DeviceDesc = path;  // what the menu describes it by
        info.FriendlyName = path;
    }
    PortyCom.Sort();
    StartBluetoothPortsInstall();
}

void TFrmGui::ScanPorts1Click() {
    ScanFtdiDevices(0);  // the FTDI devices are items of this menu as much as the serial ports
    RescanPorts();
    BuildConnectionMenu();
}


void TFrmGui::BuildConnectionMenu() {
    menuPolaczenie->clear();
    menuPolaczenie->addAction(menuPolaczRozlacz);
    menuPolaczenie->addSeparator();
    const auto text = [this](std::int32_t tag) { return QString::fromStdString(ModulJezyka->TextByTag(tag)); };
    QAction* scan = menuPolaczenie->addAction(text(kRefreshPortListTag));
    scan->setObjectName(QStringLiteral("ScanPorts1"));
    ui::SetTag(scan, kRefreshPortListTag);
    connect(scan, &QAction::triggered, this, [this] { ScanPorts1Click(); });
    QAction* add = menuPolaczenie->addAction(text(kAddPortTag));
    add->setObjectName(QStringLiteral("menuDodajPort"));
    ui::SetTag(add, kAddPortTag);
    connect(add, &QAction::triggered, this, [this, text] {
        bool ok = false;
        const QString path = QInputDialog::getText(this, text(kAddPortTitleTag), text(kDevicePathTag),
                                                   QLineEdit::Normal, QStringLiteral("/dev/"), &ok);
        if (ok && !path.isEmpty()) AddPortPath(path.toStdString());
    });
    menuPolaczenie->addSeparator();
    menuPolaczenie->addMenu(bluetoothMenu());
    menuPolaczenie->addSeparator();
    auto* group = new QActionGroup(menuPolaczenie);
    for (const TCommEnumerator::TCommPortInfo& port : PortyCom.Items) {
        const unsigned number = platform::ComPortAliases::ParseComName(port.PortName);
        if (number == 0) continue;  // never port number 0
        // "COMn - description"; a port that describes itself in no way goes by its name alone.
        const std::string description = port.GetDeviceDescription();
        const std::string caption = description.empty() ? port.PortName : port.PortName + " - " + description;
        QAction* item = addPortItem(group, caption, port.PortName, static_cast<std::int32_t>(number));
        item->setObjectName(QString::fromStdString("port" + port.PortName));
        item->setChecked(ParametryPolaczenia.Rodzaj == ckComPort && ParametryPolaczenia.Numer == std::int32_t(number));
    }
    if (!PortyCom.Items.empty()) menuPolaczenie->addSeparator();
    addFtdiAndLanItems(group);
}

QAction* TFrmGui::addPortItem(QActionGroup* group, const std::string& caption, const std::string& hint,
                              std::int32_t tag) {
    QAction* item = menuPolaczenie->addAction(QString::fromStdString(caption));
    item->setCheckable(true);
    item->setData(QString::fromStdString(hint));
    item->setToolTip(QString::fromStdString(hint));
    ui::SetTag(item, tag);
    ui::SetOwnedElsewhere(item);  // the Tag tells the port, not a text
    group->addAction(item);
    connect(item, &QAction::triggered, this, [this, item] { SelectPortAndConnect(item); });
    return item;
}

unsigned TFrmGui::AddPortPath(const std::string& path) {
    // A path that names no device would be kept as an alias the menu never
    // lists (it lists only devices that are there): said instead.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        const std::string text = path + ": " + ModulJezyka->TextByTag(kNoSuchDeviceTag);
        ShowStatusMessage(text);
        ui::ShowMessageBox(this, text, ui::MessageIcon::Warning, ui::MessageButtons::Ok);
        return 0;
    }
    const unsigned number = platform::ComPortTable().Assign(path);
    if (number == 0) return 0;
    RescanPorts();
    BuildConnectionMenu();
    return number;
}
