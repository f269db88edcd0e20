// Reading a settings (*.wSet) or oscilloscope (*.wScope) file: everything the
// file holds is read, bounded and checked first; only an accepted file then
// changes the model, as a readout or as an upload.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "model/ArchiveImage.h"
#include "model/SettingNumbers.h"
#include "model/Sterownik.h"
#include "platform/ZipArchive.h"

namespace {

using model::ArchiveImage;
using model::setting::kFirstObdSetting;
using model::setting::kLastObdSetting;
using Read = platform::ZipReader::Read;

constexpr std::size_t kVersionByte = 3;  // of the header entry

enum class Outcome { accepted, cannotOpen, unreadable, tooNew, otherProduct };

// Files come from the user's disk, the command line or a drop: only a regular
// file of a sane size is opened (no device, pipe or folder).
bool IsOpenableFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && std::uint64_t(st.st_size) <= model::kArchiveFileLimit;
}

// An optional entry: missing is no fault, but one that is there must read whole.
bool ReadOptional(platform::ZipReader& zip, const char* name, std::size_t limit, platform::ByteBuffer& out,
                  bool& present) {
    present = false;
    switch (zip.ReadEntry(name, limit, out)) {
    case Read::ok: return present = true;
    case Read::missing: return true;
    default: return false;
    }
}

Outcome ReadArchive(const std::string& path, const std::string& password, TArchiveKind kind,
                    const std::uint32_t (&layout)[10][22], ArchiveImage& file) {
    if (!IsOpenableFile(path)) return Outcome::cannotOpen;
    platform::ZipReader zip;
    if (!zip.Open(path, password)) return Outcome::cannotOpen;

    // Only the version byte of the header counts. Only a file without a header
    // is of the older layout: one whose header cannot be read is bad, or its
    // settings table would be taken for setting values.
    platform::ByteBuffer bytes;
    const Read header = zip.ReadEntry(model::kHeaderEntry, model::kHeaderEntrySize, bytes);
    if (header != Read::missing && (header != Read::ok || bytes.size() <= kVersionByte)) return Outcome::unreadable;
    file.version = header == Read::ok ? bytes[kVersionByte] : 0;
    if (file.version > model::kArchiveVersion) return Outcome::tooNew;

    if (file.version == 0) {
        // The older layout is the first bytes of "set", whatever follows them.
        const Read set = zip.ReadEntry(model::kSetEntry, model::kOldSetEntrySize, bytes);
        if ((set != Read::ok && set != Read::tooLong) || !model::ReadSetEntry(file, bytes, layout))
            return Outcome::unreadable;
    } else if (zip.ReadEntry(model::kSetEntry, model::SetEntryFull(file.version, layout), bytes) != Read::ok ||
               !model::ReadSetEntry(file, bytes, layout)) {
        return Outcome::unreadable;
    }

    bool present = false;
    if (file.version >= 5) {
        // There only when the file was saved with the module as the OBD source, and then whole: the module's
        // information and its settings.
        if (!ReadOptional(zip, model::kModuleEntry, model::kModuleEntrySize, bytes, present) ||
            (present && bytes.size() != model::kModuleEntrySize))
            return Outcome::unreadable;
        file.hasModuleData = present;
        if (file.hasModuleData) {
            std::memcpy(file.moduleInfo, bytes.data(), model::kModuleInfoSize);
            std::memcpy(file.moduleSettings, bytes.data() + model::kModuleInfoSize, sizeof file.moduleSettings);
        }
    }

    const char* logEntry = file.version == 0 ? model::kOldWorkLogEntry : model::kWorkLogEntry;
    if (!ReadOptional(zip, logEntry, model::kRegisterEntryLimit, bytes, present)) return Outcome::unreadable;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (file.version == 0) {
        file.hasWorkLogOld = present;
        if (present) file.workLogOld = model::ParseOldWorkLog(text);
    } else if (present) {
        file.workLog = model::ParseWorkLog(text);
    }

    if (kind == akScope) {
        const char* recording = file.version == 0 ? model::kOldRecordingEntry : model::kRecordingEntry;
        if (!ReadOptional(zip, recording, TSterownik::kScopeBufferSize, file.recording, file.hasRecording))
            return Outcome::unreadable;
        if (file.version >= 4 &&
            !ReadOptional(zip, model::kScannerEntry, TSterownik::kObdScannerRingSize, file.scanner, file.hasScanner))
            return Outcome::unreadable;
    }

    // Files of this product line only.
    return file.identification[5] == 3 ? Outcome::accepted : Outcome::otherProduct;
}

}  // namespace

void TSterownik::LoadArchive(TArchiveKind kind, const std::string& fileName, bool upload) {
    // A second upload is refused before it touches the running one's count: that one must still end and set the
    // link up again, which lets the writers write again. Its progress shows that it runs.
    if (upload && uploadRunning_) return;
    uploadRunning_ = upload ? 1 : 0;
    archive_.scopeFileLoaded = 0;

    // About 30 KB of images plus the recording: on the heap.
    auto file = std::make_unique<ArchiveImage>();
    const Outcome outcome = ReadArchive(fileName, ArchivePassword(), kind, images_->archiveLayout, *file);
    // A file that is not used starts no upload.
    if (outcome != Outcome::accepted) uploadRunning_ = 0;
    if (outcome == Outcome::cannotOpen || outcome == Outcome::unreadable) RaiseEvent(ceArchiveOpenError);
    if (outcome == Outcome::cannotOpen) return;
    if (outcome == Outcome::accepted) {
        if (upload) {
            UploadSections(*file);
        } else {
            ApplyReadout(*file, kind);
        }
        if (kind == akSettings) {
            archive_.settingsFolder = model::FolderOf(fileName);
        } else {
            Images& im = *images_;
            archive_.scopeFolder = model::FolderOf(fileName);
            archive_.loadedScopeLength = std::uint32_t(file->recording.size());
            // The file's bytes, then zeros up to the buffers' ends (ReadArchive
            // bounds both entries by their buffers).
            std::fill(std::copy(file->recording.begin(), file->recording.end(), im.scope), std::end(im.scope), 0);
            std::fill(std::copy(file->scanner.begin(), file->scanner.end(), im.obdScannerRing),
                      std::end(im.obdScannerRing), 0);
            archive_.scopeFileLoaded = file->hasRecording ? 1 : 0;
            RaiseEvent(ceScopeLoaded);
        }
    }
    archive_.lastArchiveName = fileName;
    RaiseEvent(outcome == Outcome::accepted ? ceArchiveSavedScope
               : outcome == Outcome::tooNew ? ceArchiveTooNew
                                            : ceArchiveInvalid);
}

void TSterownik::ApplyReadout(const ArchiveImage& file, TArchiveKind kind) {
    Images& im = *images_;
    Disconnect();
    transmission_.anyError = 0;

    controllerInfo_ = DecodeIdentification(file.identification);
    std::memcpy(im.identification, file.identification, sizeof im.identification);
    ApplyInjectionTimeScales();

    // The file's settings section is the controller's, shown as it is; a module entry's OBD settings are shown
    // over it below (the file was saved with the module as the source).
    std::memcpy(im.settingValues, file.settingValues, sizeof im.settingValues);
    for (int id = 0; id < 256; ++id)
        settings_[id].value = file.settingValues[id];
    RecomputeSettings(true);
    ApplyParameterAvailability();

    std::memcpy(im.petrolMap, file.petrolMap, sizeof im.petrolMap);
    std::memcpy(im.gasMap, file.gasMap, sizeof im.gasMap);
    std::memcpy(im.correctionMap1, file.correctionMap1, sizeof im.correctionMap1);
    std::memcpy(im.vehicleBlock, file.vehicleBlock, sizeof im.vehicleBlock);
    ParseVehicleInfo(vehicleInfo_, im.vehicleBlock);
    const std::size_t multipliers = std::min<std::size_t>(file.identification[73] | file.identification[74] << 8, 512);
    std::memcpy(im.multiplierTable, file.multiplierTable, multipliers);

    if (file.version == 0) {
        archive_.workLogOld = file.workLogOld;
        if (file.hasWorkLogOld) RaiseEvent(ceWorkLogLoadedOld);
    } else {
        std::memcpy(im.history, file.history, sizeof im.history);
        ParseHistory();
        RaiseEvent(ceHistoryRead);
        std::memcpy(im.errorBlock, file.errorBlock, sizeof im.errorBlock);
        ParseErrorBlock();
        RaiseEvent(ceErrorsRead);
        archive_.workLog.assign(file.workLog.begin(), file.workLog.end());
        RaiseEvent(ceWorkLogLoaded);
    }
    if (file.version >= 2) {
        std::memcpy(im.rpmSamples, file.rpmSamples, sizeof im.rpmSamples);
        PetrolObdMapChanged() |= 3;
        GasObdMapChanged() |= 3;
        std::memcpy(im.obdMaps, file.obdMaps, sizeof im.obdMaps);
    }
    if (file.version >= 3) std::memcpy(im.correctionMap2, file.correctionMap2, sizeof im.correctionMap2);
    if (file.version >= 6) std::memcpy(im.refuelRegister, file.refuelRegister, sizeof file.refuelRegister);
    RaiseEvent(ceIdentificationLoaded);

    if (file.hasModuleData) {
        // The file's module image as a whole, so that a save writes back what was read.
        std::memcpy(im.obdModuleSettings, file.moduleSettings, sizeof im.obdModuleSettings);
        for (int id = kFirstObdSetting; id <= kLastObdSetting; ++id)
            settings_[id].value = file.moduleSettings[id];
        RaiseEvent(ceObdSettingsRead);
    }
    RaiseEvent(ceSettingsLoaded);
    RaiseEvent(ceMapsLoaded);
    RaiseEvent(ceVehicleInfoRead);
    RaiseEvent(ceHistoryRead);
    if (file.hasModuleData) {
        if (kind == akScope) RaiseEvent(ceScopeObdLoaded);
        std::memcpy(im.obdModuleInfo, file.moduleInfo, sizeof im.obdModuleInfo);
        FormatObdModuleInfo();
        RaiseEvent(ceObdModuleInfoLoaded);
    }
}
