#pragma once
// The OBD protocol and the user ECU settings: the protocol's and the user
// ECU's setting controls (in the named panels), the ECU address with its save
// button and the four user PIDs with theirs. The save buttons fire their
// callbacks; the OBD page fills the edits and saves them. GUI thread only.
#include <array>
#include <functional>

#include "dialogs/SettingDialogForm.h"

class QLineEdit;

class TFrmProtokolOBD : public TSettingDialogForm {
public:
    static constexpr int kUserPids = 4;

    explicit TFrmProtokolOBD(QWidget* owner);

    // The save buttons' callbacks (empty until set).
    void SetOnSaveAddress(std::function<void()> onSave) { onSaveAddress_ = std::move(onSave); }
    void SetOnSavePids(std::function<void()> onSave) { onSavePids_ = std::move(onSave); }

    QLineEdit* edtAdresECU = nullptr;
    QPushButton* spdbtnZapiszAdresECU = nullptr;
    std::array<QLineEdit*, kUserPids> edtUserPid{};  // edtUserPid0 .. edtUserPid3
    QPushButton* btnZapisz = nullptr;

private:
    std::function<void()> onSaveAddress_;
    std::function<void()> onSavePids_;
};
