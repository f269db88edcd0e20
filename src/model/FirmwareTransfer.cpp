// Firmware image transfer to the three loaders: the controller's bootloader
// (class 2, code 255), the OBD module's loader (class 6, code 242) and the
// switch panel's loader (format-2 commands 1, 2 ... 0). Each acknowledged
// block sends the next; the transfer ends on the last acknowledgement, on a
// mismatch, on a lost reply or when the link closes.
#include <algorithm>
#include <cstring>

#include "model/PacketLayout.h"
#include "model/Sterownik.h"
#include "model/SwitchPanelInfo.h"
#include "platform/MainThreadCheck.h"
#include "protocol/FirmwareImage.h"
#include "protocol/IxenPacketHeader1.h"

namespace {

using model::packet::kHeader1;
using model::packet::kSwitchPanelDevice;
// An image file's target word (controller and OBD module: bytes 17-20).
constexpr unsigned kImageKey = 17;
// A switch-panel image: its target word, and where its payload starts.
constexpr unsigned kPanelImageKey = 16, kPanelPayload = 59, kMd5Trailer = 16;
using model::packet::kFirmwareBlock;
using model::packet::kObdImageBlock;
using model::packet::kObdInformation;
using model::packet::kObdModuleClass;
enum PanelLoader : int { kEndImage = 0, kStartImage = 1, kImageBlock = 2 };
// A block in flight is sent again for a repeated answer to the block before it at most as often as the
// transport retries a block: a loader that keeps naming the previous block refuses this one.
constexpr unsigned kInFlightResends = 11;

std::int32_t Le32(const std::uint8_t* p) {
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
}

TIxenPacketsMsg Awaited1(std::uint8_t deviceByte, std::uint8_t message) {
    TIxenPacketsMsg msg = TIxenPacketsMsg::None();
    msg.Format = ptIxenPacket1;
    msg.Reply.SetSlot(0, std::uint16_t(deviceByte | message << 8));
    return msg;
}

TIxenPacketsMsg Awaited2(int device, int message) {
    IxenPacketReply2_t_ reply;
    reply.Initialize(TDevType2(device), TDevContext2(message));
    return TIxenPacketsMsg{ptIxenPacket2, IxenPacketReplyMsg_t_::From(reply)};
}

bool Matches(int match) { return match >= 0 && match < 2; }

}  // namespace

TIxenPacketsMsg ControllerLoaderAwaited() { return Awaited1(0x20, 0); }  // type 1, context 0, message 0
TIxenPacketsMsg ObdModuleLoaderAwaited() { return Awaited1(0x8C, kObdInformation); }  // type 4, context 6

// --- setting a transfer up ---

bool TSterownik::PrepareControllerImageTransfer(std::vector<std::uint8_t> image) {
    const unsigned size = unsigned(std::min<std::size_t>(image.size(), 0xFFFFFFFFu));
    const unsigned program = ControllerImageCodeSize(size);
    const std::uint8_t* id = images_->identification;
    if (image.empty() || program == 0 || program > ControllerFlashPages(id, sizeof images_->identification) * 256)
        return false;
    if (std::memcmp(image.data() + kImageKey, id + 2, 4) != 0 || !CheckControllerImage(image.data(), size))
        return false;
    imageTransfer_.key = Le32(image.data() + kImageKey);
    imageTransfer_.image = std::move(image);
    imageTransfer_.next = imageTransfer_.start = kControllerImageHeader;
    imageTransfer_.end = kControllerImageHeader + program;
    imageTransfer_.blockSize = kControllerImageBlock;
    imageTransfer_.awaited = ControllerLoaderAwaited();
    return true;
}

bool TSterownik::PrepareObdModuleImageTransfer(std::vector<std::uint8_t> image) {
    const unsigned size = unsigned(std::min<std::size_t>(image.size(), 0xFFFFFFFFu));
    // The header test also keeps the pages within the file.
    if (image.empty() || !IsObdModuleImageHeaderValid(image.data(), size)) return false;
    if (std::memcmp(image.data() + kImageKey, images_->obdModuleInfo + 10, 4) != 0) return false;
    imageTransfer_.key = Le32(image.data() + kImageKey);
    imageTransfer_.end = kControllerImageHeader + ObdModuleImageSize(image.data(), size);
    imageTransfer_.blockSize = ObdModuleImagePageSize(image.data(), size, image[31]);
    imageTransfer_.image = std::move(image);
    imageTransfer_.next = imageTransfer_.start = kControllerImageHeader;
    imageTransfer_.awaited = ObdModuleLoaderAwaited();
    return true;
}

bool TSterownik::StartImageTransfer(std::vector<std::uint8_t> image, int device) {
    platform::CheckMainThread();
    const unsigned size = unsigned(std::min<std::size_t>(image.size(), 0xFFFFFFFFu));
    std::uint32_t payload = size > kPanelPayload + kMd5Trailer ? size - kPanelPayload - kMd5Trailer : 0;
    if (!Transport || !Transport->IsValid() || !IsMd5TrailerValid(image.data(), size) || payload == 0) {
        EndImageTransfer();
        return false;
    }
    std::uint32_t block = 0;
    if (device == kSwitchPanelDevice) {
        const std::uint32_t capacity = SwitchPanelBlockSize() * SwitchPanelBlockCount();
        if (capacity != 0 && capacity < payload) payload = capacity;
        block = SwitchPanelLoaderBlock();
    }
    imageTransfer_.key = Le32(image.data() + kPanelImageKey);
    imageTransfer_.image = std::move(image);
    imageTransfer_.next = imageTransfer_.start = kPanelPayload;
    imageTransfer_.end = kPanelPayload + payload;
    imageTransfer_.blockSize = block;
    imageTransfer_.awaited = Awaited2(device, kStartImage);
    if (SendDeviceCommandShort(device, kStartImage, 250, 0, false)) return true;
    EndImageTransfer();
    return false;
}

// Every end of a transfer raises its done event once: one not yet reported
// (the last block's acknowledgement among them) ends cut short.
void TSterownik::EndImageTransfer() {
    const bool cutShort = !imageTransfer_.image.empty() && !imageTransfer_.reported;
    const TIxenPacketsMsg awaited = imageTransfer_.awaited;
    imageTransfer_ = TImageTransfer{};
    if (!cutShort) return;
    std::int32_t outcome = itoCutShort;
    if (awaited.Format == ptIxenPacket2) {
        IxenPacketMsgS2_t_ first;
        first.SetValue(awaited.Reply.Slot(0));
        if (first.Device == kSwitchPanelDevice) RaiseEvent(ceSwitchFirmwareProgress, &outcome, sizeof outcome);
    } else if (awaited.Format == ptIxenPacket1) {
        IxenPacketMsg1_t_ first;
        first.SetValue(awaited.Reply.Slot(0));
        const int type = first.Dev.Type();
        if (type == 1 || type == 2) RaiseEvent(ceFirmwareDone, &outcome, sizeof outcome);
        else if (type == 4) RaiseEvent(ceObdFirmwareDone, &outcome, sizeof outcome);
    }
}

void TSterownik::RestartAfterUpload() {
    ClearTxQueue();
    SendControlCommand(12, std::uint8_t(session_), 1500, 0);  // always to the master
    RestartConnectProcedure(false, false);
    historyPending_ = 1;
}

// --- the format-1 loaders ---

bool TSterownik::ContinueImageTransfer(const std::uint8_t* packet, unsigned size) {
    if (!packet || size < kHeader1) return false;
    const IxenPacketDev1_t_ dev{packet[4]};
    const std::uint8_t message = packet[5];
    switch (dev.Context()) {
    case 0: return message == 0 && OnLoaderIdentification(packet, size);
    case 2: return message == kFirmwareBlock && (OnLoaderBlockAck(packet, size, false), true);
    case 6:
        if (message == kObdInformation) return OnLoaderIdentification(packet, size);
        if (message == kObdImageBlock) return OnLoaderBlockAck(packet, size, true), true;
        return false;
    default: return false;
    }
}

// The loader's answer to the first request: the controller's bootloader
// identification (key in bytes 2-5) or the OBD module's loader information
// (key in bytes 10-13). True when the first block went out.
bool TSterownik::OnLoaderIdentification(const std::uint8_t* packet, unsigned size) {
    TImageTransfer& t = imageTransfer_;
    if (!t.Running() || !Matches(PacketsMsgMatch1(t.awaited, packet, size))) return false;
    const bool obd = IxenPacketDev1_t_{packet[4]}.Type() == 4;
    const unsigned keyAt = kHeader1 + (obd ? 10 : 2);
    const bool loaderMode = size > kHeader1 && packet[kHeader1] == 1;
    const bool sameKey = size >= keyAt + 4 && Le32(packet + keyAt) == t.key;
    const std::uint32_t n = std::min(t.blockSize, t.end - t.next);
    if (loaderMode && sameKey && n > 0) {
        // The acknowledgements come from the same device, in the write context.
        const std::uint8_t ackDevice = obd ? packet[4] : std::uint8_t((packet[4] & ~0x0E) | 2 << 1);
        t.awaited = Awaited1(ackDevice, obd ? kObdImageBlock : kFirmwareBlock);
        // A bootloader answers nothing but its blocks: requests still waiting
        // (a late reply's follow-up) would only hold the first block back.
        if (!obd) ClearTxQueue();
        if (SendImageBlock(obd, t.next, n)) {
            t.next += n;
            return true;
        }
    }
    EndImageTransfer();
    return false;
}

bool TSterownik::SendImageBlock(bool obd, std::uint32_t at, std::uint32_t n) {
    const TImageTransfer& t = imageTransfer_;
    if (obd)
        return WriteBlock(kObdModuleClass, kObdImageBlock, at - t.start, n, t.blockSize, t.end - t.start,
                          t.image.data() + at);
    return WriteArea(15, t.image.data() + t.start, at - t.start, n, t.blockSize, t.end - t.start);
}

void TSterownik::OnLoaderBlockAck(const std::uint8_t* packet, unsigned size, bool obd) {
    TImageTransfer& t = imageTransfer_;
    constexpr unsigned kAckSize = kHeader1 + 2;
    if (size < kAckSize || t.blockSize == 0 || !Matches(PacketsMsgMatch1(t.awaited, packet, size)) || t.image.empty()) {
        EndImageTransfer();
        return;
    }
    const unsigned written = unsigned(packet[kHeader1] | packet[kHeader1 + 1] << 8);
    const std::uint32_t n = t.next < t.end ? std::min(t.blockSize, t.end - t.next) : 0;
    const std::uint32_t sent = (t.next - t.start + t.blockSize - 1) / t.blockSize;  // blocks sent, the last in flight
    const bool inOrder = written + 1 == sent;
    // A second answer to the block before the one in flight: that block's answer
    // came after its time-out, the block went again, and both answers arrive.
    // The repeated one took the answer slot of the block in flight, so that
    // block is sent again rather than its answer left without a time-out.
    // A loader that keeps answering so refuses the block: after the block's retries the upload ends.
    if (written + 2 == sent && t.resends < kInFlightResends) {
        const std::uint32_t inFlight = t.start + (sent - 1) * t.blockSize;
        ++t.resends;
        if (SendImageBlock(obd, inFlight, t.next - inFlight)) return;
    }
    if (n > 0 && inOrder) {
        t.resends = 0;
        if (!obd) {
            // Which controller the upload is meant for, as the image says.
            const std::uint8_t target = t.image[16];
            targetDevice_ = target <= 2 ? target : 0;
        }
        if (SendImageBlock(obd, t.next, n)) {
            RaiseEvent(obd ? ceObdFirmwareProgress : ceFirmwareProgress);
            t.next += n;
            return;
        }
    }
    // Every block acknowledged, or the loader answered out of order, or the
    // next block could not be queued.
    const bool complete = n == 0 && inOrder;
    if (obd) {
        ObdModuleBootOff();
    } else {
        RestartAfterUpload();
        serialText_.clear();  // the next identification clears the OBD maps
    }
    if (complete) {
        std::int32_t outcome = itoComplete;
        RaiseEvent(obd ? ceObdFirmwareDone : ceFirmwareDone, &outcome, sizeof outcome);
        t.reported = true;
    }
    EndImageTransfer();  // otherwise cut short: the done event with that outcome
}

// A request finally lost: the transfer ends when it awaited the transfer's
// reply, and also when blocks are under way and the loss restarts the
// connection (the restart empties the queue, the next block with it).
void TSterownik::OnImageTransferReplyLoss(const TIxenPacketsMsg& awaited) {
    const TImageTransfer& t = imageTransfer_;
    if (t.image.empty() || awaited.Format != t.awaited.Format) return;
    if (awaited.Reply.Slot(0) == t.awaited.Reply.Slot(0) || (awaited.Format == ptIxenPacket1 && t.Sending()))
        EndImageTransfer();
}

// --- the switch panel's loader ---

std::uint32_t TSterownik::SwitchPanelLoaderBlock() const {
    const std::uint32_t limit = switchWriteLimit_ < 0 ? 0xFFFFFFFFu : std::uint32_t(switchWriteLimit_) - 10;
    return std::min(SwitchPanelBlockSize(), limit);
}

bool TSterownik::OnSwitchLoaderReply(int message, const std::uint8_t* packet, unsigned size) {
    TImageTransfer& t = imageTransfer_;
    const bool running = t.Running();
    const bool matches = Matches(PacketsMsgMatch2(t.awaited, packet, size));
    switch (message) {
    case kStartImage:
        if (running && matches) t.awaited = Awaited2(kSwitchPanelDevice, 5);
        ReadSwitchPanelInfo();
        return true;
    case 5: {
        if (!running || !matches) return false;
        const std::uint8_t* info = switchPanelInfo_;
        const std::uint32_t capacity = SwitchPanelBlockSize() * SwitchPanelBlockCount();
        if (Le32(info) == t.key && capacity >= t.end - t.next && info[model::switchinfo::kProgramState] == 0) {
            t.blockSize = SwitchPanelLoaderBlock();
            if (t.blockSize > 0) {
                t.awaited = Awaited2(kSwitchPanelDevice, kImageBlock);
                if (SendDeviceCommandShort(kSwitchPanelDevice, kImageBlock, 200, 1, true)) return true;
            }
        }
        EndImageTransfer();
        return false;
    }
    case kImageBlock: {
        if (t.blockSize == 0 || !matches || t.image.empty()) {
            EndImageTransfer();
            return true;
        }
        const std::uint32_t n = t.next < t.end ? std::min(t.blockSize, t.end - t.next) : 0;
        if (n > 0 && Transport &&
            SendDeviceCommand(kSwitchPanelDevice, kImageBlock, t.image.data() + t.next, n,
                              Transport->CalculateTxTimeOut(n + 20) + 250, 0, true)) {
            RaiseEvent(ceSwitchFirmwareProgress);
            t.next += n;
            return true;
        }
        SendDeviceCommandShort(kSwitchPanelDevice, kEndImage, 250, 0, false);
        std::int32_t outcome = t.next >= t.end ? itoComplete : itoCutShort;
        RaiseEvent(ceSwitchFirmwareProgress, &outcome, sizeof outcome);
        t.reported = true;
        EndImageTransfer();
        return true;
    }
    case kEndImage:
        ReadSwitchPanelInfo();
        return true;
    default:
        return false;
    }
}
