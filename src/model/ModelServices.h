#pragma once
// What the model needs of windows, dialogs and pictures, as small interfaces
// that the GUI implements (tests implement them as recorders). The model owns
// none of them; each pointer may be null, and the model then skips the step.
#include <cstdint>
#include <string>
#include <vector>

namespace model {

// One of the gas-level indicator window's four threshold spinners.
struct SpinnerSetup {
    int min = 0;
    int max = 0;
    int position = 0;
    // Stored as it is, without the clamping that min and max apply to position.
    int defaultPosition = 0;
    double valueMultiplier = 1.0;
    double valueOffset = 0.0;
};

// The gas-level indicator window while it exists.
class GasLevelSpinners {
public:
    virtual ~GasLevelSpinners() = default;
    // index 0 to 3: the spinners of settings 16 to 19.
    virtual void SetupSpinner(int index, const SpinnerSetup& setup) = 0;
};

// The gauges menu that the model fills with one item per live parameter.
class ParameterMenu {
public:
    virtual ~ParameterMenu() = default;
    // Removes and frees every item, the last first.
    virtual void Clear() = 0;
    // Appends an item whose click calls TSterownik::OnParameterMenuClick(tag).
    virtual void AddItem(int tag) = 0;
};

// Message boxes over the main window.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual void Warning(const std::string& text, const std::string& caption) = 0;
    virtual void Plain(const std::string& text) = 0;
    // A question with a warning icon and the buttons Yes and No; true for Yes.
    virtual bool WarningYesNo(const std::string& text, const std::string& caption) = 0;
};

// The main window's logo as drawn into a bitmap.
class LogoPicture {
public:
    virtual ~LogoPicture() = default;
    // The colour value (0x00BBGGRR) of every pixel.
    virtual std::vector<std::uint32_t> PixelColours() const = 0;
};

// An open or save dialog for the archive files.
struct FileDialogRequest {
    std::string title;
    std::string filter;
    std::string initialFolder;
    std::string fileName;
    // Added to a typed name without an extension (open dialogs).
    std::string defaultExtension;
    bool askBeforeOverwrite = false;
    std::string overwriteQuestion;
};

class FileDialog {
public:
    virtual ~FileDialog() = default;
    // Shows the dialog; true with the chosen path, false when cancelled.
    virtual bool Execute(const FileDialogRequest& request, std::string& path) = 0;
};

// The settings-transfer window, shown modally. Its F1 key asks the model to
// switch the controller to petrol.
class SettingsTransferWindow {
public:
    virtual ~SettingsTransferWindow() = default;

    enum Box {
        chbxNastawy,
        chbxInformacjeAuta,
        chbxMB,
        chbxMG,
        chbxKObroty,
        chbxKTempRed,
        chbxKTempGazu,
        chbxKCisGaz,
        BoxCount
    };
    // The work-mode list's item that uploads the file to the controller.
    static constexpr int kUploadIndex = 1;

    virtual void SetWorkModeItems(const std::vector<std::string>& items) = 0;
    virtual void SetWorkModeEnabled(bool enabled) = 0;
    virtual void SetWorkModeIndex(int index) = 0;
    virtual int WorkModeIndex() const = 0;
    virtual bool Checked(Box box) const = 0;
    virtual void SetChecked(Box box, bool checked) = 0;
    // Modal; afterwards Confirmed() tells whether "next" ended it and Upload()
    // whether work mode 1 (to the controller) was chosen.
    virtual void ShowModal() = 0;
    virtual bool Confirmed() const = 0;
    virtual bool Upload() const = 0;
};

// The services the main window hands to the model once at start-up.
struct Services {
    FileDialog* openDialog = nullptr;
    FileDialog* saveDialog = nullptr;
    SettingsTransferWindow* transferWindow = nullptr;
    MessageBoxes* messages = nullptr;
    LogoPicture* logo = nullptr;
};

}  // namespace model
