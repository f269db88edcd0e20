// The upload of a settings file's chosen sections to the connected controller,
// and the count of its acknowledged writes.
#include <cstring>

#include "model/ArchiveImage.h"
#include "model/Sterownik.h"
#include "model/Writers.h"

namespace {

// The queue items of an upload carry this mark beside the transport's own tag bits.
constexpr int kUploadWriteTag = 0x100;
// The working-time lock (settings 252 to 255) belongs to the controller, never
// to a file: a file from another car must not lock this one.
constexpr int kLockFirstSetting = 252;

}  // namespace

bool TSterownik::UploadSections(const model::ArchiveImage& file) {
    Images& im = *images_;
    archive_.uploadStepsDone = archive_.uploadStepCount = 0;
    archive_.uploadPending.fill(0);
    const auto& chosen = archive_.uploadSections;
    bool anyChosen = false;
    for (std::uint8_t c : chosen)
        anyChosen |= c != 0;
    // Refused before a byte of the file goes into the images: the model keeps what the controller holds.
    if (!CanWrite(model::TWriter::SettingsUpload)) {
        EndUpload(anyChosen);
        return false;
    }
    bool refused = false;
    uploadHoldsLink_ = true;
    writeTag_ = kUploadWriteTag;
    // One write queued (or refused) for an area; a refused write ends the upload.
    auto queued = [&](int area, bool ok) {
        if (refused) return;
        if (!ok) {
            refused = true;
            return;
        }
        ++archive_.uploadStepCount;
        ++archive_.uploadPending[std::size_t(area)];
    };
    const unsigned multipliers = std::min<unsigned>(file.identification[73] | file.identification[74] << 8, 512);

    if (chosen[model::usSettings]) {
        std::memcpy(im.settingValues, file.settingValues, kLockFirstSetting);
        queued(8, WriteSettings(0, kLockFirstSetting));
        std::memcpy(im.multiplierTable, file.multiplierTable, multipliers);
        if (!refused) queued(11, WriteMultiplierTable());
    }
    if (chosen[model::usVehicleBlock] && !refused) {
        std::memcpy(im.vehicleBlock, file.vehicleBlock, sizeof im.vehicleBlock);
        ParseVehicleInfo(vehicleInfo_, im.vehicleBlock);
        queued(7, WriteVehicleInfo(vehicleInfo_));
    }
    // A map with its two OBD pages (bank 1 and bank 2) from files that hold them.
    auto uploadMap = [&](std::uint8_t& changed, std::uint8_t* map, const std::uint8_t* fileMap, int area, int page1,
                         bool (TSterownik::*write)(), bool (TSterownik::*writeObd1)(),
                         bool (TSterownik::*writeObd2)()) {
        if (refused) return;
        changed |= 3;
        std::memcpy(map, fileMap, 1024);
        if (file.version >= 2) {
            std::memcpy(im.obdMaps[page1], file.obdMaps[page1], 1024);
            std::memcpy(im.obdMaps[page1 + 2], file.obdMaps[page1 + 2], 1024);
        }
        queued(area, (this->*write)());
        if (file.version < 3 || !HasObdMaps()) return;
        if (!refused) queued(3, (this->*writeObd1)());
        if (HasSecondBank() && !refused) queued(3, (this->*writeObd2)());
    };
    if (chosen[model::usPetrolMap])
        uploadMap(PetrolObdMapChanged(), im.petrolMap, file.petrolMap, 12, 0, &TSterownik::WritePetrolMap,
                  &TSterownik::WriteObdPetrolMap1, &TSterownik::WriteObdPetrolMap2);
    if (chosen[model::usGasMap])
        uploadMap(GasObdMapChanged(), im.gasMap, file.gasMap, 13, 1, &TSterownik::WriteGasMap,
                  &TSterownik::WriteObdGasMap1, &TSterownik::WriteObdGasMap2);
    if (chosen[model::usCorrectionMaps] && !refused) {
        if (HasSecondBank() && file.version >= 3) {
            std::memcpy(im.correctionMap2, file.correctionMap2, sizeof im.correctionMap2);
            queued(4, WriteCorrectionMap2(0, 500));
        }
        std::memcpy(im.correctionMap1, file.correctionMap1, sizeof im.correctionMap1);
        if (!refused) queued(10, WriteCorrectionMap1(0, 500));
    }
    // The file holds no curve pages: each is the chart's table built from that curve's own points in the file, on
    // a page of its own. A curve the file leaves without points has no table, and the controller keeps its page.
    std::array<bool, model::kCurvePages> built{};
    for (int page = 0; page < model::kCurvePages; ++page)
        built[std::size_t(page)] = BuildCurveTablePage(page, file.settingValues, im.curvePages[page]);
    if (chosen[model::usCurvePage0] && built[0] && !refused) queued(9, WriteCurvePage0());
    if (chosen[model::usCurvePage1] && built[1] && !refused) queued(9, WriteCurvePage1());
    if (chosen[model::usCurvePage2] && built[2] && !refused) queued(9, WriteCurvePage2());
    writeTag_ = 0;

    // The progress display learns the whole number of writes, the curve pages included.
    if (refused || archive_.uploadStepCount == 0) {
        // Not started: the writers are not held back for an upload that does not run.
        uploadHoldsLink_ = false;
        EndUpload(refused || anyChosen);
        return false;
    }
    NoteWriteReach();  // every writer's controls off before the progress shows
    RaiseEvent(ceUploadStarted);
    return true;
}

// Only the answer to the upload's own write on the line counts: a write of the same area queued before the upload
// is answered too, and counted it would end the progress before the upload's last write arrived.
void TSterownik::CountUploadStep(int area) {
    if (!uploadRunning_ || area < 0 || area >= 16 || archive_.uploadPending[std::size_t(area)] == 0) return;
    if (repeatedAnswer_ || !Transport || !IsUploadWrite(Transport->GetCurTxItem())) return;
    --archive_.uploadPending[std::size_t(area)];
    ++archive_.uploadStepsDone;
    RaiseEvent(ceUploadStep);
}

void TSterownik::FinishSettingsUpload() {
    archive_.uploadStepsDone = archive_.uploadStepCount = 0;
    archive_.uploadPending.fill(0);
    uploadRunning_ = 0;
    RestartConnectProcedure(true, true);
}

void TSterownik::EndUpload(bool failed) {
    archive_.uploadStepsDone = archive_.uploadStepCount = 0;
    archive_.uploadPending.fill(0);
    uploadRunning_ = 0;
    if (failed) RaiseEvent(ceUploadFailed);
}

void TSterownik::OnUploadWriteLost(const TTxQueItem& item) {
    if (uploadRunning_ && IsUploadWrite(item)) EndUpload(true);
}

bool TSterownik::IsUploadWrite(const TTxQueItem& item) { return item.Tag & kUploadWriteTag; }

bool TSterownik::UploadQueuing() const { return writeTag_ == kUploadWriteTag; }
