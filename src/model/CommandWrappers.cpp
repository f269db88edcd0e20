// The one-line operations the main window, the administration window and the
// map chart call: controller commands (class 4), reads and live-only writes
// of the memory areas, setting helpers, model options and text helpers. Each
// relies on the senders for its frame, time-out and retries.
#include <cstdio>
#include <cstring>

#include "model/ImageReads.h"
#include "model/SettingNumbers.h"
#include "model/Sterownik.h"
#include "model/Writers.h"

using model::TImage;
using model::TWriter;

namespace {
// Switch test: older firmware has none.
constexpr int kSwitchTestBuild = 54;
// Setting 113 bit 1: the switch test needs the controller on gas.
constexpr int kSwitchTestNeedsGasBit = 0x02;
// The channel modes of setting 125.
constexpr int kChannelsSingle = 0, kChannelsPaired = 1, kChannelsAll = 2;
// The reset's reply time-out: a restarting controller does not answer, and the
// identification queued behind the reset waits this long, which gives the
// controller the time to start its bootloader.
constexpr unsigned kResetTimeOutMs = 500;
}  // namespace

// --- controller commands ---

bool TSterownik::SetInjectorChannel(int channel, bool on) {
    if (channel < 0 || channel > 31 || !CanWrite(TWriter::InjectorChannels)) return false;
    const TWriting writing = Writing(TWriter::InjectorChannels);
    std::uint32_t mask = transmission_.channelMask;
    const auto apply = [&](int bit) { mask = on ? (mask | 1u << bit) : (mask & ~(1u << bit)); };
    switch (GetSetting(125).value) {
    case kChannelsSingle:
        apply(channel);
        break;
    case kChannelsPaired:
        // Every channel of the same parity below the cylinder count.
        for (int bit = channel % 2; bit < GetSetting(1).value && bit < 32; bit += 2) apply(bit);
        break;
    case kChannelsAll:
        mask = on ? 255 : 0;
        break;
    default:
        mask = 0;
        break;
    }
    return QueueChannelMask(std::uint8_t(mask), true);
}

bool TSterownik::ResetController() {
    StopPollTimer();
    ClearTxQueue();
    if (!SendControlCommand(5, std::uint8_t(session_), kResetTimeOutMs, 0)) return false;
    // Whatever the controller restarts into, it takes no write before it has said what it is.
    resetUnanswered_ = true;
    NoteWriteReach();
    return SendIdentify(0, false, 250, 11);
}

bool TSterownik::TightnessTestPrompt(const std::string& text) {
    if (GetLiveParameter(1).value != 0) {
        if (services_.messages) services_.messages->Warning(text, model::kProductName);
        return false;
    }
    return TightnessTest();
}

bool TSterownik::SwitchTest() {
    if (FirmwareBuild() < kSwitchTestBuild) {
        RaiseEvent(ceNeedsNewerFirmware);
        return false;
    }
    if (transmission_.workMode != wmGas && (GetSetting(113).value & kSwitchTestNeedsGasBit)) {
        RaiseEvent(ceSwitchTestNeedsGas);
        return false;
    }
    return SendControlCommand(25, 0);
}

// --- live-only writes ---

bool TSterownik::WriteCorrectionMaps(unsigned offset, unsigned length) {
    // With injectors on the second bank the two maps stay equal: both are written, or neither.
    const bool both = HasBank2Injector() && HasSecondBank();
    if (!CanWrite(TWriter::MapCells, TImage::CorrectionMap1) ||
        (both && !CanWrite(TWriter::MapCells, TImage::CorrectionMap2)))
        return false;
    const TWriting writing = Writing(TWriter::MapCells);
    const bool written = WriteCorrectionMap1(offset, length);
    if (both) {
        std::memcpy(images_->correctionMap2, images_->correctionMap1, sizeof images_->correctionMap2);
        WriteCorrectionMap2(offset, length);
    }
    return written;
}

// A copy writes the whole map from the other bank's, this controller's bytes of this link: the map copied to
// holds them from then on.
bool TSterownik::CopyCorrectionMap1To2() {
    if (!CanWrite(TWriter::MapCells, TImage::CorrectionMap1)) return false;
    std::memcpy(images_->correctionMap2, images_->correctionMap1, sizeof images_->correctionMap2);
    imageReads_.MarkRead(TImage::CorrectionMap2);
    return WriteCorrectionMap2(0, 500);
}

bool TSterownik::CopyCorrectionMap2To1() {
    if (!CanWrite(TWriter::MapCells, TImage::CorrectionMap2)) return false;
    std::memcpy(images_->correctionMap1, images_->correctionMap2, sizeof images_->correctionMap1);
    imageReads_.MarkRead(TImage::CorrectionMap1);
    return WriteCorrectionMap1(0, 500);
}

// --- setting helpers ---

bool TSterownik::WriteSettingBit(int id, int bit, bool on) {
    const int value = GetSetting(id).value;
    return WriteSetting(id, on ? (value | 1 << bit) : (value & ~(1 << bit)));
}

bool TSterownik::SetInjectorBank(int injector, int bank) {
    if (!CanWrite(TWriter::InjectorSettings)) return false;
    const TWriting writing = Writing(TWriter::InjectorSettings);
    if (bank == 1 || bank == 2) return WriteSettingBit(191, injector, bank == 2);
    return WriteSetting(191, 0);
}

bool TSterownik::SetPressureOption(bool on, int bit) {
    if (!CanWrite(TWriter::PressureOptions)) return false;
    const TWriting writing = Writing(TWriter::PressureOptions);
    if (!WriteSettingBit(31, bit, on)) return false;
    RaiseEvent(ceMapsChanged);
    return true;
}

bool TSterownik::SetInspection(bool on, int due) {
    if (!CanWrite(TWriter::ServiceInterval)) return false;
    const TWriting writing = Writing(TWriter::ServiceInterval);
    StoreSettingValue(120, on ? 1 : 0);
    StoreSettingValue(121, due & 0xFF);
    StoreSettingValue(122, (due >> 8) & 0xFF);
    return WriteSettings(120, 3);
}

bool TSterownik::WriteRawSetting(int id, std::uint8_t value) {
    if (id < 0 || id >= 256 || !CanWrite(TWriter::ObdMonitor)) return false;
    const TWriting writing = Writing(TWriter::ObdMonitor);
    switch (obd_.source) {
    case osController: return WriteSetting(id, value);
    case osModule:
        // The module's byte alone: the controller's image keeps the controller's.
        StoreModuleSetting(id, value);
        return WriteObdModuleSettings(id, 1);
    default:
        return false;
    }
}

// --- model options ---

void TSterownik::SetLiveRequestBit(int bit, bool on) {
    liveRequestCode_ = std::uint8_t(on ? (liveRequestCode_ | 1 << bit) : (liveRequestCode_ & ~(1 << bit)));
}

void TSterownik::ShowSoftwareIdentity() {
    if (services_.messages) services_.messages->Plain(std::to_string(SoftwareIdentity()));
}

// --- capability checks ---

int TSterownik::SwitchType() const {
    // The controller's value once the table says it is set, else the table's default.
    const bool fromTable = (TableByte(112, 1) & 0x03) == 0;
    return fromTable ? TableByte(112, 0) : images_->settingValues[112];
}

// --- text helpers ---

std::string TSterownik::FormatVersionTextOf(std::uint32_t number) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", unsigned(number));
    // Of the eight digits the last five count: d.dd.dd
    return std::string(1, hex[3]) + "." + std::string(hex + 4, 2) + "." + std::string(hex + 6, 2);
}
