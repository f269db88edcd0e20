/*
 * Holds the rules behind a controller firmware upload: whether an image needs a warning, when an
 * armed transfer may start given the live record's work mode, and how a file becomes an image. The
 * warning descrambles the image's code and slides a stride-4 window over it, looking for the
 * settings defaults. The start rules read the live record's status length and work-mode bits.
 */
#include "pages/FirmwareUploadRules.h"

#include <algorithm>

#include "model/LiveRecord.h"
#include "pages/FirmwareImageLayout.h"
#include "protocol/FirmwareImage.h"

namespace pages {
namespace {

using firmware_layout::kBuild;
using firmware_layout::kSpecialUseBuild;
// The defaults of settings 0-127: every fourth byte of the area-6 image, 128 of them.
constexpr std::size_t kDefaultsStride = 4, kDefaultsCount = 128;
// The window spans 512 bytes, but a match compares only offsets 0, 4, ... 508.
constexpr std::size_t kDefaultsWindow = kDefaultsStride * kDefaultsCount;
// The values of the live record's work-mode bits.
enum : std::uint8_t { kOnPetrol = 0, kWaiting = 1, kSwitchingOver = 2, kOnGas = 3 };

// The caller must make kDefaultsWindow bytes readable from at.
bool WindowMatches(const std::uint8_t* at, const std::uint8_t* settingsTable) {
    for (std::size_t i = 0; i < kDefaultsWindow; i += kDefaultsStride)
        if (at[i] != settingsTable[i]) return false;
    return true;
}

}  // namespace

bool ProgramHoldsDefaultSettings(const std::uint8_t* program, std::size_t size, const std::uint8_t* settingsTable) {
    if (size < kDefaultsWindow) return false;
    // Tries each start position from 0 to size-512; a size of 600, for example, tries 89
    // positions.
    for (std::size_t p = 0; p + kDefaultsWindow <= size; ++p)
        if (WindowMatches(program + p, settingsTable)) return true;
    return false;
}

TControllerImageWarning ControllerImageWarning(const std::vector<std::uint8_t>& image, bool controllerInLoader,
                                               const std::uint8_t* settingsTable) {
    if (image.size() <= kControllerWarningHeader) return TControllerImageWarning::None;
    if (image[kBuild] >= kSpecialUseBuild) return TControllerImageWarning::SpecialUse;
    // Clamping to kFirmwareImageMaxSize keeps an oversized image from enlarging the code size.
    const unsigned size = unsigned(std::min<std::size_t>(image.size(), kFirmwareImageMaxSize));
    const unsigned code = ControllerImageCodeSize(size);
    // A controller in its loader skips the search.
    if (code <= kDefaultsWindow || controllerInLoader) return TControllerImageWarning::None;
    std::vector<std::uint8_t> program(code);
    DescrambleControllerImage(image.data(), size, program.data(), code);
    return ProgramHoldsDefaultSettings(program.data(), program.size(), settingsTable)
               ? TControllerImageWarning::None
               : TControllerImageWarning::ChangesDefaults;
}

bool LiveRecordOnPetrol(const std::uint8_t* liveRecord, std::size_t size) {
    const model::ReceivedBytes record(liveRecord, size);
    // A zero status length means there is no status block yet, which never counts as petrol.
    return record[model::kLiveStatusLength] != 0 &&
           (record[model::kLiveModeByte] & model::kLiveWorkModeBits) == kOnPetrol;
}

TUploadStart ControllerUploadStart(bool controllerInLoader, const std::uint8_t* liveRecord, std::size_t size) {
    const model::ReceivedBytes record(liveRecord, size);
    if (controllerInLoader || record[model::kLiveStatusLength] == 0) return TUploadStart::Now;
    switch (record[model::kLiveModeByte] & model::kLiveWorkModeBits) {
    case kWaiting:
    case kOnGas: return TUploadStart::WaitForPetrol;
    case kSwitchingOver: return TUploadStart::SwitchOverFirst;
    // Petrol and any unlisted mode value start at once.
    default: return TUploadStart::Now;
    }
}

std::vector<std::uint8_t> ReadFirmwareFile(const std::string& path, std::string* why) {
    std::vector<std::uint8_t> image;
    std::string cause;
    if (!ReadFirmwareImageFile(path, image, cause)) {
        // The clear discards any partial read, so a failed read always returns empty.
        image.clear();
        if (why) *why = cause;
    }
    return image;
}

}  // namespace pages
