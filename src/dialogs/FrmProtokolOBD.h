#pragma once
// The OBD protocol and the user ECU settings, with the ECU address and the
// four user PIDs the OBD source asks for. The window wires the two save
// buttons and fills the edits at every settings refresh; while a file is
// shown nothing here can be edited or saved. GUI thread only.
#include <array>
#include <functional>
#include <string>

#include "dialogs/SettingDialogForm.h"

class QLineEdit;

class TFrmProtokolOBD : public TSettingDialogForm {
public:
    static constexpr int kUserPidCount = 4;
    using PidTexts = std::array<std::string, kUserPidCount>;

    explicit TFrmProtokolOBD(QWidget* owner);

    // The save buttons' clicks (the window's SaveEcuAddress and SaveObdUserPids).
    std::function<void()> OnSaveEcuAddress;
    std::function<void()> OnSaveUserPids;

    // The values the controller or the file holds; the address edit and its button
    // only for a user-set ECU.
    void ShowValues(const std::string& ecuAddress, const PidTexts& pids, bool userEcu);
    void SetFileView(bool on);

    std::string EcuAddressText() const;
    PidTexts UserPidTexts() const;
    void SetEcuAddressText(const std::string& text);
    void SetUserPidTexts(const PidTexts& texts);

private:
    void updateEnabled();

    QLineEdit* edtAdresECU = nullptr;
    QPushButton* spdbtnZapiszAdresECU = nullptr;
    std::array<QLineEdit*, kUserPidCount> edtUserPid{};
    QPushButton* btnZapisz = nullptr;
    bool userEcu_ = false;
    bool fileView_ = false;
};
