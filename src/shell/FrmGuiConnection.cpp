// Connection choice and state: Connect/Disconnect, choosing a port item, and
// the locks the connection cycle sets.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>

#include "link/SerialPort.h"
#include "model/Sterownik.h"
#include "protocol/TIxenConnection.h"
#include "shell/FrmGui.h"
#include "shell/ModulJezyka.h"
#include "ui/ComponentTag.h"
#include "ui/MessageBox.h"

namespace {

constexpr std::int32_t kConnectTag = -301000020;
constexpr std::int32_t kDisconnectTag = -301000021;
// Port items follow the fixed items of the Connection menu from this index on.
constexpr int kFirstPortItem = 5;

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
                const QString name = items[i]->data().toString();
                TParametryPolaczenia choice;
                choice.Rodzaj = ckComPort;
                choice.Numer = ui::Tag(items[i]);
                choice.Nazwa = name.toStdString();
                ChooseConnection(choice);
                return;
            }
        }
    }
    messageBox("11", "059");
}

void TFrmGui::ChooseConnection(const TParametryPolaczenia& choice) {
    if (choice.Rodzaj != ckComPort || choice.Numer <= 0) return;  // no port number 0
    Sterownik->Transport->Close();
    ParametryPolaczenia.Rodzaj = ckComPort;
    ParametryPolaczenia.Numer = choice.Numer;
    ParametryPolaczenia.Nazwa = choice.Nazwa;
    const std::string portName = "COM" + std::to_string(choice.Numer);
    serialPort_->SetSerPortName(portName);
    ixenConnection_->SetPortName(portName);
    for (QAction* item : menuPolaczenie->actions())
        if (item->isCheckable()) item->setChecked(ui::Tag(item) == choice.Numer);
    // Reset and connect.
    BledyObecne = false;
    ShowConnectionState(1);
    SetConnectingLock(false);
    SetFileViewMode(false);
    TrybPodgladuPliku = false;
    Sterownik->Connect();
}

void TFrmGui::DisconnectController() {
    Sterownik->Disconnect();
}

void TFrmGui::SetControllerFirmwareLock(bool on) {
    if (on) {
        SetConnectingLock(false);
        ShowConnectionState(4);
    }
    BlokadaZapisuFirmware = on;
}
