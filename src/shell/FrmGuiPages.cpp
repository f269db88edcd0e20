// Page operations of the feature pages. The pages are built by their own topics;
// until a page exists its operations change nothing visible (the list is in
// docs/architecture.md, "Main window"). The readings and settings operations
// are in src/pages/FrmGuiReadings.cpp, the OBD page's in src/pages/FrmGuiObd.cpp.
#include "shell/FrmGui.h"

void TFrmGui::SetCalibrationRunning(bool) {}
void TFrmGui::ReloadSettingsPages(bool) {}
void TFrmGui::ShowCalibrationFault() {}
void TFrmGui::ShowCalibrationSuccess() {}
void TFrmGui::ShowCalibrationStage() {}
void TFrmGui::ShowInjectorMask() {}
void TFrmGui::ShowCalibrationNoticeEvent() {}
