// Changing, storing, writing and reading setting values.
#include "model/SettingNumbers.h"
#include "model/Sterownik.h"
#include "platform/MainThreadCheck.h"

namespace {
// Settings 192 to 231 belong to the OBD module when it is the OBD source.
constexpr int kFirstModuleSetting = 192;
constexpr int kLastModuleSetting = 231;
}  // namespace

void TSterownik::StoreSettingValue(int id, int value) {
    if (id < 0 || id >= kSettingSlots) return;
    settings_[id].value = value;
    if (id < 256) images_->settingValues[id] = static_cast<std::uint8_t>(value);
    // The module's settings live in its own image as well, which is what is
    // written to the module and saved with a file: it follows every change.
    if (id >= kFirstModuleSetting && id <= kLastModuleSetting && obd_.source == osModule)
        images_->obdModuleSettings[id] = static_cast<std::uint8_t>(value);
}

bool TSterownik::CanWriteSetting(int id) const {
    if (id < 0) return false;
    if (id >= 256) return true;  // in the model only: nothing to carry
    // Its change writes the fourth user PID into the OBD source beside it: both, or neither. Without any OBD
    // source there is no PID to write.
    if (id == model::setting::kMafSource) return CanWriteController() && (obd_.source == osNone || CanWriteObdSource());
    if (id >= kFirstModuleSetting && id <= kLastModuleSetting && obd_.source != osController)
        return CanWriteObdSource();
    return CanWriteController();
}

bool TSterownik::SetSettingValue(int id, int value) {
    platform::CheckMainThread();
    if (id < 0 || id >= kSettingSlots) return false;
    const TNastawa& setting = settings_[id];
    if (setting.value == value) return true;
    if (value < setting.minimum || value > setting.maximum || !CanWriteSetting(id)) return false;
    StoreSettingValue(id, value);
    if (id == model::setting::kGasLevelSensor) {
        SetupSpinner(value);  // writes settings 15 to 19 itself
    } else if (id == model::setting::kControlAlgorithm) {
        SendControlCommand(14, static_cast<std::uint8_t>(value));
    } else if (id >= kFirstModuleSetting && id <= kLastModuleSetting && obd_.source == osModule) {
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
    if (id < 0 || id >= 256 || !CanWriteController()) return false;
    StoreSettingValue(id, value);
    return WriteArea(8, images_->settingValues, id, 1, 256, 256);
}

bool TSterownik::WriteSettings(int firstId, int count) {
    if (!CanWriteController() || firstId < 0 || count <= 0) return false;
    return WriteArea(8, images_->settingValues, unsigned(firstId), unsigned(count), 256, 256);
}

bool TSterownik::ReadSettingValues() {
    if (!Transport || IsReadQueued() || IsAreaReadInFlight(8) || !ReadPage(8, 0)) return false;
    settingValuesOrder_.ReadAsked();
    return true;
}

bool TSterownik::WriteObdModuleSettings(int firstId, int count) {
    if (!CanWriteObdModule() || IsObdModuleLoaderBusy() || firstId < 0 || count <= 0 || firstId + count > 256)
        return false;
    if (!WriteBlock(6, 140, unsigned(firstId), unsigned(count), 256, 256, images_->obdModuleSettings + firstId))
        return false;
    moduleSettingsOrder_.Written(unsigned(firstId), unsigned(count));
    return true;
}
