#pragma once
// The OBD protocol and the user ECU settings, with the ECU address and the
// four user PIDs the OBD source asks for. The window wires the two save
// buttons and fills the edits at every settings refresh, except an edit the
// installer typed in and has not saved: his text stays for his Save until
// another controller's settings, or another OBD source's, come. While a file
// is shown, the link cannot reach the OBD source, or the source's own settings
// are awaited, nothing here can be edited or saved. GUI thread only.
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

    // The values the controller or the file holds, in every edit but those typed in and not saved; the
    // address edit and its button only for a user-set ECU.
    void ShowValues(const std::string& ecuAddress, const PidTexts& pids, bool userEcu);
    // Another controller's settings, another OBD source's, or a file's, come: the next values replace every edit.
    void ForgetEdits();
    // A file shown (on) forgets the typed texts too: its values are shown, never typed over.
    void SetFileView(bool on);
    // The OBD source's own settings have not come (on): the edits show another device's values, which no edit
    // or Save may stand for.
    void SetSettingsAwaited(bool on);
    // The link can carry a write to the OBD source (on): while it cannot (no link, a link being set up, no
    // source or both) nothing here is typed in or saved.
    void SetSourceReachable(bool on);

    std::string EcuAddressText() const;
    PidTexts UserPidTexts() const;
    // Texts saved (normalised) or set for the installer: the edits hold no unsaved text any more.
    void SetEcuAddressText(const std::string& text);
    void SetUserPidTexts(const PidTexts& texts);
    void SetUserPidText(int index, const std::string& text);

private:
    void updateEnabled();

    QLineEdit* edtAdresECU = nullptr;
    QPushButton* spdbtnZapiszAdresECU = nullptr;
    std::array<QLineEdit*, kUserPidCount> edtUserPid{};
    QPushButton* btnZapisz = nullptr;
    bool userEcu_ = false;
    bool fileView_ = false;
    bool settingsAwaited_ = false;
    bool sourceReachable_ = false;
    // The installer typed in the edit, and what he typed is not saved.
    bool addressTyped_ = false;
    std::array<bool, kUserPidCount> pidTyped_{};
};
