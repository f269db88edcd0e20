// The main window's operations on the firmware catalogs and uploads: one-line
// forwards to the firmware page.
#include <filesystem>

#include "model/Sterownik.h"
#include "pages/WindowPages.h"

void TFrmGui::ScanFirmwareFiles() { pages_->firmware->ScanFirmwareFiles(true); }

void TFrmGui::ScanObdModuleFirmwareFiles() { pages_->firmware->ScanObdModuleFirmwareFiles(); }

void TFrmGui::ScanSwitchPanelFirmwareFiles() { pages_->firmware->ScanSwitchPanelFirmwareFiles(); }

void TFrmGui::ShowControllerProgramState() { pages_->firmware->ShowControllerProgramState(); }

void TFrmGui::ShowObdModuleProgramState() { pages_->firmware->ShowObdModuleProgramState(); }

// No live frame comes while an image goes out to any device: meanwhile no reading or gauge shows
// its last value as live; the next live frame shows values again.
void TFrmGui::ShowFirmwareProgress(TTransferStep step) {
    if (step == TTransferStep::Progress) ClearReadings();
    pages_->firmware->ShowFirmwareProgress(step);
}

void TFrmGui::ShowObdFirmwareProgress(TTransferStep step) {
    if (step == TTransferStep::Progress) ClearReadings();
    pages_->firmware->ShowObdFirmwareProgress(step);
}

void TFrmGui::ShowSwitchFirmwareProgress(TTransferStep step) {
    if (step == TTransferStep::Progress) ClearReadings();
    pages_->firmware->ShowSwitchFirmwareProgress(step);
}

void TFrmGui::ShowFirmwareIdentified() { pages_->firmware->ControllerIdentified(); }

void TFrmGui::ShowControllerLockNote(const std::string& text) { pages_->firmware->ShowControllerLockNote(text); }

void TFrmGui::ShowFirmwareLinkClosed() { pages_->firmware->LinkClosed(); }

void TFrmGui::StartFirmwareUploadOnPetrol(const std::uint8_t* frame, std::int32_t length) {
    pages_->firmware->LiveFrame(frame, length > 0 ? std::size_t(length) : 0);
}

bool TFrmGui::ShowFirmwareUploadStarted() { return pages_->firmware->ShowFirmwareUploadStarted(); }

void TFrmGui::ListResourceFirmware(long resourceId) { pages_->firmware->ListResourceFirmware(resourceId); }

// Beside the program (an unpacked or built tree), the installed program's data
// folder (<prefix>/share/halvane-system beside <prefix>/bin) and the user's data folder.
std::vector<std::string> TFrmGui::FirmwareFolderRoots() const {
    namespace fs = std::filesystem;
    const fs::path program = fs::path(folderProgramu_).parent_path();  // the folder without its closing slash
    return {program.string(), (program.parent_path() / "share" / "halvane-system").string(),
            UstawieniaSystemowe.FolderDanych};
}
