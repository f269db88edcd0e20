#include "shell/SettingsWriteLossNotice.h"

#include <algorithm>

#include "model/SettingNumbers.h"
#include "shell/ModulJezyka.h"

namespace shell {

namespace {

// [11] texts: the lead, the protocol dialog's two fields, a run of settings without names, the two devices.
constexpr unsigned kLeadText = 191, kEcuAddressText = 192, kUserPidsText = 193, kSettingsText = 194,
                   kControllerText = 195, kObdModuleText = 196;
// The protocol dialog saves each of its fields whole.
constexpr model::SettingsWrite kEcuAddress{model::SettingsDevice::Controller, model::setting::kEcuAddress,
                                           model::setting::kObdDialogFieldSize};
constexpr model::SettingsWrite kUserPids{model::SettingsDevice::Controller, model::setting::kFirstUserPid,
                                         model::setting::kObdDialogFieldSize};
// A write of more settings than an installer's change makes at once (a calibration's whole image) is named
// by its ids, not by a list of every name in it.
constexpr unsigned kMostNamedSettings = 8;

bool SamePlace(const model::SettingsWrite& a, const model::SettingsWrite& b) {
    return a.first == b.first && a.count == b.count;
}

// The names of the settings written, as their controls show them; none when one of them has no name.
std::vector<std::string> SettingNames(const model::SettingsWrite& write, TModulJezyka& language) {
    std::vector<std::string> names;
    if (write.count > kMostNamedSettings) return names;
    for (unsigned id = write.first; id < write.first + write.count; ++id) {
        std::string name;
        if (!language.TryGetText("9", TModulJezyka::SettingCaptionKey(id), name) || name.empty()) return {};
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

std::string Range(const model::SettingsWrite& write) {
    const unsigned last = write.first + write.count - 1;
    return std::to_string(write.first) + (last == write.first ? "" : "-" + std::to_string(last));
}

}  // namespace

std::string SettingsWriteLossNotice::BoxText() const {
    std::string text = lead;
    for (const std::string& change : changes)
        text += "\n" + change;
    return text;
}

std::string SettingsWriteLossNotice::StatusText() const {
    std::string text = lead;
    for (std::size_t i = 0; i < changes.size(); ++i)
        text += (i == 0 ? " " : "; ") + changes[i];
    return text;
}

SettingsWriteLossNotice NoticeOfLostSettingsWrites(const std::vector<model::SettingsWrite>& writes,
                                                   TModulJezyka& language) {
    SettingsWriteLossNotice notice;
    notice.lead = language.MessageText(kLeadText);
    for (const model::SettingsWrite& write : writes) {
        const std::string device =
            " (" +
            language.MessageText(write.device == model::SettingsDevice::Controller ? kControllerText : kObdModuleText) +
            ")";
        std::vector<std::string> what;
        if (SamePlace(write, kEcuAddress))
            what.push_back(language.MessageText(kEcuAddressText));
        else if (SamePlace(write, kUserPids))
            what.push_back(language.MessageText(kUserPidsText));
        else
            what = SettingNames(write, language);
        if (what.empty()) what.push_back(language.MessageText(kSettingsText) + " " + Range(write));
        for (const std::string& name : what)
            notice.changes.push_back(name + device);
    }
    return notice;
}

}  // namespace shell
