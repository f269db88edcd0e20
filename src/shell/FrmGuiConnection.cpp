// Connection choice and state: Connect/Disconnect, choosing a port item, and
// the locks the connection cycle sets.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>

#include <cstring>

#include "link/SerialPort.h"
#include "ports/IxenLANPort.h"
#include "model/Sterownik.h"
#include "protocol/TIxenConnection.h"
#include "shell/ConnectionMenuTags.h"
#include "shell/FrmGui.h"
#include "shell/ModulJezyka.h"
#include "shell/WindowCodes.h"
#include "ui/ComponentTag.h"
#include "ui/MessageBox.h"

namespace {

using shell::kConnectTag;
using shell::kDisconnectTag;
using shell::kFirstFtdiTag;
using shell::kFirstPortItem;
using shell::kLanItemTag;

}  // namespace

void TFrmGui::setConnectItem(bool disconnect) {
    const std::int32_t tag = disconnect ? kDisconnectTag : kConnectTag;
    ui::SetTag(menuPolaczRozlacz, tag);
    menuPolaczRozlacz->setText(QString::fromStdString(ModulJezyka->TextByTag(tag)));
}

void TFrmGui::menuPolaczRozlaczClick() {
    const std::int32_t tag = ui::Tag(menuPolaczRozlacz);
    if (tag == kDisconnectTag) {
        DisconnectController();
        return;
    }
    if (tag != kConnectTag) return;
    if (ParametryPolaczenia.Rodzaj != ckNone) {
        const QList<QAction*> items = menuPolaczenie->actions();
        for (int i = kFirstPortItem; i < items.size(); ++i) {
            if (ui::Tag(items[i]) != 0 && items[i]->isChecked()) {
                SelectPortAndConnect(items[i]);
                return;
            }
        }
    }
    StartBluetoothPortsInstall();
    messageBox("11", "059");
}

void TFrmGui::SelectPortAndConnect(QAction* item) {
    const std::int32_t tag = ui::Tag(item);
    if (tag == 0) return;  // a separator or a fixed item
    // Read before closing: a close that ends a link rebuilds the menu, and the item with it.
    const QString itemData = item->data().toString();
    const std::string hint = itemData.toStdString();
    const std::string caption = item->text().remove(QLatin1Char('&')).toStdString();
    // An FTDI item of a device list that changed under the menu is refused
    // while the live link still stands.
    if (tag >= kFirstFtdiTag && std::size_t(tag - kFirstFtdiTag) >= UrzadzeniaFtdi.size()) return;
    Sterownik->Transport->Close();
    if (tag == kLanItemTag) {
        // The caption is the address, a blank and the module's name.
        ParametryPolaczenia.Rodzaj = ckLan;
        ParametryPolaczenia.Nazwa = caption.substr(0, caption.find(' '));
        lanPort_->SetPortName(hint);
        ixenConnection_->SetPortName(hint);
        ixenConnection_->SetCommPort(lanPort_.get());
    } else if (tag >= kFirstFtdiTag) {
        const FT_TDevInfo& device = UrzadzeniaFtdi[std::size_t(tag - kFirstFtdiTag)];
        ParametryPolaczenia.Rodzaj = ckFtdi;
        ParametryPolaczenia.Numer = device.Index;
        ParametryPolaczenia.Nazwa = std::string(device.SerialNumber, strnlen(device.SerialNumber, sizeof device.SerialNumber));
        ftdiPort_->SetPortName(ParametryPolaczenia.Nazwa);
        ixenConnection_->SetPortName(ParametryPolaczenia.Nazwa);
        ixenConnection_->SetCommPort(ftdiPort_.get());
    } else if (tag > 0) {  // never port number 0
        ParametryPolaczenia.Rodzaj = ckComPort;
        ParametryPolaczenia.Numer = tag;
        ParametryPolaczenia.Nazwa = hint;
        serialPort_->SetSerPortName(hint);
        ixenConnection_->SetPortName(hint);
        ixenConnection_->SetCommPort(serialPort_.get());
    } else {
        return;
    }
    for (QAction* other : menuPolaczenie->actions())
        if (other->isCheckable()) other->setChecked(ui::Tag(other) == tag && other->data().toString() == itemData);
    ResetAndConnect();
}

void TFrmGui::ResetAndConnect() {
    Sterownik->SetFileView(TrybPodgladuPliku);
    BledyObecne = false;
    ShowConnectionState(csNoConnection);
    CloseAuxiliaryWindows();
    SetConnectingLock(false);
    SetFileViewMode(false);
    TrybPodgladuPliku = false;
    Sterownik->Connect();
}

void TFrmGui::DisconnectController() {
    Sterownik->Disconnect();
}

// Switching it off gives nothing back: the menus and boxes return when the
// connecting lock is released at the end of the next connection set-up.
void TFrmGui::SetControllerFirmwareLock(bool on) {
    if (on) {
        SetConnectingLock(false);
        EnableInjectorCheckboxes(false);
        menuTrybPracy->setEnabled(false);
        menuProgram->setEnabled(false);
        menuWskazniki->setEnabled(false);
        forEachPage([](TPage& page) { page.Lock(TBusyLock::ControllerFirmware, true); });
        ShowTab(PageIndex(TPageId::Firmware), true);
        ShowConnectionState(csFirmware);
    }
    BlokadaZapisuFirmware = on;
}
