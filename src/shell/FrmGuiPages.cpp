// Page operations of the feature pages. The pages are built by their own topics;
// until a page exists its operations change nothing visible (the list is in
// docs/architecture.md, "Main window"). The readings and settings operations
// are in src/pages/FrmGuiReadings.cpp.
#include "shell/FrmGui.h"

void TFrmGui::SetCalibrationRunning(bool) {}
void TFrmGui::AddWorkStateEvent(std::int32_t) {}
void TFrmGui::RemoveObdReadings() {}
void TFrmGui::ShowObdFuelTrimReadings() {}
void TFrmGui::ShowControllerProgramState() {}
void TFrmGui::ScanFirmwareFiles() {}
void TFrmGui::ReloadSettingsPages(bool) {}
void TFrmGui::FillWorkStateGrid() {}
void TFrmGui::FillWorkStateGridOld() {}
void TFrmGui::FillChangeHistoryGrid() {}
void TFrmGui::FillErrorGrids() {}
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
void TFrmGui::FillFrozenFramesGrid(bool) {}
void TFrmGui::ShowUploadProgress(bool) {}
void TFrmGui::RefuseUpload() {}
void TFrmGui::CloseUploadProgress() {}
void TFrmGui::ShowObdModuleInfo(bool) {}
void TFrmGui::ShowObdFirmwareProgress(bool) {}
void TFrmGui::ShowObdLive() {}
void TFrmGui::ObdModuleOnlyPages() {}
void TFrmGui::ShowSwitchFirmwareProgress() {}
