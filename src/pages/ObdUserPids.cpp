// The OBD protocol dialog's ECU address and user PIDs: filled from the
// controller's settings after every refresh, saved through the model to the
// OBD source, and the fourth PID that the MAF source asks for.
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <string>

#include "dialogs/FrmProtokolOBD.h"
#include "model/Sterownik.h"
#include "pages/ObdPage.h"

namespace {

// Settings 208-211 hold the user PIDs; setting 199 switches the user ECU address on.
constexpr int kFirstUserPid = 208;
constexpr int kUserEcu = 199;
// MAF sources 4 and 5 need the car's PID 04 (calculated engine load) as the fourth user PID; the others none.
constexpr int kMafLoadSources[] = {4, 5};
constexpr const char* kEngineLoadPid = "04";
constexpr const char* kNoPid = "00";

QString HexByte(int value) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", unsigned(value) & 0xFFu);
    return QString::fromLatin1(text);
}

}  // namespace

void TObdPage::AttachProtocolDialog(TFrmProtokolOBD& dialog) { protocol_ = &dialog; }

void TObdPage::FillProtocolDialog() {
    if (!protocol_) return;
    protocol_->edtAdresECU->setText(QString::fromStdString(model_.EcuAddressText()));
    for (int i = 0; i < TFrmProtokolOBD::kUserPids; ++i)
        protocol_->edtUserPid[std::size_t(i)]->setText(HexByte(model_.GetSetting(kFirstUserPid + i).value));
    enableProtocolEdits();
}

void TObdPage::enableProtocolEdits() {
    if (!protocol_) return;
    const bool address = !fileView_ && model_.GetSetting(kUserEcu).value != 0;
    protocol_->edtAdresECU->setEnabled(address);
    protocol_->spdbtnZapiszAdresECU->setEnabled(address);
    for (QLineEdit* pid : protocol_->edtUserPid) pid->setEnabled(!fileView_);
}

TZaawansowaneOBDWartosci TObdPage::readProtocolEdits() const {
    std::string pids[TFrmProtokolOBD::kUserPids];
    for (int i = 0; i < TFrmProtokolOBD::kUserPids; ++i)
        pids[i] = protocol_->edtUserPid[std::size_t(i)]->text().toStdString();
    return TSterownik::FormatAdvancedObd(protocol_->edtAdresECU->text().toStdString(), pids);
}

void TObdPage::SaveObdUserPids() {
    if (!protocol_) return;
    const TZaawansowaneOBDWartosci values = readProtocolEdits();
    for (int i = 0; i < TFrmProtokolOBD::kUserPids; ++i)
        protocol_->edtUserPid[std::size_t(i)]->setText(QString::fromStdString(values.texts[i]));
    model_.WriteAdvancedObdB(values);
}

void TObdPage::SaveEcuAddress() {
    if (!protocol_) return;
    const TZaawansowaneOBDWartosci values = readProtocolEdits();
    protocol_->edtAdresECU->setText(QString::fromStdString(values.addressText));
    model_.WriteAdvancedObdA(values);
}

void TObdPage::MafSourceWritten(int position) {
    if (!protocol_) return;
    const bool load = std::find(std::begin(kMafLoadSources), std::end(kMafLoadSources), position) !=
                      std::end(kMafLoadSources);
    protocol_->edtUserPid[TFrmProtokolOBD::kUserPids - 1]->setText(QString::fromLatin1(load ? kEngineLoadPid : kNoPid));
    SaveObdUserPids();
}

void TObdPage::FileView(bool on) {
    fileView_ = on;
    enableProtocolEdits();
}
