// Writing a settings (*.wSet) or oscilloscope (*.wScope) file.
#include <algorithm>
#include <cstring>
#include <ctime>

#include "model/ArchiveImage.h"
#include "model/SettingNumbers.h"
#include "model/Sterownik.h"
#include "platform/ZipArchive.h"

// Every entry is built in memory first and then written to one zip. The entries are the header,
// "set", the recording and scanner ring for oscilloscope files, the work log, and the module
// entry.
void TSterownik::SaveArchive(TArchiveKind kind, const std::string& fileName) {
    Images& im = *images_;
    // Byte 3 holds the layout version, the byte ReadArchive checks; the rest of the header is
    // zero.
    std::uint8_t header[model::kHeaderEntrySize] = {2, 0x24, 1, std::uint8_t(model::kArchiveVersion)};

    // The "set" entry: every section of the newest layout, from the model's images.
    model::ArchiveImage image;
    image.version = model::kArchiveVersion;
    std::memcpy(image.identification, im.identification, sizeof image.identification);
    std::memcpy(image.settingsTable, im.settingsTable, sizeof image.settingsTable);
    std::memcpy(image.settingValues, im.settingValues, sizeof image.settingValues);
    std::memcpy(image.petrolMap, im.petrolMap, sizeof image.petrolMap);
    std::memcpy(image.gasMap, im.gasMap, sizeof image.gasMap);
    std::memcpy(image.errorBlock, im.errorBlock, sizeof image.errorBlock);
    std::memcpy(image.vehicleBlock, im.vehicleBlock, sizeof image.vehicleBlock);
    std::memcpy(image.history, im.history, sizeof image.history);
    std::memcpy(image.correctionMap1, im.correctionMap1, sizeof image.correctionMap1);
    std::memcpy(image.multiplierTable, im.multiplierTable, sizeof image.multiplierTable);
    std::memcpy(image.rpmSamples, im.rpmSamples, sizeof image.rpmSamples);
    std::memcpy(image.obdMaps, im.obdMaps, sizeof image.obdMaps);
    std::memcpy(image.correctionMap2, im.correctionMap2, sizeof image.correctionMap2);
    std::memcpy(image.refuelRegister, im.refuelRegister, sizeof image.refuelRegister);
    std::vector<std::uint8_t> set;
    // The sections are concatenated in SetSections order for the newest version and the current
    // layout, the same sizes the loader expects through SetEntryFull.
    for (const model::SetSection& s : model::SetSections(image, image.version, im.archiveLayout))
        set.insert(set.end(), s.bytes, s.bytes + s.size);

    const std::string workLog = model::FormatWorkLog(archive_.workLog);
    std::uint8_t module[model::kModuleEntrySize];
    std::memcpy(module, im.obdModuleInfo, model::kModuleInfoSize);
    std::memcpy(module + model::kModuleInfoSize, im.obdModuleSettings, sizeof im.obdModuleSettings);
    // The length is clipped again, because scopeLengthToSave is a field that code other than
    // KeepRecordingForSave can set.
    const std::size_t scopeLength = std::min<std::size_t>(archive_.scopeLengthToSave, kScopeBufferSize);

    // One time stamp is shared by every entry.
    const std::time_t now = std::time(nullptr);
    platform::ZipWriter zip;
    // The && chain stops at the first failure: no further entry is added and Close is skipped.
    bool ok = zip.Create(fileName, ArchivePassword()) && zip.Add(model::kHeaderEntry, header, sizeof header, now) &&
              zip.Add(model::kSetEntry, set.data(), set.size(), now);
    if (kind == akScope)
        ok = ok && zip.Add(model::kRecordingEntry, im.scope, scopeLength, now) &&
             zip.Add(model::kScannerEntry, im.obdScannerRing, sizeof im.obdScannerRing, now);
    ok = ok && zip.Add(model::kWorkLogEntry, workLog.data(), workLog.size(), now);
    // The module entry is written only for source 2. On loading, its presence is what sets
    // hasModuleData.
    if (obd_.source == 2) ok = ok && zip.Add(model::kModuleEntry, module, sizeof module, now);
    ok = ok && zip.Close();
    if (!ok) {
        // A failed save keeps any earlier file of that name and says why, as
        // the program's default error report would. A report waiting for its
        // file is off: the next save made by hand must not be taken for it.
        archive_.reportFlag = 0;
        if (services_.messages) services_.messages->Warning("The file could not be saved. " + zip.Error(), model::kProductName);
        return;
    }
    (kind == akScope ? archive_.scopeFolder : archive_.settingsFolder) = model::FolderOf(fileName);
    RaiseEvent(ceArchiveSaved);
    if (archive_.reportFlag) {
        // The flag is cleared before the event, so only this save is reported as the report's
        // file.
        archive_.reportFlag = 0;
        archive_.reportFileName = fileName;
        RaiseEvent(ceReportArchiveSaved);
    }
}
