// The file dialogs and menu entry points of the settings and oscilloscope
// files, their texts and folders, and the archive password.
#include <cctype>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "model/ArchiveImage.h"
#include "model/SettingNumbers.h"
#include "model/Sterownik.h"
#include "platform/Time.h"
#include "protocol/IxenPacketHeader2.h"

namespace {

// Each pattern has two uses. It is part of the dialog filter text, and with its leading '*'
// dropped it becomes the extension added on save, so "*.wSet" gives ".wSet".
constexpr char kSettingsPattern[] = "*.wSet";
constexpr char kScopePattern[] = "*.wScope";

// The built-in archive password, kept scrambled with the packet-format-2 coding.
constexpr std::uint8_t kPasswordSeed = 0x5B;
constexpr std::uint8_t kStoredPassword[32] = {
    0x32, 0x1A, 0x56, 0xD9, 0xAD, 0x95, 0x49, 0x08, 0x15, 0xBC, 0xCD, 0x7A, 0xDE, 0x71, 0x24, 0xE6,
    0x86, 0xBC, 0xCA, 0x45, 0x65, 0xA8, 0xE0, 0xA8, 0xEF, 0xF3, 0x8B, 0x42, 0x67, 0xE3, 0xBB, 0x94,
};

// A vehicle text as part of a default file name, in upper case.
std::string NamePart(const std::string& text, const char* whenEmpty) {
    // The text is upper-cased byte by byte. The cast to unsigned char keeps std::toupper defined
    // for bytes above 127. The whenEmpty text is handed on to FileNamePart unchanged.
    std::string upper = text;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    return model::FileNamePart(upper, whenEmpty);
}

}  // namespace

// The string is built from exactly count bytes, so embedded zero bytes stay in it. It is then
// decoded in place, with the same buffer as source and target.
std::string DescrambleStoredText(std::uint8_t seed, const std::uint8_t* bytes, unsigned count) {
    std::string text(reinterpret_cast<const char*>(bytes), count);
    IxenPacketHeader2_t_::Decode(text.data(), text.data(), count, seed);
    return text;
}

std::string TSterownik::ArchivePassword() const {
    // A password set in archive_ is used first; the built-in text is decoded only when that one is
    // empty. LoadArchive and SaveArchive both take their password from here, so a file is read
    // with the password it was written with.
    if (!archive_.password.empty()) return archive_.password;
    return DescrambleStoredText(kPasswordSeed, kStoredPassword, sizeof kStoredPassword);
}

// The save only goes ahead when a save dialog service exists and the user confirms the dialog. The
// suggested file name is the upper-cased make and model, joined by '_', followed by a local-time
// stamp.
void TSterownik::SaveFileDialog(TArchiveKind kind, const std::string& pattern, const std::string& folder,
                                const std::string& filter) {
    model::FileDialog* dialog = services_.saveDialog;
    if (!dialog) return;
    const platform::SystemTimeFields now = platform::Time().localTime();
    char stamp[64];
    // The stamp is '_' followed by a four-digit year and two-digit month and day, then '_' and
    // two-digit hour, minute and second.
    std::snprintf(stamp, sizeof stamp, "_%04u%02u%02u_%02u%02u%02u", unsigned(now.year), unsigned(now.month),
                  unsigned(now.day), unsigned(now.hour), unsigned(now.minute), unsigned(now.second));
    model::FileDialogRequest request;
    request.title = archive_.saveTitle;
    request.filter = filter;
    request.initialFolder = folder;
    request.fileName = NamePart(archive_.vehicleMake, "Mark") + "_" + NamePart(archive_.vehicleModel, "Model") + stamp;
    std::string chosen;
    if (!dialog->Execute(request, chosen)) return;
    // Dropping the pattern's first character turns "*.wScope" into ".wScope". The extension is
    // appended only when it appears nowhere in the chosen name, so a name that holds it mid-way is
    // kept as it is.
    const std::string extension = pattern.substr(1);
    if (chosen.find(extension) == std::string::npos) chosen += extension;
    std::error_code ignored;
    // The error_code form of exists does not throw: a filesystem error counts as "no such file".
    // An existing file is overwritten only after a yes answer, so without a message service it is
    // never replaced.
    if (std::filesystem::exists(chosen, ignored) &&
        !(services_.messages && services_.messages->WarningYesNo(archive_.overwriteQuestion, model::kProductName)))
        return;
    SaveArchive(kind, chosen);
}

// An oscilloscope file is loaded straight after the dialog. A settings file first goes through the
// transfer window, where the user chooses between a readout and an upload.
void TSterownik::OpenFileDialog(bool scope, const std::string& pattern, const std::string& folder,
                                const std::string& filter) {
    model::FileDialog* dialog = services_.openDialog;
    if (!dialog) return;
    model::FileDialogRequest request;
    request.title = archive_.openTitle;
    request.filter = filter;
    request.initialFolder = folder;
    request.defaultExtension = pattern;
    std::string chosen;
    if (!dialog->Execute(request, chosen)) return;
    if (scope) {
        LoadArchive(akScope, chosen, false);
        return;
    }
    model::SettingsTransferWindow* window = services_.transferWindow;
    if (!window) return;
    window->SetWorkModeEnabled(IsLive());
    window->ShowModal();
    if (!window->Confirmed()) return;
    const bool upload = window->Upload();
    // The checked boxes are stored only for an upload. They are stored before the work-mode test,
    // so a refused upload still keeps the user's choice.
    if (upload)
        for (int box = 0; box < model::SettingsTransferWindow::BoxCount; ++box)
            archive_.uploadSections[std::size_t(box)] = window->Checked(model::SettingsTransferWindow::Box(box)) ? 1 : 0;
    // An upload needs the petrol work mode; otherwise ceUploadRefused is raised and the file is
    // not read. A readout loads in any work mode.
    if (upload && transmission_.workMode != wmPetrol) {
        RaiseEvent(ceUploadRefused);
        return;
    }
    LoadArchive(akSettings, chosen, upload);
}

void TSterownik::SaveSettingsFile() {
    SaveFileDialog(akSettings, kSettingsPattern, archive_.settingsFolder, archive_.settingsFilter);
}

void TSterownik::KeepRecordingForSave(const std::uint8_t* data, std::size_t length) {
    // With null data the saved recording is empty. The length is clipped to the buffer, so 70000
    // bytes into a smaller buffer keeps only the buffer's size. memmove also allows data that lies
    // inside images_->scope.
    const std::size_t count = data ? std::min(length, kScopeBufferSize) : 0;
    if (count) std::memmove(images_->scope, data, count);
    archive_.scopeLengthToSave = std::uint32_t(count);
}

void TSterownik::SaveScopeFile(const std::uint8_t* data, std::size_t length) {
    KeepRecordingForSave(data, length);
    SaveFileDialog(akScope, kScopePattern, archive_.scopeFolder, archive_.scopeFilter);
}

void TSterownik::SaveReportRecording(const std::uint8_t* data, std::size_t length, const std::string& fileName) {
    // The flag makes SaveArchive raise ceReportArchiveSaved. This save uses the given name
    // directly, with no dialog and no overwrite question.
    archive_.reportFlag = 1;
    KeepRecordingForSave(data, length);
    SaveArchive(akScope, fileName);
}

void TSterownik::OpenSettingsFile() {
    OpenFileDialog(false, kSettingsPattern, archive_.settingsFolder, archive_.settingsFilter);
}

void TSterownik::OpenScopeFile() { OpenFileDialog(true, kScopePattern, archive_.scopeFolder, archive_.scopeFilter); }

void TSterownik::QuickLoadSettings() {
    model::FileDialog* dialog = services_.openDialog;
    if (!dialog) return;
    model::FileDialogRequest request;
    request.title = archive_.openTitle;
    request.filter = archive_.settingsFilter;
    request.initialFolder = archive_.settingsFolder;
    request.defaultExtension = kSettingsPattern;
    std::string chosen;
    if (!dialog->Execute(request, chosen)) return;
    // Everything but the vehicle block, which belongs to the car.
    archive_.uploadSections.fill(1);
    archive_.uploadSections[model::usVehicleBlock] = 0;
    if (transmission_.workMode != wmPetrol) {
        RaiseEvent(ceUploadRefused);
        return;
    }
    LoadArchive(akSettings, chosen, true);
}

void TSterownik::SetDialogTexts(const TUstawienieDialogow& texts) {
    // A filter is the display text and the pattern separated by '|', for example "name
    // (*.wScope)|*.wScope".
    archive_.settingsFilter = texts.settingsFilterName + " (" + kSettingsPattern + ")|" + kSettingsPattern;
    archive_.scopeFilter = texts.scopeFilterName + " (" + kScopePattern + ")|" + kScopePattern;
    archive_.openTitle = texts.openTitle;
    archive_.saveTitle = texts.saveTitle;
    archive_.overwriteQuestion = texts.overwriteQuestion;
}

void TSterownik::SetInitialFolders(const TSciezkiZapisu& folders) {
    archive_.settingsFolder = folders.settingsFolder;
    archive_.scopeFolder = folders.scopeFolder;
}

void TSterownik::SetTransferFormItems(const std::vector<std::string>& items) {
    model::SettingsTransferWindow* window = services_.transferWindow;
    if (!window) return;
    window->SetWorkModeItems(items);
    // The first item is selected after the list is replaced, so an earlier index cannot point past
    // a shorter list.
    window->SetWorkModeIndex(0);
}
