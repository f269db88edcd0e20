#include "dialogs/FrmProtokolOBD.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "ui/ComponentTag.h"
#include "ui/ValueTextColor.h"
#include "ui/VclColor.h"

namespace {

// [6]026800 "Save " (the address) and [6]026700 "Save" (the PIDs).
constexpr std::intptr_t kSaveAddressTag = 268, kSavePidsTag = 267;
// The address is 32 bits and each PID one byte, in hexadecimal.
constexpr int kAddressDigits = 8, kPidDigits = 2;

QLineEdit* HexEdit(QWidget& parent, const QString& name, int digits) {
    auto* edit = new QLineEdit(&parent);
    edit->setObjectName(name);
    edit->setMaxLength(digits);
    // Greyed (a file, no link to the source), the value is still what the installer reads here.
    ui::SetValueTextColor(edit, ui::ToQColor(ui::clWindowText));
    return edit;
}

QPushButton* SaveButton(QWidget& parent, const char* name, std::intptr_t tag) {
    auto* button = new QPushButton(&parent);
    button->setObjectName(QString::fromLatin1(name));
    ui::SetTag(button, tag);
    return button;
}

}  // namespace

TFrmProtokolOBD::TFrmProtokolOBD(QWidget* owner)
    : TSettingDialogForm(TDialogForm::ObdProtocol, owner,
                         {"grdpnlProtokolObd", "grdpnlUserECU", "pnlAdresECU", "pnlUserPid"}) {
    QWidget& addressPanel = *Container("pnlAdresECU");
    auto* addressRow = new QGridLayout;
    static_cast<QBoxLayout*>(addressPanel.layout())->addLayout(addressRow);
    edtAdresECU = HexEdit(addressPanel, QStringLiteral("edtAdresECU"), kAddressDigits);
    spdbtnZapiszAdresECU = SaveButton(addressPanel, "spdbtnZapiszAdresECU", kSaveAddressTag);
    addressRow->addWidget(edtAdresECU, 0, 0);
    addressRow->addWidget(spdbtnZapiszAdresECU, 0, 1);
    connect(spdbtnZapiszAdresECU, &QPushButton::clicked, this, [this] {
        if (OnSaveEcuAddress) OnSaveEcuAddress();
    });
    // Only the installer's own edits mark a text as typed: a text the program sets never does.
    connect(edtAdresECU, &QLineEdit::textEdited, this, [this] { addressTyped_ = true; });

    QWidget& pidPanel = *Container("pnlUserPid");
    auto* pidRow = new QGridLayout;
    static_cast<QBoxLayout*>(pidPanel.layout())->addLayout(pidRow);
    for (int i = 0; i < kUserPidCount; ++i) {
        edtUserPid[std::size_t(i)] = HexEdit(pidPanel, QStringLiteral("edtUserPid%1").arg(i), kPidDigits);
        pidRow->addWidget(edtUserPid[std::size_t(i)], 0, i);
        connect(edtUserPid[std::size_t(i)], &QLineEdit::textEdited, this,
                [this, i] { pidTyped_[std::size_t(i)] = true; });
    }
    btnZapisz = SaveButton(pidPanel, "btnZapisz", kSavePidsTag);
    pidRow->addWidget(btnZapisz, 0, kUserPidCount);
    connect(btnZapisz, &QPushButton::clicked, this, [this] {
        if (OnSaveUserPids) OnSaveUserPids();
    });
    updateEnabled();
}

void TFrmProtokolOBD::ShowValues(const std::string& ecuAddress, const PidTexts& pids, bool userEcu) {
    if (!addressTyped_) edtAdresECU->setText(QString::fromStdString(ecuAddress));
    for (std::size_t i = 0; i < kUserPidCount; ++i)
        if (!pidTyped_[i]) edtUserPid[i]->setText(QString::fromStdString(pids[i]));
    userEcu_ = userEcu;
    updateEnabled();
}

void TFrmProtokolOBD::ForgetEdits() {
    addressTyped_ = false;
    pidTyped_.fill(false);
}

void TFrmProtokolOBD::SetFileView(bool on) {
    fileView_ = on;
    if (on) ForgetEdits();
    updateEnabled();
}

void TFrmProtokolOBD::SetSettingsAwaited(bool on) {
    settingsAwaited_ = on;
    updateEnabled();
}

void TFrmProtokolOBD::SetSourceReachable(bool on) {
    sourceReachable_ = on;
    updateEnabled();
}

std::string TFrmProtokolOBD::EcuAddressText() const { return edtAdresECU->text().toStdString(); }

TFrmProtokolOBD::PidTexts TFrmProtokolOBD::UserPidTexts() const {
    PidTexts texts;
    for (int i = 0; i < kUserPidCount; ++i) texts[std::size_t(i)] = edtUserPid[std::size_t(i)]->text().toStdString();
    return texts;
}

void TFrmProtokolOBD::SetEcuAddressText(const std::string& text) {
    edtAdresECU->setText(QString::fromStdString(text));
    addressTyped_ = false;
}

void TFrmProtokolOBD::SetUserPidTexts(const PidTexts& texts) {
    for (int i = 0; i < kUserPidCount; ++i) SetUserPidText(i, texts[std::size_t(i)]);
}

void TFrmProtokolOBD::SetUserPidText(int index, const std::string& text) {
    edtUserPid[std::size_t(index)]->setText(QString::fromStdString(text));
    pidTyped_[std::size_t(index)] = false;
}

void TFrmProtokolOBD::updateEnabled() {
    // A file's values are shown, never written: no controller takes them; nor does a source the link cannot
    // reach. While a source's own values are awaited the fields show another device's, which no edit may stand
    // for.
    const bool editable = !fileView_ && sourceReachable_ && !settingsAwaited_;
    edtAdresECU->setEnabled(userEcu_ && editable);
    spdbtnZapiszAdresECU->setEnabled(userEcu_ && editable);
    for (QLineEdit* edit : edtUserPid)
        edit->setEnabled(editable);
    btnZapisz->setEnabled(editable);
}
