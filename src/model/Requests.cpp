// The request senders: format-1 frames to the master, the slave or the OBD
// module, format-2 frames to the devices behind the controller, each with its
// awaited reply, time-out and retries. Three of them look into the transmit
// queue first and refresh a request that still waits there rather than send it
// twice; the talk request, the device requests and a short command whose
// caller names its slot take a chosen place.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

#include "link/SystemCounter.h"
#include "model/ImageReads.h"
#include "model/PacketLayout.h"
#include "model/Sterownik.h"
#include "model/Writers.h"
#include "platform/MainThreadCheck.h"
#include "protocol/IxenPacketHeader1.h"
#include "protocol/IxenPacketHeader2.h"
#include "protocol/IxenPacketSet.h"
#include "util/MyMath.h"

namespace {

using model::packet::Header1;
using model::packet::kFirmwareBlock;
using model::packet::kHeader1;
using model::packet::kHeader2;
using model::packet::kObdImageBlock;
using model::packet::kObdModuleClass;
using model::packet::kSlaveDevice;
constexpr std::uint8_t kTalkMessage = 241;
constexpr TProgMode1 kAnyMode = 255;

// A PC request header: device type 0, the class as context, first flag for the slave.
void InitRequest(std::uint8_t* frame, int requestClass, int code, unsigned dataLength, bool slave) {
    IxenPacketHeader1_t_* h = Header1(frame);
    h->Initialize(0, TDevContext1(requestClass), std::uint8_t(code), std::uint16_t(dataLength));
    if (slave) h->Dev.Value |= 1;
}

bool AwaitsFormat1(const TTxQueItem& item) { return item.Awaited.Format == ptIxenPacket1 && !item.Awaited.AwaitsNothing(); }
bool AwaitsFormat2(const TTxQueItem& item) { return item.Awaited.Format == ptIxenPacket2 && !item.Awaited.AwaitsNothing(); }

TIxenPacketsMsg AwaitedOf1(const std::uint8_t* frame, unsigned size) {
    TIxenPacketsMsg msg = TIxenPacketsMsg::None();
    PacketsMsgFromPacket1(msg, frame, size, kAnyMode);
    return msg;
}

}  // namespace

std::uint64_t TSterownik::SystemTime() {
    static const TTimeScale scale = [] {
        TTimeScale s;
        s.SetFrom(GlobalSystemCounter());
        return s;
    }();
    return std::uint64_t(scale.ToUnits(GlobalSystemCounter().ReadCounter()));
}

bool TSterownik::IsTalkRequest(const TTxQueItem& item) {
    if (item.Bytes.size() != kHeader1) return false;
    const IxenPacketHeader1_t_* h = Header1(item.Bytes.data());
    return h->IsValid() && h->GetDataLength() == 0 && h->Dev.Value == 0x02 && h->Message == kTalkMessage;
}

TTxBytes TSterownik::FrameBytes(unsigned size, std::uint8_t*& frame) {
    // A spare array that nothing else holds any more is reused, so a steady
    // poll queues its requests without allocating.
    for (TTxBytes& spare : frameSpares_) {
        if (spare.Shared()) continue;
        std::vector<unsigned char>& bytes = spare.Edit();
        bytes.resize(size);
        frame = bytes.data();
        return spare;
    }
    TTxBytes fresh;
    std::vector<unsigned char>& bytes = fresh.Edit();
    bytes.resize(size);
    frame = bytes.data();
    return fresh;
}

bool TSterownik::SendCommand(int requestClass, int code, const void* data, unsigned length, unsigned timeOutMs,
                             unsigned retries, int tag) {
    platform::CheckMainThread();
    if (!Transport || !Transport->IsValid()) return false;
    if (length > IxenPacketHeader1_t_::DataLength_MAX || (length && !data)) return false;
    TTxQue& que = Transport->GetTxQue();

    // Where it goes: the end, except for the talk request, which goes behind
    // the newest item that awaits nothing or a format-2 reply.
    std::size_t at = que.size();
    if (requestClass == 1 && code == kTalkMessage) {
        at = 0;
        for (std::size_t i = que.size(); i-- > 0;) {
            if (AwaitsFormat1(que[i])) continue;
            if (IsTalkRequest(que[i])) return true;  // never two in a row
            at = i + 1;
            break;
        }
    }

    const unsigned size = length + kHeader1;
    TTxQueItem item;
    std::uint8_t* frame = nullptr;
    item.Bytes = FrameBytes(size, frame);
    if (length) std::memcpy(frame + kHeader1, data, length);
    InitRequest(frame, requestClass, code, length, targetDevice_ == kSlaveDevice && requestClass < 6);
    Header1(frame)->PrepareSend(size, true);
    item.Awaited = AwaitedOf1(frame, size);
    item.TimeOut = timeOutMs;
    if (!item.Awaited.AwaitsNothing()) item.TimeOut += Transport->CalculateTxTimeOut(12);
    item.Retries = retries;
    item.Tag = tag;
    return QueueAt(std::move(item), at);
}

bool TSterownik::QueueAt(TTxQueItem item, std::size_t at) {
    Transport->QueItemInit(item);
    TTxQue& que = Transport->GetTxQue();
    que.insert(que.begin() + std::ptrdiff_t(at), std::move(item));
    return Transport->ProcessQueue();
}

bool TSterownik::SendRawCommand(int requestClass, int code, const std::vector<std::uint8_t>& bytes,
                                unsigned timeOutMs, unsigned retries, int tag) {
    return SendCommand(requestClass, code, bytes.data(), unsigned(bytes.size()), timeOutMs, retries, tag);
}

bool TSterownik::SendShortCommand(int requestClass, int code, std::uint8_t argument, unsigned timeOutMs,
                                  unsigned retries, const TQueueSlot& slot) {
    if (!Transport) return false;
    std::uint8_t frame[kHeader1 + 1];
    frame[kHeader1] = argument;
    // The restart after a firmware upload (12) always goes to the master.
    InitRequest(frame, requestClass, code, 1, targetDevice_ == kSlaveDevice && requestClass < 6 && code != 12);
    const IxenPacketMsg1_t_ id = Header1(frame)->MessageId();
    // Switching fuel is always sent anew; any other waiting copy in the caller's slot takes the new argument.
    const bool alwaysNew = requestClass == 4 && (code == 1 || code == 24);
    TTxQue& que = Transport->GetTxQue();
    const std::size_t before = std::min(slot.before, que.size());

    if (!alwaysNew) {
        for (std::size_t i = before; i-- > slot.from;) {
            TTxQueItem& item = que[i];
            if (!AwaitsFormat1(item) || item.ReplyPos + sizeof frame != item.Bytes.size()) continue;
            const IxenPacketHeader1_t_* queued = Header1(item.Bytes.data() + item.ReplyPos);
            if (queued->MessageId() != id || queued->GetPacketLength() != sizeof frame) continue;
            std::uint8_t* bytes = item.Bytes.Edit().data() + item.ReplyPos;
            bytes[kHeader1] = argument;
            Header1(bytes)->PrepareSend(sizeof frame, true);
            item.Time = SystemTime();
            item.Tag = model::RetaggedWrite(item.Tag, writeTag_);
            return Transport->IsValid();
        }
    }

    Header1(frame)->PrepareSend(sizeof frame, true);
    const TIxenPacketsMsg awaited = AwaitedOf1(frame, sizeof frame);
    const unsigned timeOut = timeOutMs + Transport->CalculateTxTimeOut(awaited.AwaitsNothing() ? 7 : 14);
    if (before == que.size())
        return Transport->SendPacketData(TTxBytes(frame, sizeof frame), timeOut, &awaited, 0, retries, writeTag_);
    // In front of a waiting request that the caller keeps behind it.
    if (!Transport->IsValid()) return false;
    TTxQueItem item;
    item.Bytes = TTxBytes(frame, sizeof frame);
    item.TimeOut = timeOut;
    item.Awaited = awaited;
    item.Retries = retries;
    item.Tag = writeTag_;
    return QueueAt(std::move(item), before);
}

bool TSterownik::SendControlCommand(int command, std::uint8_t argument, unsigned timeOutMs, unsigned retries) {
    return SendShortCommand(4, command, argument, timeOutMs, retries);
}

bool TSterownik::SendObdModuleShortCommand(int code, unsigned timeOutMs, unsigned retries) {
    return SendShortCommand(6, code, std::uint8_t(obdModuleSession_), timeOutMs, retries);
}

bool TSterownik::ReadPage(int area, int page) {
    if (!SendCommand(1, (area * 16 + (page & 15)) & 255, nullptr, 0, 250, 11, 0)) return false;
    imageReads_.PageAsked(area, page);
    return true;
}

bool TSterownik::WriteBlock(int requestClass, int code, unsigned offset, unsigned length, unsigned pageSize,
                            unsigned areaSize, const void* data) {
    if (!Transport || length == 0 || std::uint64_t(offset) + length > areaSize || !data) return false;

    // The address form: firmware blocks by page index, a whole page by the
    // code's low bits, anything else by offset and length.
    const bool firmware = (requestClass == kObdModuleClass && code == kObdImageBlock) || code == kFirmwareBlock;
    const unsigned page = pageSize ? offset / pageSize : 0;
    std::uint8_t address[4];
    unsigned addressSize = 0;
    int message = code;
    if (firmware) {
        address[0] = std::uint8_t(page);
        address[1] = std::uint8_t(page >> 8);
        addressSize = pageSize && areaSize / pageSize > 256 ? 2 : 1;
    } else if (pageSize && length == pageSize && offset % pageSize == 0 && page < 15) {
        message = (code & 0xF0) | int(page);
    } else {
        address[0] = std::uint8_t(offset), address[1] = std::uint8_t(offset >> 8);
        address[2] = std::uint8_t(length), address[3] = std::uint8_t(length >> 8);
        addressSize = 4;
    }
    const unsigned dataLength = addressSize + length;
    if (dataLength > IxenPacketHeader1_t_::DataLength_MAX) return false;
    const unsigned size = kHeader1 + dataLength;

    // Built on the stack: a refreshed write allocates nothing.
    std::array<std::uint8_t, IxenPacketHeader1_t_::PacketLength_MAX> packet;
    std::memcpy(packet.data() + kHeader1, address, addressSize);
    std::memcpy(packet.data() + kHeader1 + addressSize, data, length);
    // A controller firmware block never carries the slave flag.
    InitRequest(packet.data(), requestClass, message, dataLength, code != 255 && targetDevice_ == kSlaveDevice);
    const IxenPacketHeader1_t_* fresh = Header1(packet.data());

    // A write of the same place still waiting takes the new data and a new key.
    TTxQue& que = Transport->GetTxQue();
    for (std::size_t i = que.size(); i-- > 0;) {
        TTxQueItem& item = que[i];
        if (!AwaitsFormat1(item) || item.Bytes.size() <= item.ReplyPos + addressSize) continue;
        if (item.ReplyPos + size != item.Bytes.size()) continue;
        const IxenPacketHeader1_t_* queued = Header1(item.Bytes.data() + item.ReplyPos);
        if (queued->MessageId() != fresh->MessageId() || queued->GetPacketLength() != size) continue;
        std::array<std::uint8_t, 4> queuedAddress{};
        queued->RetreiveData(size, queuedAddress.data(), addressSize);
        if (std::memcmp(queuedAddress.data(), address, addressSize) != 0) continue;
        std::uint8_t* bytes = item.Bytes.Edit().data() + item.ReplyPos;
        std::memcpy(bytes + kHeader1, packet.data() + kHeader1, dataLength);
        Header1(bytes)->PrepareSend(size, true);
        item.Time = SystemTime();
        item.Tag = model::RetaggedWrite(item.Tag, writeTag_);
        return Transport->IsValid();
    }

    Header1(packet.data())->PrepareSend(size, true);
    const TIxenPacketsMsg awaited = AwaitedOf1(packet.data(), size);
    return Transport->SendPacketData(TTxBytes(packet.data(), size), Transport->CalculateTxTimeOut(size + 10) + 250,
                                     &awaited, 0, model::packet::kWriteRetries, writeTag_);
}

bool TSterownik::WriteArea(int area, const std::uint8_t* image, unsigned offset, unsigned length, unsigned pageSize,
                           unsigned areaSize) {
    // Checked here too, so that image + offset never points past the image.
    if (length == 0 || std::uint64_t(offset) + length > areaSize) return false;
    if (!WriteBlock(2, area * 16 + 15, offset, length, pageSize, areaSize, image + offset)) return false;
    if (area == 8) settingValuesOrder_.Written(offset, length);
    imageReads_.PageWritten(area, pageSize ? int(offset / pageSize) : 0);
    return true;
}

bool TSterownik::WriteCurvePage(int page) {
    if (page < 0 || page >= model::kCurvePages || !CanWrite(model::TWriter::CurveTable, model::CurvePage(page)))
        return false;
    const TWriting writing = Writing(model::TWriter::CurveTable);
    Images& im = *images_;
    if (!uploadRunning_) std::memcpy(im.curvePages[page], im.curveWorkPage, 256);
    if (!WriteBlock(2, 0x9F, unsigned(page) * 256, 256, 256, 768, im.curvePages[page])) return false;
    imageReads_.PageWritten(9, page);
    return true;
}

bool TSterownik::WriteMap(int area, unsigned chunk, unsigned windowOffset, unsigned windowLength,
                          const std::uint8_t* image, unsigned imageLength, unsigned imageRowWidth) {
    if (!Transport || windowLength == 0 || windowOffset + windowLength > 500) return false;
    // Only the maps' writers (MapWrites.cpp) write a map.
    const TWriting writing = Writing(model::TWriter::MapCells);
    // The controller keeps a map as rows of its own width.
    std::uint8_t buffer[500];
    MyMath::copyvec(buffer, windowLength, images_->identification[78], image, imageLength, imageRowWidth,
                    windowOffset, 0);
    if (!WriteBlock(2, area * 16 + 15, windowOffset + chunk * 500, windowLength, 500, 0xFFFFFFFFu, buffer))
        return false;
    imageReads_.PageWritten(area, int(chunk));  // a map's chunk is its page
    return true;
}

bool TSterownik::SendIdentify(int device, bool talkFirst, unsigned extraTimeOutMs, unsigned retries) {
    if (!Transport) return false;
    std::uint8_t bytes[2 * kHeader1 + 1];
    unsigned at = 0;
    if (talkFirst && device == 0) {
        InitRequest(bytes, 1, kTalkMessage, 0, false);
        Header1(bytes)->PrepareSend(kHeader1, true);
        at = kHeader1;
    }
    std::uint8_t* identify = bytes + at;
    identify[kHeader1] = std::uint8_t(session_);
    InitRequest(identify, 0, 0, 1, (device & 1) != 0);
    Header1(identify)->PrepareSend(kHeader1 + 1, true);
    const TIxenPacketsMsg awaited = AwaitedOf1(identify, kHeader1 + 1);
    const unsigned size = at + kHeader1 + 1;
    // The reply awaited is the identification's, though the talk request comes first;
    // the item's reply position stays at its start.
    return Transport->SendPacketData(TTxBytes(bytes, size), Transport->CalculateTxTimeOut(size + 100) + extraTimeOutMs,
                                     &awaited, 0, retries, 0);
}

bool TSterownik::SetAccessLock(bool store, const std::uint8_t* code) {
    // Never into a link being set up: the lock is the controller's own, at the installer's word.
    if (!code || !CanWrite(model::TWriter::AccessLock)) return false;
    const TWriting writing = Writing(model::TWriter::AccessLock);
    const bool slave = targetDevice_ == kSlaveDevice;
    if (store) {
        std::uint8_t* values = images_->settingValues;
        values[252] = 0xAA;
        std::memcpy(values + 253, code, 3);
        return WriteArea(8, values, 252, 4, 256, 256);
    }
    // The code, then a read of the setting values that shows the lock state.
    std::uint8_t bytes[15];
    IxenPacketHeader1_t_* lock = Header1(bytes);
    lock->InitializeMaskedData3(9, code, 0);
    if (slave) lock->Dev.Value |= 1;
    lock->PrepareSend(9, true);
    InitRequest(bytes + 9, 1, 0x80, 0, slave);
    Header1(bytes + 9)->PrepareSend(kHeader1, true);
    const TIxenPacketsMsg awaited = AwaitedOf1(bytes + 9, kHeader1);
    if (!Transport->SendPacketData(TTxBytes(bytes, sizeof bytes), Transport->CalculateTxTimeOut(271) + 250, &awaited, 0,
                                   model::packet::kWriteRetries, writeTag_))
        return false;
    settingValuesOrder_.ReadAsked();
    return true;
}

bool TSterownik::BuildDevicePacket(TTxQueItem*& item, std::uint8_t*& packet, int command, int device,
                                   unsigned packetSize) {
    item = nullptr;
    packet = nullptr;
    if (!Transport || packetSize < kHeader2 || packetSize > IxenPacketHeader2_t_::PacketLength_MAX) return false;
    TTxQue& que = Transport->GetTxQue();

    // Behind the newest item that awaits a format-2 reply no gap frame is
    // needed; before an item that begins with one, neither.
    std::size_t at = que.size();
    bool gap = true;
    for (std::size_t i = que.size(); i-- > 0;) {
        if (AwaitsFormat2(que[i])) {
            at = i + 1;
            gap = false;
            break;
        }
        if (que[i].Tag & 2) {
            at = i;
            gap = false;
        }
    }

    const unsigned lead = gap ? kHeader2 : 0;
    TTxQueItem fresh;
    fresh.Bytes = TTxBytes(std::vector<unsigned char>(lead + packetSize));
    fresh.Tag = gap ? 3 : 1;
    std::uint8_t* bytes = fresh.Bytes.Edit().data();
    if (gap) {
        Header1(bytes)->InitializeGapPacket(kHeader2, 0);
        Header1(bytes)->PrepareSend(kHeader2, true);
    }
    reinterpret_cast<IxenPacketHeader2_t_*>(bytes + lead)
        ->Initialize(1, TDevType2(device), TDevContext2(command), std::uint16_t(packetSize));
    auto it = que.insert(que.begin() + std::ptrdiff_t(at), std::move(fresh));
    item = &*it;
    packet = item->Bytes.Edit().data() + lead;
    return gap;
}

unsigned TSterownik::DevicePacketStart(const TTxQueItem& item) {
    return (item.Tag & 2) && item.Bytes.size() >= kHeader2 * 2 ? kHeader2 : 0;
}

bool TSterownik::SendDevicePacket(TTxQueItem* item, std::uint8_t* packet, unsigned extraTimeOutMs, bool talkAfter,
                                  bool awaitReply) {
    if (!Transport || !item || !packet) return false;
    auto* h = reinterpret_cast<IxenPacketHeader2_t_*>(packet);
    const unsigned size = h->GetLength();
    h->PrepareSend(size, true);
    if (awaitReply) {
        item->Awaited = TIxenPacketsMsg::None();
        PacketsMsgFromPacket2(item->Awaited, packet, size, 255);
    }
    // The switch panel's traffic crosses the controller twice.
    unsigned n = unsigned(item->Bytes.size()) + 10;
    if (h->Destination == 4) n *= 2;
    item->TimeOut = Transport->CalculateTxTimeOut(n) + extraTimeOutMs;
    Transport->QueItemInit(*item);
    if (!Transport->ProcessQueue()) return false;
    // Back to format 1 after the device's exchange.
    if (talkAfter) SendCommand(1, kTalkMessage, nullptr, 0, 0, 0, 2);
    return true;
}

bool TSterownik::SendDeviceCommand(int device, int command, const void* data, unsigned length,
                                   unsigned extraTimeOutMs, unsigned retries, bool awaitReply) {
    if (!data) length = 0;
    TTxQueItem* item = nullptr;
    std::uint8_t* packet = nullptr;
    const bool talkAfter = BuildDevicePacket(item, packet, command, device, length + kHeader2);
    if (!item) return false;
    item->Retries = retries;
    if (length) std::memcpy(packet + kHeader2, data, length);
    return SendDevicePacket(item, packet, extraTimeOutMs, talkAfter, awaitReply);
}

bool TSterownik::SendDeviceCommandShort(int device, int command, unsigned extraTimeOutMs, unsigned retries,
                                        bool awaitReply) {
    return SendDeviceCommand(device, command, nullptr, 0, extraTimeOutMs, retries, awaitReply);
}

void TSterownik::ClearTxQueue() {
    NoteUnconfirmedWritesInQueue();
    if (Transport) Transport->ClearTxQue();
    settingValuesOrder_.Forget();
    moduleSettingsOrder_.Forget();
    imageReads_.ForgetAsked();
    ReportLostWrites();
}

namespace {
// A format-1 page read of the area (class 1, message area x 16 + page).
bool IsAreaRead(const TTxQueItem& item, int area) {
    if (item.Bytes.size() < item.ReplyPos + kHeader1) return false;
    const IxenPacketHeader1_t_* h = Header1(item.Bytes.data() + item.ReplyPos);
    return h->IsValid() && h->Dev.Type() == 0 && h->Dev.Context() == 1 && (h->Message >> 4) == area;
}
}  // namespace

bool TSterownik::IsReadQueued() const {
    if (!Transport) return false;
    for (const TTxQueItem& item : Transport->GetTxQue())
        if (IsAreaRead(item, 8)) return true;
    return false;
}

bool TSterownik::AnswersRequestOnTheLine(const std::uint8_t* frame, unsigned size) const {
    if (!Transport) return false;
    const TTxQueItem& current = Transport->GetCurTxItem();
    return AwaitsFormat1(current) && PacketsMsgMatch1(current.Awaited, frame, size) >= 0;
}

bool TSterownik::IsAreaReadInFlight(int area) const {
    if (!Transport) return false;
    const TTxQueItem& current = Transport->GetCurTxItem();
    return !current.AwaitsNothing() && IsAreaRead(current, area);
}
