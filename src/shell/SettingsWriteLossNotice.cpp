#include "shell/SettingsWriteLossNotice.h"

#include <algorithm>

#include "model/SettingNumbers.h"
#include "shell/ModulJezyka.h"

namespace shell {

namespace {

// [11] texts: the lead, the protocol dialog's two fields, a run of settings without names, the two devices, the
// calibration's own writes; the lead of a loss on a link that goes on.
constexpr unsigned kLeadText = 191, kEcuAddressText = 192, kUserPidsText = 193, kSettingsText = 194,
                   kControllerText = 195, kObdModuleText = 196, kCalibrationText = 207, kLinkGoesOnLeadText = 213;
// The protocol dialog saves each of its fields whole.
constexpr model::UnconfirmedWrite kEcuAddress{model::SettingsDevice::Controller, model::setting::kEcuAddress,
                                              model::setting::kObdDialogFieldSize};
constexpr model::UnconfirmedWrite kUserPids{model::SettingsDevice::Controller, model::setting::kFirstUserPid,
                                            model::setting::kObdDialogFieldSize};
// A writer's change named by its control's caption (section, key), the settings it carries too (the map chart's
// curve points, the lock's bytes), as the installer made it there: the maps page, the multiplier chart, the map
// view of the corrections, the gas injector boxes, "Erase errors", the PID selection (a text of its own: the grid
// has no caption), the vehicle data, the switch panel's settings, the working-time lock.
struct WriterCaption {
    model::TWriter writer;
    const char* section;
    const char* key;
};
constexpr WriterCaption kWriterCaptions[] = {
    {model::TWriter::MapCells, "6", "048100"},     {model::TWriter::MultiplierTable, "19", "6"},
    {model::TWriter::CurveTable, "6", "049800"},   {model::TWriter::InjectorChannels, "6", "001700"},
    {model::TWriter::ObdCodeErase, "6", "014200"}, {model::TWriter::PidSelection, "11", "200"},
    {model::TWriter::VehicleInfo, "6", "712500"},  {model::TWriter::SwitchPanelSettings, "6", "035000"},
    {model::TWriter::AccessLock, "6", "035600"},
};

// The caption of a writer's control; none for a writer of settings, which are named by the settings.
std::string WriterName(model::TWriter writer, TModulJezyka& language) {
    for (const WriterCaption& caption : kWriterCaptions)
        if (caption.writer == writer) return language.GetText(caption.section, caption.key);
    return {};
}

// A write of more settings than an installer's change makes at once (a calibration's whole image) is named
// by its ids, not by a list of every name in it.
constexpr unsigned kMostNamedSettings = 8;

bool SamePlace(const model::UnconfirmedWrite& a, const model::UnconfirmedWrite& b) {
    return a.count != 0 && a.first == b.first && a.count == b.count;
}

// The names of the settings written, as their controls show them; none when one of them has no name.
std::vector<std::string> SettingNames(const model::UnconfirmedWrite& write, TModulJezyka& language) {
    std::vector<std::string> names;
    if (write.count > kMostNamedSettings) return names;
    for (unsigned id = write.first; id < write.first + write.count; ++id) {
        std::string name;
        if (!language.TryGetText("9", TModulJezyka::SettingCaptionKey(id), name) || name.empty()) return {};
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

std::string Range(const model::UnconfirmedWrite& write) {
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

SettingsWriteLossNotice NoticeOfLostWrites(const std::vector<model::UnconfirmedWrite>& writes, bool linkGoesOn,
                                           TModulJezyka& language) {
    SettingsWriteLossNotice notice;
    notice.lead = language.MessageText(linkGoesOn ? kLinkGoesOnLeadText : kLeadText);
    for (const model::UnconfirmedWrite& write : writes) {
        const std::string device =
            " (" +
            language.MessageText(write.device == model::SettingsDevice::Controller ? kControllerText : kObdModuleText) +
            ")";
        const std::string caption = WriterName(write.writer, language);
        std::vector<std::string> what;
        if (write.calibration)
            what.push_back(language.MessageText(kCalibrationText));
        else if (!caption.empty())
            what.push_back(caption);
        else if (write.count == 0)
            what.push_back(language.MessageText(kSettingsText));
        else if (SamePlace(write, kEcuAddress))
            what.push_back(language.MessageText(kEcuAddressText));
        else if (SamePlace(write, kUserPids))
            what.push_back(language.MessageText(kUserPidsText));
        else
            what = SettingNames(write, language);
        if (what.empty()) what.push_back(language.MessageText(kSettingsText) + " " + Range(write));
        // One change in several writes (a curve's points and its table, the lock's bytes and its code) is one line.
        for (const std::string& name : what)
            if (std::find(notice.changes.begin(), notice.changes.end(), name + device) == notice.changes.end())
                notice.changes.push_back(name + device);
    }
    return notice;
}

}  // namespace shell
