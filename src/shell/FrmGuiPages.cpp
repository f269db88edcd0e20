// Page operations of the feature pages. The pages are built by their own topics;
// until a page exists its operations change nothing visible (the list is in
// docs/architecture.md, "Main window"). The readings and settings operations
// are in src/pages/FrmGuiReadings.cpp.
#include "shell/FrmGui.h"

#include <vector>

void TFrmGui::PauseScope() {}
void TFrmGui::SetCalibrationRunning(bool) {}
void TFrmGui::RemoveObdReadings() {}
void TFrmGui::ShowObdFuelTrimReadings() {}
void TFrmGui::ShowControllerProgramState() {}
void TFrmGui::SetupScopeChannels(std::uint32_t) {}
void TFrmGui::ApplyAfrSettings() {}
void TFrmGui::ScanFirmwareFiles() {}
void TFrmGui::ReloadSettingsPages(bool) {}
void TFrmGui::LoadScopeRecording() {}
void TFrmGui::AddObdScopeChannels() {}
void TFrmGui::FeedLiveFrame(const std::uint8_t*, std::int32_t) {}
void TFrmGui::ShowVehicleInfo() {}
void TFrmGui::ShowFirmwareProgress(bool) {}
void TFrmGui::RefreshObdPidSelection() {}
void TFrmGui::ShowObdEcu() {}
void TFrmGui::ShowObdErrors(int) {}
void TFrmGui::ShowCalibrationFault() {}
void TFrmGui::ShowCalibrationSuccess() {}
void TFrmGui::ShowCalibrationStage() {}
void TFrmGui::ShowInjectorMask() {}
void TFrmGui::ShowCalibrationNoticeEvent() {}
void TFrmGui::RebuildObdEraseSlots() {}
void TFrmGui::ShowObdEraseList() {}
void TFrmGui::RedrawMapChart() {}
void TFrmGui::ShowObdModuleInfo(bool) {}
void TFrmGui::ShowObdFirmwareProgress(bool) {}
void TFrmGui::ShowObdLive() {}
void TFrmGui::ObdModuleOnlyPages() {}
void TFrmGui::ShowSwitchFirmwareProgress() {}
std::vector<std::uint8_t> TFrmGui::ScopeRecording() const { return {}; }
