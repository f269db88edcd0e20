// The OBD protocol dialog's ECU address and user PIDs: shown from the
// settings (200-203 and 208-211) but where the installer typed and has not
// saved, saved through the model in the form the OBD source reads (an
// unreadable text, or an address the protocol cannot hold, is refused over
// the dialog), and only shown while a file is.
#include <cstdio>
#include <string>

#include "dialogs/FrmProtokolOBD.h"
#include "dialogs/SharedTextTags.h"
#include "model/Sterownik.h"
#include "model/Writers.h"
#include "pages/ObdPage.h"
#include "shell/ModulJezyka.h"

namespace {

constexpr int kFirstUserPidSetting = 208;
// Setting 199 not 0: the installer gives the ECU address himself.
constexpr int kUserEcuSetting = 199;
// MAF sources 4 and 5 read the MAF from the car: the fourth user PID asks for PID 04.
constexpr int kMafFromObd1 = 4, kMafFromObd2 = 5;
constexpr int kMafPidSlot = 3;
constexpr const char* kMafPid = "04";
constexpr const char* kNoPid = "00";
// "The ECU address has not been saved: ..." followed by the protocol's form.
constexpr unsigned kEcuAddressRefusedText = 189;
// "The user PIDs have not been saved: each PID field takes ...".
constexpr unsigned kUserPidsRefusedText = 190;

std::string TwoHexDigits(int value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", unsigned(value) & 0xFFu);
    return text;
}

// The texts as the model reads them (hexadecimal, the unreadable ones marked), to be shown again normalised.
TZaawansowaneOBDWartosci Formatted(const std::string& address, const TFrmProtokolOBD::PidTexts& pids) {
    const std::string texts[TFrmProtokolOBD::kUserPidCount] = {pids[0], pids[1], pids[2], pids[3]};
    return TSterownik::FormatAdvancedObd(address, texts);
}

// The user PIDs the settings hold, as the dialog shows them.
TFrmProtokolOBD::PidTexts StoredUserPids(TSterownik& model) {
    TFrmProtokolOBD::PidTexts pids;
    for (int i = 0; i < TFrmProtokolOBD::kUserPidCount; ++i)
        pids[std::size_t(i)] = TwoHexDigits(model.GetSetting(kFirstUserPidSetting + i).value);
    return pids;
}

TZaawansowaneOBDWartosci Formatted(const TFrmProtokolOBD& dialog) {
    return Formatted(dialog.EcuAddressText(), dialog.UserPidTexts());
}

}  // namespace

void TObdPage::AttachProtocolDialog(TFrmProtokolOBD& dialog) {
    protocolDialog_ = &dialog;
    dialog.OnSaveEcuAddress = [this] { SaveEcuAddress(); };
    dialog.OnSaveUserPids = [this] { SaveObdUserPids(); };
    ShowAdvancedObd();  // the source's values, and whether they can be saved, from the start
}

// While the source's own settings are awaited, neither Save writes: the dialog shows its fields and Saves off,
// and a click that came before the dialog heard of it is refused where the installer sees it.
bool TObdPage::refuseWhileSettingsAwaited() {
    if (!model_.ObdSettingsAwaited()) return false;
    ShowAdvancedObd();
    warnOverProtocolDialog(language_.MessageText(dialogs::kObdSettingsAwaitedText));
    return true;
}

// A Save the link cannot carry to the OBD source (a click that came before the dialog was greyed): the dialog
// shows the source's values again, greyed, and the installer is told over it that nothing was written.
bool TObdPage::refuseWhileSourceUnreachable() {
    if (model_.CanWrite(model::TWriter::AdvancedObd)) return false;
    protocolDialog_->ForgetEdits();
    ShowAdvancedObd();
    warnOverProtocolDialog(language_.MessageText(dialogs::kUnwrittenChangeText));
    return true;
}

void TObdPage::SaveObdUserPids() {
    if (!protocolDialog_ || refuseWhileSourceUnreachable() || refuseWhileSettingsAwaited()) return;
    const TZaawansowaneOBDWartosci record = Formatted(*protocolDialog_);
    // A typo never clears a PID: the texts stay for the installer to correct, and none is written.
    if (!model_.WriteAdvancedObdB(record)) {
        warnOverProtocolDialog(language_.MessageText(kUserPidsRefusedText));
        return;
    }
    protocolDialog_->SetUserPidTexts({record.texts[0], record.texts[1], record.texts[2], record.texts[3]});
}

void TObdPage::SaveEcuAddress() {
    if (!protocolDialog_ || refuseWhileSourceUnreachable() || refuseWhileSettingsAwaited()) return;
    // An unreadable text or an address the protocol cannot hold (one shown from the layout of the protocol
    // chosen before, too) stays in the edit, unwritten, and the message names the form the protocol takes.
    if (!model_.WriteAdvancedObdA(Formatted(*protocolDialog_))) {
        warnOverProtocolDialog(language_.MessageText(kEcuAddressRefusedText) + " " + model_.EcuAddressForm());
        return;
    }
    // The address normalised (eight digits), as the source now holds it.
    protocolDialog_->SetEcuAddressText(model_.EcuAddressText());
}

// Over the dialog the installer saved from.
void TObdPage::warnOverProtocolDialog(const std::string& text) {
    if (Hooks.Warn) Hooks.Warn(protocolDialog_, text);
}

void TObdPage::ShowAdvancedObd() {
    if (!protocolDialog_) return;
    protocolDialog_->SetSettingsAwaited(model_.ObdSettingsAwaited());
    protocolDialog_->SetSourceReachable(model_.CanWrite(model::TWriter::AdvancedObd));
    protocolDialog_->ShowValues(model_.EcuAddressText(), StoredUserPids(model_),
                                model_.GetSetting(kUserEcuSetting).value != 0);
}

void TObdPage::ForgetAdvancedEdits() {
    if (protocolDialog_) protocolDialog_->ForgetEdits();
}

// The PIDs the source holds go back with the fourth changed alone: a PID the installer typed in another
// field and has not saved stays his to save (or to have refused), never written by the MAF source's edit.
// Without an OBD source there is no PID to ask for: the MAF source was written alone (the model takes its
// change only when it can write both).
void TObdPage::MafSourceChanged(int position) {
    if (!model_.CanWrite(model::TWriter::AdvancedObd)) return;
    TFrmProtokolOBD::PidTexts pids = StoredUserPids(model_);
    pids[kMafPidSlot] = position == kMafFromObd1 || position == kMafFromObd2 ? kMafPid : kNoPid;
    if (model_.WriteAdvancedObdB(Formatted(model_.EcuAddressText(), pids)) && protocolDialog_)
        protocolDialog_->SetUserPidText(kMafPidSlot, pids[kMafPidSlot]);
}
