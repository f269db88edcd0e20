// The dashboard switch panel behind the controller (format 2, device 4): its
// information, firmware identification and settings block, read whole or in
// pieces and written in chunks, and its LED and sound tests.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "model/PacketLayout.h"
#include "model/Sterownik.h"
#include "model/SwitchPanelInfo.h"
#include "model/Writers.h"
#include "protocol/IxenPacketHeader2.h"
#include "protocol/IxenPacketSet.h"
#include "protocol/TxQueItem.h"
#include "protocol/TxQueItemDeque.h"

using model::TWriter;

namespace {

using model::packet::kHeader2;
using model::packet::kSwitchPanelDevice;
enum Command : int {
    kInformation = 5,
    kFirmwareId = 6,
    kSettings = 8,
    kTestPattern = 127,
    kSoundTest = 128,
    kLedTest = 129,
};
// Minimum reply sizes (header included) of the information and the firmware identification.
constexpr unsigned kInformationReply = kHeader2 + 55, kFirmwareIdReply = kHeader2 + 43;
// A settings reply: header, the 16-bit word (kind or offset), the block bytes.
constexpr unsigned kBlockData = kHeader2 + 2;
// The settings block: classic 2 bytes, RGB 229; as read, with the kind word in front.
constexpr unsigned kClassicBlock = 2, kRgbBlock = 229;
constexpr unsigned kClassicRead = 4, kRgbRead = 231;
// A read in pieces: the panel sends pieces of this many bytes through a link of 80-byte packets.
constexpr unsigned kPiece = 68, kPieceLineBytes = 90;
constexpr std::int32_t kPieceReadLimit = 80;
constexpr std::uint8_t kTestPatternBytes[] = {0x11, 0x11, 0x11, 0x11, 0x11, 0x01, 0x00};

unsigned Le16(const std::uint8_t* p) { return unsigned(p[0] | p[1] << 8); }

// The serial number an information names.
std::string SerialNamed(const std::uint8_t* info) {
    using namespace model::switchinfo;
    return std::string(reinterpret_cast<const char*>(info + kSerial), kSerialLength);
}
// Which panel a block or an information is of: its kind and its serial number.
std::string PanelNamed(int kind, const std::string& serial) { return char(kind) + serial; }

// A settings write to the panel: its offset word and at least one byte behind the header.
bool IsSettingsWrite(const TTxQueItem& item) {
    const unsigned start = TSterownik::DevicePacketStart(item);
    if (item.Awaited.Format != ptIxenPacket2 || item.Bytes.size() <= start + kBlockData) return false;
    const auto* h = reinterpret_cast<const IxenPacketHeader2_t_*>(item.Bytes.data() + start);
    return h->IsValid() && h->Message == kSettings && h->Destination == kSwitchPanelDevice &&
           h->GetLength() > kBlockData;
}

}  // namespace

std::uint32_t TSterownik::SwitchPanelBlockSize() const {
    return Le16(switchPanelInfo_ + model::switchinfo::kLoaderBlockSize);
}
std::uint32_t TSterownik::SwitchPanelBlockCount() const {
    return Le16(switchPanelInfo_ + model::switchinfo::kLoaderBlockCount);
}

void TSterownik::ClearSwitchPanelInfo() {
    std::memset(switchPanelInfo_, 0, sizeof switchPanelInfo_);
    std::memset(switchPanelFirmwareId_, 0, sizeof switchPanelFirmwareId_);
    switchPanelInfo_[model::switchinfo::kProgramState] = 255;
}

bool TSterownik::ReadSwitchPanelInfo() {
    ClearSwitchPanelInfo();
    return SendDeviceCommandShort(kSwitchPanelDevice, kInformation, 250, 1, true);
}

unsigned TSterownik::LineTime(unsigned bytes) const { return Transport ? Transport->CalculateTxTimeOut(bytes) : 0; }

bool TSterownik::SwitchPanelReadBlock(bool withOffset) {
    const std::uint8_t offset[2] = {0, 0};
    const unsigned expected = switchLayouts_[1].panelKind == 0 ? kClassicRead : kRgbRead;
    if (!SendDeviceCommand(kSwitchPanelDevice, kSettings, withOffset ? offset : nullptr, withOffset ? 2 : 0,
                           LineTime(expected) + 250, 1, true))
        return false;
    imageReads_.Asked(model::TImage::SwitchPanelBlock);
    return true;
}

bool TSterownik::SwitchPanelReadSettings() {
    const int kind = switchLayouts_[1].panelKind;
    const unsigned expected = kind == 0 ? kClassicRead : kind == 1 ? kRgbRead : 0;
    // Through a link whose packets cannot carry the block, it comes in pieces.
    const bool inPieces = switchReadLimit_ != -1 && switchReadLimit_ < std::int32_t(expected + 10);
    const std::uint8_t offset[2] = {0, 0};
    if (!SendDeviceCommand(kSwitchPanelDevice, kSettings, inPieces ? offset : nullptr, inPieces ? 2 : 0,
                           LineTime(expected) + 250, 1, true))
        return false;
    imageReads_.Asked(model::TImage::SwitchPanelBlock);
    return true;
}

// The panel answers behind the controller, only a digital one takes settings, and they are written over its own
// block of this link.
bool TSterownik::CanWriteSwitchPanel() const {
    return CanWrite(TWriter::SwitchPanelSettings, model::TImage::SwitchPanelBlock) && HasDigitalSwitchPanel();
}

bool TSterownik::SwitchPanelWrite(unsigned offset, const std::uint8_t* data, unsigned length, SwitchPanelChunk chunk) {
    if (!CanWriteSwitchPanel() || !data || length == 0 || chunk.bytes == 0) return false;
    imageReads_.Written(model::TImage::SwitchPanelBlock);
    while (length > 0) {
        const unsigned n = std::min({chunk.bytes, length, unsigned(IxenPacketHeader2_t_::PacketLength_MAX) - kBlockData});
        TTxQueItem* item = nullptr;
        std::uint8_t* packet = nullptr;
        const bool talkAfter = BuildDevicePacket(item, packet, kSettings, kSwitchPanelDevice, n + kBlockData);
        if (!item) return false;
        item->Tag |= writeTag_;
        item->Retries = model::packet::kWriteRetries;
        packet[kHeader2] = std::uint8_t(offset);
        packet[kHeader2 + 1] = std::uint8_t(offset >> 8);
        std::memcpy(packet + kBlockData, data, n);
        offset += n, data += n, length -= n;
        if (!SendDevicePacket(item, packet, 250, talkAfter, true)) return false;
    }
    return true;
}

// The panel left a settings write unanswered through all its retries: the writes queued behind it go no more,
// the installer is told at once, and the panel's settings are read again, so that the page shows what the panel
// holds, whichever part of the change reached it.
bool TSterownik::OnSwitchPanelWriteLost(const TTxQueItem& item) {
    if (!Transport || !IsSettingsWrite(item)) return false;
    TTxQue& que = Transport->GetTxQue();
    for (auto it = que.begin(); it != que.end();) {
        if (!IsSettingsWrite(*it)) {
            ++it;
            continue;
        }
        NoteUnconfirmedWrite(*it);
        it = que.erase(it);
    }
    ReportLostWrites(true);
    if (std::exchange(switchPanelUnsure_, false)) SwitchPanelReadSettings();
    return true;
}

bool TSterownik::SwitchPanelWriteAt(unsigned offset, const std::uint8_t* data, unsigned length) {
    const TWriting writing = Writing(TWriter::SwitchPanelSettings);
    // Without a limit every write is one packet.
    const unsigned chunk = switchWriteLimit_ < 0 ? 0xFFFFFFFFu : unsigned(std::max(switchWriteLimit_ - 12, 1));
    return SwitchPanelWrite(offset, data, length, SwitchPanelChunk{chunk});
}

bool TSterownik::SwitchPanelSetBrightness(std::uint8_t value) {
    if (!CanWriteSwitchPanel()) return false;
    images_->switchClassic[0] = value;
    return SwitchPanelWriteAt(0, images_->switchClassic, 1);
}

bool TSterownik::SwitchPanelSetVolume(std::uint8_t value) {
    if (!CanWriteSwitchPanel()) return false;
    images_->switchClassic[1] = value;
    return SwitchPanelWriteAt(1, images_->switchClassic + 1, 1);
}

bool TSterownik::SwitchPanelSetIntro(bool on) {
    if (!CanWriteSwitchPanel()) return false;
    std::uint8_t& loudness = images_->switchRgb[67];
    loudness = std::uint8_t(on ? loudness | 0x80 : loudness & 0x7F);
    return SwitchPanelWriteAt(67, &loudness, 1);
}

bool TSterownik::SwitchPanelWriteSettings() { return SwitchPanelWriteAt(0, images_->switchRgb, kRgbBlock); }

bool TSterownik::SwitchPanelUpdateSettings(unsigned offset, const std::uint8_t* data, unsigned length) {
    if (!CanWriteSwitchPanel() || !data || length == 0 || offset > kRgbBlock || length > kRgbBlock - offset)
        return false;
    const TWriting writing = Writing(TWriter::SwitchPanelSettings);
    std::memmove(images_->switchRgb + offset, data, length);
    return SwitchPanelWrite(offset, images_->switchRgb + offset, length, SwitchPanelChunk{~0u});
}

bool TSterownik::SwitchPanelTest() {
    return HasDigitalSwitchPanel() && SendDeviceCommand(kSwitchPanelDevice, kTestPattern, kTestPatternBytes,
                                                        sizeof kTestPatternBytes, LineTime(27) + 250, 1, true);
}

bool TSterownik::SwitchPanelSoundTest(std::uint8_t sound) {
    return HasDigitalSwitchPanel() &&
           SendDeviceCommand(kSwitchPanelDevice, kSoundTest, &sound, 1, LineTime(21) + 250, 1, true);
}

bool TSterownik::SwitchPanelLedTest(std::uint8_t colour, int mode, int number) {
    if (!HasDigitalSwitchPanel()) return false;
    const std::uint8_t modeByte = mode == 0 ? 0x01 : mode == 1 ? 0x04 : mode == 2 ? 0x80 : 0x00;
    const std::uint8_t data[3] = {colour, modeByte, std::uint8_t(number & 0x0F)};
    return SendDeviceCommand(kSwitchPanelDevice, kLedTest, data, sizeof data, LineTime(23) + 250, 1, true);
}

bool TSterownik::OnSwitchPanelBlock(const std::uint8_t* data, unsigned length, int kind) {
    if (kind == -1) kind = switchPanelInfo_[model::switchinfo::kVersion] - 1;
    if (kind != 0 && kind != 1) {
        if (length >= kRgbBlock) kind = 1;
        else if (length >= kClassicBlock) kind = 0;
        else
            return false;
    }
    // Taken only whole: a short block copied over the image would leave the rest to an earlier panel's, and the
    // next write of the whole block would carry it into this one.
    const unsigned size = kind == 1 ? kRgbBlock : kClassicBlock;
    if (length < size) return false;
    switchLayouts_[1].panelKind = std::int16_t(kind);
    // Whole, but from before a write of the block reached the panel: read again, behind that write.
    if (imageReads_.AnswerStale(model::TImage::SwitchPanelBlock)) {
        SwitchPanelReadSettings();
        return true;
    }
    std::memcpy(kind == 1 ? images_->switchRgb : images_->switchClassic, data, size);
    imageReads_.MarkRead(model::TImage::SwitchPanelBlock);
    switchBlockPanel_ = PanelNamed(kind, switchInfoSerial_);
    NoteSwitchBlockWhole();
    RaiseEvent(ceSwitchSettings);
    return true;
}

void TSterownik::DispatchSwitchPanelReply(const std::uint8_t* packet, unsigned size, bool&) {
    if (!packet || size < kHeader2) return;
    const int message = packet[1];
    const std::uint8_t* data = packet + kHeader2;
    switch (message) {
    case kInformation:
        if (size < kInformationReply) return;
        std::memcpy(switchPanelInfo_, data, sizeof switchPanelInfo_);
        switchLayouts_[1].panelKind = std::int16_t(switchPanelInfo_[model::switchinfo::kVersion] - 1);
        switchInfoSerial_ = SerialNamed(switchPanelInfo_);
        // Another panel behind the controller: the block read from the one before is none of its, until read.
        if (imageReads_.Holds(model::TImage::SwitchPanelBlock) &&
            PanelNamed(switchLayouts_[1].panelKind, switchInfoSerial_) != switchBlockPanel_) {
            imageReads_.MarkUnread(model::TImage::SwitchPanelBlock);
            NoteWriteReach();
        }
        if (OnSwitchLoaderReply(message, packet, size)) return;
        if (switchPanelInfo_[model::switchinfo::kProgramState] != 0)
            SendDeviceCommandShort(kSwitchPanelDevice, kFirmwareId, 250, 1, true);
        else RaiseEvent(ceSwitchInfo);
        return;
    case kFirmwareId:
        if (size < kFirmwareIdReply) return;
        std::memcpy(switchPanelFirmwareId_, data, sizeof switchPanelFirmwareId_);
        SwitchPanelReadSettings();
        RaiseEvent(ceSwitchInfo);
        return;
    case kSettings:
        OnSwitchPanelSettingsReply(packet, size);
        return;
    default:
        OnSwitchLoaderReply(message, packet, size);
        return;
    }
}

// A settings reply is taken only as the answer to the panel request in
// flight: the request decides whether it is a whole block, a piece or an
// acknowledged write. A request behind a gap frame is taken too: the item's
// reply position stays at its start, so the request is found behind the gap.
void TSterownik::OnSwitchPanelSettingsReply(const std::uint8_t* packet, unsigned size) {
    if (!Transport) return;
    const TTxQueItem& item = Transport->GetCurTxItem();
    const unsigned start = DevicePacketStart(item);
    if (!(item.Tag & 1) || item.Bytes.size() < start + kHeader2) return;
    const std::uint8_t* request = item.Bytes.data() + start;
    const unsigned available = unsigned(item.Bytes.size() - start);
    const auto* h = reinterpret_cast<const IxenPacketHeader2_t_*>(request);
    if (!h->IsValid() || h->GetLength() > available) return;
    TIxenPacketsMsg awaited = TIxenPacketsMsg::None();
    PacketsMsgFromPacket2(awaited, request, available, 255);
    const int match = PacketsMsgMatch2(awaited, packet, size);
    if (match < 0 || match > 1) return;

    switch (h->GetLength()) {
    case kHeader2:  // the whole block, its kind in the word in front; a short one is asked again
        if (size <= kBlockData ||
            !OnSwitchPanelBlock(packet + kBlockData, size - kBlockData, int(Le16(packet + kHeader2)))) {
            NoteSwitchBlockCut();
            RejectReply();
        }
        return;
    case kBlockData: {  // one piece from an offset
        if (size < kBlockData) {
            switchBlockBuffer_.clear();
            return;
        }
        const unsigned offset = Le16(packet + kHeader2), r = size - kBlockData;
        // The pieces follow each other from offset 0: one that does not follow the block so far is none of it (a
        // read asked twice is answered twice), and no gap in the block is left to zeros.
        if (offset == 0) switchBlockBuffer_.clear();
        if (offset != switchBlockBuffer_.size()) return;
        switchBlockBuffer_.insert(switchBlockBuffer_.end(), packet + kBlockData, packet + size);
        if (r >= kPiece && offset + r < kRgbBlock) {
            const std::uint8_t next[2] = {std::uint8_t(offset + r), std::uint8_t((offset + r) >> 8)};
            SendDeviceCommand(kSwitchPanelDevice, kSettings, next, 2, LineTime(kPieceLineBytes) + 250, 1, true);
            return;
        }
        // The last piece, or the panel stopped early: a block cut short is asked again from this piece, the pieces
        // before it kept.
        switchReadLimit_ = kPieceReadLimit;
        if (switchBlockBuffer_.empty() ||
            !OnSwitchPanelBlock(switchBlockBuffer_.data(), unsigned(switchBlockBuffer_.size()), -1)) {
            switchBlockBuffer_.resize(offset);
            NoteSwitchBlockCut();
            return RejectReply();
        }
        switchBlockBuffer_.clear();
        return;
    }
    default:  // a write acknowledged
        return;
    }
}
