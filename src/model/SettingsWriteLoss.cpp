#include "model/SettingsWriteLoss.h"

#include <algorithm>

#include "model/PacketLayout.h"
#include "model/SettingNumbers.h"
#include "model/Sterownik.h"
#include "protocol/TxQueItem.h"

namespace model {

namespace {

using packet::Header1;
using packet::kHeader1;
using packet::kObdModuleClass;

// A write to the controller: the write class, the area in the message's high nibble.
constexpr int kWriteClass = 2;
constexpr int kSettingValuesArea = 8;
// A message whose low nibble is 15 carries its offset and length in front of the data; any other low nibble
// is the index of the whole page it writes.
constexpr std::uint8_t kAddressedWrite = 0x0F;
constexpr unsigned kSettingsPage = 256;
// The OBD module's settings write, always addressed.
constexpr std::uint8_t kModuleSettingsWrite = model::packet::kObdModuleSettingsWrite;
// The control algorithm (a setting) goes to the controller as a control command of its own.
constexpr int kControlClass = 4;
constexpr std::uint8_t kControlAlgorithmCommand = 14;
// A writer's mark in the Tag: its number + 1 in the third byte, clear of the senders' bits and the upload's.
constexpr int kWriterShift = 16;
constexpr std::int32_t kWriterBits = 0xFF << kWriterShift;
// The calibration's mark in the same byte, past every writer's number: a refreshed write keeps one of them.
constexpr int kCalibrationMark = 0xFF;
static_assert(kWriterCount < kCalibrationMark, "the calibration's mark is no writer's number");

std::optional<TWriter> WriterOfTag(std::int32_t tag) {
    const int n = (tag & kWriterBits) >> kWriterShift;
    if (n == 0 || n > kWriterCount) return std::nullopt;
    return TWriter(n - 1);
}

struct Frame {
    const IxenPacketHeader1_t_* header = nullptr;
    unsigned size = 0;
};

// The format-1 frame whose reply the item awaits, if it is one.
std::optional<Frame> AwaitedFrame(const TTxQueItem& item) {
    if (item.Awaited.Format != ptIxenPacket1 || item.Bytes.size() < std::size_t(item.ReplyPos) + kHeader1)
        return std::nullopt;
    const Frame frame{Header1(item.Bytes.data() + item.ReplyPos), unsigned(item.Bytes.size() - item.ReplyPos)};
    if (!frame.header->IsValid() || frame.header->Dev.Type() != 0) return std::nullopt;
    return frame;
}

// The settings a write carries, with the device they go to.
std::optional<UnconfirmedWrite> SettingsOf(const Frame& frame) {
    const IxenPacketHeader1_t_* h = frame.header;
    UnconfirmedWrite write;
    if (h->Dev.Context() == kWriteClass && h->Message >> 4 == kSettingValuesArea) {
        if ((h->Message & 0x0F) != kAddressedWrite) {
            write.first = unsigned(h->Message & 0x0F) * kSettingsPage;
            write.count = kSettingsPage;
            return write;
        }
    } else if (h->Dev.Context() == kControlClass && h->Message == kControlAlgorithmCommand) {
        write.first = unsigned(setting::kControlAlgorithm);
        write.count = 1;
        return write;
    } else if (h->Dev.Context() == kObdModuleClass && h->Message == kModuleSettingsWrite) {
        write.device = SettingsDevice::ObdModule;
    } else {
        return std::nullopt;
    }
    std::uint8_t address[4] = {};
    if (h->DataBytesWithin(frame.size) < sizeof address) return std::nullopt;
    h->RetreiveData(frame.size, address, sizeof address);
    write.first = unsigned(address[0] | address[1] << 8);
    write.count = unsigned(address[2] | address[3] << 8);
    return write;
}

}  // namespace

std::int32_t WriterTag(TWriter writer) { return (int(writer) + 1) << kWriterShift; }

std::int32_t CalibrationTag() { return kCalibrationMark << kWriterShift; }

std::int32_t RetaggedWrite(std::int32_t itemTag, std::int32_t writeTag) {
    if (writeTag & kWriterBits) itemTag &= ~kWriterBits;
    return itemTag | writeTag;
}

std::optional<UnconfirmedWrite> UnconfirmedWriteOf(const TTxQueItem& item) {
    const std::optional<TWriter> writer = WriterOfTag(item.Tag);
    const bool calibration = (item.Tag & kWriterBits) == CalibrationTag();
    const std::optional<Frame> frame = AwaitedFrame(item);
    std::optional<UnconfirmedWrite> write = frame ? SettingsOf(*frame) : std::nullopt;
    if (write) {
        if (writer) write->writer = *writer;
        write->calibration = calibration;
        return write;
    }
    if (!writer && !calibration) return std::nullopt;
    // Another writer's data (or the calibration's): to the OBD module by its class, else to the controller (the
    // switch panel's format-2 packets go through it).
    write = UnconfirmedWrite{};
    if (writer) write->writer = *writer;
    write->calibration = calibration;
    if (frame && frame->header->Dev.Context() == kObdModuleClass) write->device = SettingsDevice::ObdModule;
    return write;
}

void AddOnce(std::vector<UnconfirmedWrite>& writes, const UnconfirmedWrite& write) {
    if (std::find(writes.begin(), writes.end(), write) == writes.end()) writes.push_back(write);
}

}  // namespace model

void TSterownik::NoteUnconfirmedWrite(const TTxQueItem& item) {
    // An upload's writes have their own notice (ceUploadFailed).
    if (IsUploadWrite(item)) return;
    const std::optional<model::UnconfirmedWrite> write = model::UnconfirmedWriteOf(item);
    if (!write) return;
    model::AddOnce(unconfirmedWrites_, *write);
    if (write->writer == model::TWriter::ObdCodeErase) codeErasure_.Told();
}

void TSterownik::NoteUnconfirmedWritesInQueue() {
    // "Erase codes" whose codes read after it were not answered, though the request left the queue.
    if (const std::optional<model::UnconfirmedWrite> erasure = codeErasure_.LinkEnded())
        model::AddOnce(unconfirmedWrites_, *erasure);
    if (!Transport) return;
    // The request on the line, unless it was answered in full or awaits no answer (sent, it is as written); every
    // request the queue holds, which never went out.
    if (!Transport->GetCurTxItem().AwaitsNothing()) NoteUnconfirmedWrite(Transport->GetCurTxItem());
    for (const TTxQueItem& item : Transport->GetTxQue())
        NoteUnconfirmedWrite(item);
}

void TSterownik::ReportLostWrites(bool linkGoesOn) {
    if (unconfirmedWrites_.empty()) return;
    lostWritesLinkGoesOn_ = linkGoesOn;
    // The connect procedure reads the switch panel's settings only when its page asks: a lost write of them has
    // them read again once the link is live, so that what the panel's controls show is what the panel holds.
    for (const model::UnconfirmedWrite& write : unconfirmedWrites_)
        if (write.writer == model::TWriter::SwitchPanelSettings) switchPanelUnsure_ = true;
    lostWrites_ = std::move(unconfirmedWrites_);
    unconfirmedWrites_.clear();
    RaiseEvent(ceWritesLost);
}
