#include "dialogs/FrmProtokolOBD.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "ui/ComponentTag.h"

namespace {

// The ECU address is 8 hexadecimal digits, a user PID 2.
constexpr int kAddressDigits = 8;
constexpr int kPidDigits = 2;
// Captions ([6] Tag x 100): "Save " of the ECU address and "Save" of the user PIDs.
constexpr std::int32_t kSaveAddressTag = 268;
constexpr std::int32_t kSavePidsTag = 267;

QLineEdit* HexEdit(QWidget* parent, const QString& name, int digits) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(digits);
    return edit;
}

}  // namespace

TFrmProtokolOBD::TFrmProtokolOBD(QWidget* owner)
    : TSettingDialogForm(TDialogForm::ObdProtocol, owner, {"grdpnlProtokolObd", "grdpnlUserECU"}) {
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Under the panels, over the close button.
    const int at = column->count() - 1;

    auto* address = new QHBoxLayout;
    edtAdresECU = HexEdit(this, QStringLiteral("edtAdresECU"), kAddressDigits);
    spdbtnZapiszAdresECU = new QPushButton(this);
    spdbtnZapiszAdresECU->setObjectName(QStringLiteral("spdbtnZapiszAdresECU"));
    ui::SetTag(spdbtnZapiszAdresECU, kSaveAddressTag);
    address->addWidget(edtAdresECU, 1);
    address->addWidget(spdbtnZapiszAdresECU);
    column->insertLayout(at, address);

    auto* pids = new QHBoxLayout;
    for (int i = 0; i < kUserPids; ++i) {
        edtUserPid[std::size_t(i)] = HexEdit(this, QStringLiteral("edtUserPid%1").arg(i), kPidDigits);
        pids->addWidget(edtUserPid[std::size_t(i)]);
    }
    btnZapisz = new QPushButton(this);
    btnZapisz->setObjectName(QStringLiteral("btnZapisz"));
    ui::SetTag(btnZapisz, kSavePidsTag);
    pids->addWidget(btnZapisz);
    column->insertLayout(at + 1, pids);

    connect(spdbtnZapiszAdresECU, &QPushButton::clicked, this, [this] {
        if (onSaveAddress_) onSaveAddress_();
    });
    connect(btnZapisz, &QPushButton::clicked, this, [this] {
        if (onSavePids_) onSavePids_();
    });
}
