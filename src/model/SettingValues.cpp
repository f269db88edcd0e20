// Changing, storing, writing and reading setting values.
#include "model/SettingNumbers.h"
#include "model/Sterownik.h"
#include "model/Writers.h"
#include "platform/MainThreadCheck.h"

using model::setting::IsObdSetting;

bool TSterownik::ModuleShowsSetting(int id) const { return obd_.source == osModule && IsObdSetting(id); }

void TSterownik::StoreControllerSetting(int id, int value) {
    if (id < 0 || id >= kSettingSlots) return;
    if (id < 256) images_->settingValues[id] = static_cast<std::uint8_t>(value);
    if (!ModuleShowsSetting(id)) settings_[id].value = value;
}

void TSterownik::StoreModuleSetting(int id, int value) {
    if (id < 0 || id >= 256) return;
    images_->obdModuleSettings[id] = static_cast<std::uint8_t>(value);
    if (ModuleShowsSetting(id)) settings_[id].value = value;
}

void TSterownik::StoreSettingValue(int id, int value) {
    // Into the device the setting is shown from, so that a whole-area write of either carries only its own bytes.
    if (ModuleShowsSetting(id))
        StoreModuleSetting(id, value);
    else
        StoreControllerSetting(id, value);
}

bool TSterownik::CanWriteSetting(int id) const {
    if (id < 0) return false;
    if (id >= 256) return true;  // in the model only: nothing to carry
    return CanWrite(model::SettingWriter(id));
}

bool TSterownik::SetSettingValue(int id, int value) {
    platform::CheckMainThread();
    if (id < 0 || id >= kSettingSlots) return false;
    const TNastawa& setting = settings_[id];
    if (setting.value == value) return true;
    // Refused: out of range, a write the link cannot carry, or an OBD setting while another device's values stand
    // for the source's own.
    if (value < setting.minimum || value > setting.maximum || !CanWriteSetting(id) || SettingAwaited(id)) return false;
    const TWriting writing = Writing(model::SettingWriter(id));
    StoreSettingValue(id, value);
    if (id == model::setting::kGasLevelSensor) {
        SetupSpinner(value);  // writes settings 15 to 19 itself
    } else if (id == model::setting::kControlAlgorithm) {
        SendControlCommand(14, static_cast<std::uint8_t>(value));
    } else if (IsObdSetting(id) && obd_.source == osModule) {
        WriteObdModuleSettings(id, 1);
    } else if (id < 256) {
        // Ids of 256 and above exist only in the model: they have no byte in area 8.
        WriteArea(8, images_->settingValues, id, 1, 256, 256);
    }
    RecomputeSettings(false);
    RaiseEvent(ceSettingChanged);
    return true;
}

bool TSterownik::WriteSetting(int id, int value) {
    if (id < 0 || id >= 256 || !CanWrite(model::TWriter::Setting)) return false;
    const TWriting writing = Writing(model::TWriter::Setting);
    StoreControllerSetting(id, value);
    return WriteArea(8, images_->settingValues, id, 1, 256, 256);
}

bool TSterownik::WriteSettings(int firstId, int count, model::TWriter writer) {
    if (!CanWrite(writer) || firstId < 0 || count <= 0) return false;
    const TWriting writing = Writing(writer);
    return WriteArea(8, images_->settingValues, unsigned(firstId), unsigned(count), 256, 256);
}

bool TSterownik::ReadSettingValues() {
    if (!Transport || IsReadQueued() || IsAreaReadInFlight(8) || !ReadPage(8, 0)) return false;
    settingValuesOrder_.ReadAsked();
    return true;
}

bool TSterownik::WriteObdModuleSettings(int firstId, int count) {
    if (!CanWriteObdModule() || firstId < 0 || count <= 0 || firstId + count > 256) return false;
    if (!WriteBlock(6, 140, unsigned(firstId), unsigned(count), 256, 256, images_->obdModuleSettings + firstId))
        return false;
    moduleSettingsOrder_.Written(unsigned(firstId), unsigned(count));
    return true;
}
