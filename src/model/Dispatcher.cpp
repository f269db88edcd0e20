// The reply dispatcher: every packet the transport recognises enters the
// model here. Damaged packets are logged and dropped; the others have their
// data recovered and land in the images, the records and the link stage,
// with the follow-up requests of the connect procedure and the commands.
// Every copy is bounded by the bytes present and by its image.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "model/AdminLog.h"
#include "model/ImageReads.h"
#include "model/PacketLayout.h"
#include "model/Sterownik.h"
#include "platform/MainThreadCheck.h"
#include "protocol/IxenPacketHeader1.h"
#include "protocol/IxenPacketHeader2.h"
#include "util/MyMath.h"

namespace {

using model::colour::kRed;
using model::packet::kControllerObdClass;
using model::packet::kHeader1;
using model::packet::kHeader2;
using model::packet::kObdImageBlock;
using model::packet::kObdInformation;
using model::packet::kObdModuleClass;
using model::packet::kObdModuleSettings;

using model::adminlog::Hex;
using model::adminlog::Stamp;

// The OBD module's information image: the module answers 64 data bytes, its loader 50.
constexpr unsigned kObdInformationImage = 64;
// The controller's setting values (area 8, page 0): its one page, a byte for every setting id 0-255.
constexpr unsigned kSettingValueIds = 256;

// Drops the first awaited id of the device while it has no reply credit left.
void SpendCredit(IxenPacketReplyMsg_t_& reply, std::uint8_t deviceType, std::int32_t& credit) {
    IxenPacketMsg1_t_ first;
    first.SetValue(reply.Slot(0));
    if (reply.Slot(0) == IxenPacketReplyMsg_t_::Empty || first.Dev.Type() != deviceType) return;
    if (credit == 0) {
        reply.SetSlot(0, reply.Slot(1));
        reply.SetSlot(1, IxenPacketReplyMsg_t_::Empty);
    } else if (credit > 0) {
        --credit;
    }
}

}  // namespace

void TSterownik::OnConnectionPacketReceived(const void* buffer, std::size_t bufferSize, std::size_t packetLength,
                                            TIxenPacketType packetType, std::uint32_t,
                                            const TIxenPacketState& state, const IxenPacketReplyMsg_t_& expectedReply,
                                            bool& canTransmit) {
    platform::CheckMainThread();
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    if (!bytes) return;
    const unsigned size = unsigned(std::min<std::size_t>(bufferSize, 0xFFFF));

    // The transport waits for an announced reply of the slave or the OBD
    // module only while that device has been answering lately.
    if (packetType == ptIxenPacket1 && size > 4 && (bytes[4] >> 5) != 0) {
        IxenPacketReplyMsg_t_ working = expectedReply;
        SpendCredit(working, 2, slaveCredit_);
        SpendCredit(working, 4, obdCredit_);
        canTransmit = working.IsEmpty();
    }

    const bool damaged = size < packetLength || (state.Flags & 0x03);
    if (damaged) {
        if (HasLogHandler()) {
            std::string errors;
            if (state.Flags & 0x03) {
                errors = " Err: ";
                if (state.Flags & 1) errors += "CS";
                if (state.Flags & 2) errors += (state.Flags & 1) ? " | PL" : "PL";
                errors += ",";
            }
            char head[48];
            std::snprintf(head, sizeof head, "\tR%u (%3u Bytes,", unsigned(packetType) + 1, size);
            char tail[40];
            std::snprintf(tail, sizeof tail, " PacketLength: %u): ", unsigned(packetLength));
            Log(Stamp(SystemTime()) + head + errors + tail + Hex(bytes, size), kRed);
        }
        return;
    }

    const bool logged = ShouldLogReceived(packetType, bytes, size);
    if (logged) {
        char head[40];
        std::snprintf(head, sizeof head, "\tR%u (%3u Bytes): ", unsigned(packetType) + 1, size);
        Log(Stamp(SystemTime()) + head + Hex(bytes, size), packetType == ptIxenPacket2 ? 0x00CC00 : 0xCC0000);
    }

    // The data is recovered in the model's own copy; the receive buffer stays as it is.
    rxPacket_.assign(bytes, bytes + size);
    std::uint8_t* packet = rxPacket_.data();
    if (packetType == ptIxenPacket1) {
        if (size < kHeader1) return;
        auto* h = reinterpret_cast<IxenPacketHeader1_t_*>(packet);
        const bool coded = h->Encoded();
        h->RetreiveData(size);
        const unsigned n = h->DataBytesWithin(size);
        if (logged && n > 0 && coded) {
            char head[64];
            std::snprintf(head, sizeof head, "            \tDat(%3u Bytes):                   ", n);
            Log(head + Hex(packet + kHeader1, n), 0xCC6666);
        }
        // Read before the transport takes this answer off the request it awaits.
        const bool repeatedBefore = std::exchange(repeatedAnswer_, !AnswersRequestOnTheLine(bytes, size));
        DispatchReply(packet, size);
        repeatedAnswer_ = repeatedBefore;
        return;
    }
    if (packetType == ptIxenPacket2) {
        if (size < kHeader2) return;
        auto* h = reinterpret_cast<IxenPacketHeader2_t_*>(packet);
        h->RetreiveData(size);
        if (logged && size > kHeader2) {
            char head[80];
            std::snprintf(head, sizeof head, "            \tDat(%3u Bytes):                               ",
                          size - kHeader2);
            Log(head + Hex(packet + kHeader2, size - kHeader2), 0x66CC66);
        }
        if (h->Source == 4 && h->Destination == 1) DispatchSwitchPanelReply(packet, size, canTransmit);
    }
}

bool TSterownik::ShouldLogReceived(TIxenPacketType format, const std::uint8_t* packet, unsigned size) const {
    if (!HasLogHandler()) return false;
    if (format == ptIxenPacket1) {
        if (size < kHeader1) return true;
        const IxenPacketDev1_t_ dev{packet[4]};
        const int context = dev.Context();
        if (context == 0 && packet[5] == 1 && !logOptions_.workState) return false;
        if (context == 3 && !(logOptions_.traffic & 1)) return false;
        if ((context == 3 || context == 5 || context == 6) && packet[5] == 129 && !logOptions_.liveObd) return false;
        return dev.Type() != 0 || logOptions_.echo;
    }
    if (format == ptIxenPacket2) {
        if (size < kHeader2) return true;
        return packet[2] != 1 || logOptions_.echo;
    }
    return true;
}

void TSterownik::DispatchReply(std::uint8_t* packet, unsigned size) {
    if (!packet || size < kHeader1) return;
    const IxenPacketDev1_t_ dev{packet[4]};
    const int requestClass = dev.Context();
    const std::uint8_t message = packet[5];
    const std::uint8_t* data = packet + kHeader1;
    const unsigned n = reinterpret_cast<const IxenPacketHeader1_t_*>(packet)->DataBytesWithin(size);

    switch (dev.Type()) {
    case 4: obdCredit_ = 5; break;
    case 2:
        slaveCredit_ = 3;
        break;
    case 1:
        break;
    default:
        return;
    }
    // A read's answer is taken only whole: one cut short would leave the rest of its image to a fill or to an
    // earlier answer, perhaps another controller's on the same port, and the next write of that image would carry
    // them into the car.
    if (!reinterpret_cast<const IxenPacketHeader1_t_*>(packet)->IsWholeAnswer(size)) {
        NoteCutAnswer(packet);
        RejectReply();
        return;
    }
    NoteWholeAnswer(packet);
    WaitForErasedCodes();
    if (dev.Type() == 4) {
        if (requestClass == kControllerObdClass || requestClass == kObdModuleClass)
            DispatchObdReply(requestClass, packet, size);
        if (requestClass == kObdModuleClass) OnObdModuleAnswered();
        return;
    }

    switch (requestClass) {
    case 0:
        if (message == 0) {
            OnIdentificationReply(packet, size, dev.Type() == 2);
        } else if (message == 2) {
            // Its length may vary; what it does not carry is no earlier answer's.
            const unsigned count = std::min(unsigned(sizeof images_->errorBlock), n);
            std::memset(images_->errorBlock, 0, sizeof images_->errorBlock);
            std::memcpy(images_->errorBlock, data, count);
            ParseErrorBlock();
            RaiseEvent(ceErrorsRead);
            SetLinkStage(lsErrorBlock);
        }
        break;
    case 1:
        DispatchPageRead(message >> 4, message & 15, data, n);
        break;
    case 2:
        DispatchWriteAck(message >> 4, message & 15, packet, size);
        break;
    case 3:
        OnLiveFrame(packet, size);
        break;
    case 4:
        DispatchCommandAck(message);
        break;
    case 5:
        DispatchObdReply(requestClass, packet, size);
        break;
    default:
        break;
    }
}

// A short answer would end the wait for it without its content: the connect procedure would wait for ever for
// an evaluation that its question's answer or loss starts, a short settings answer would be taken for the source's
// own settings, and any image would keep a fill or an earlier answer's bytes past its end. Rejected, it is lost as
// a damaged one is: asked again while its retries last, then its loss goes its way (the module's question ends a
// wait for the module, the master's identification runs the evaluation with whatever answered, a read of the OBD
// module is the loss of an optional device, any other read sets the link up again).
void TSterownik::RejectReply() {
    if (Transport) Transport->RejectReply();
}

void TSterownik::UnpackMap(std::uint8_t* image, const std::uint8_t* data, unsigned n, std::uint8_t fill) {
    MyMath::copyvec(image, 1024, 32, data, n, images_->identification[78], 0, fill);
}

void TSterownik::DispatchPageRead(int area, int page, const std::uint8_t* data, unsigned n) {
    // An answer that left the controller before a write of its image reached it is not taken: the image is read
    // again, behind that write (once: a repeated answer's read was asked again at its first answer).
    if (imageReads_.PageAnswerStale(area, page, repeatedAnswer_)) {
        if (!repeatedAnswer_) ReadPage(area, page);
        return;
    }
    Images& im = *images_;
    const unsigned pageBytes = std::min(n, 256u);
    switch (area) {
    case 1:
        if (page * 256 + 256 > 2048) return;
        std::memcpy(im.freezeFrames + page * 256, data, pageBytes);
        if (page == 0) RaiseEvent(ceFreezeFramesReading);
        if (page == 7) {
            BuildFreezeFrames();
            RaiseEvent(ceFreezeFramesRead);
        }
        return;
    case 3:
        if (page >= 4) return;
        UnpackMap(im.obdMaps[page], data, n, 0);
        NotePageAnswered(area, page);
        obdMapChanged_[page & 1] |= std::uint8_t(1 << (page >> 1));
        RaiseEvent(ceMapsChanged);
        return;
    case 4:
        UnpackMap(im.correctionMap2, data, n, 100);
        NotePageAnswered(area, page);
        RaiseEvent(ceMapsChanged);
        return;
    case 5:
        SetLinkStage(lsHistory);
        std::memcpy(im.history, data, std::min(n, unsigned(sizeof im.history)));
        ParseHistory();
        if (history_.empty()) AddHistoryRecord(0);
        RaiseEvent(ceHistoryRead);
        return;
    case 6:
        if (page * 256 + 256 > 1024) return;
        std::memcpy(im.settingsTable + page * 256, data, pageBytes);
        if (page == 0) {
            SetLinkStage(lsSettingsTable);
            for (int p = 1; p < DeclaredSettingsPages(); ++p)
                ReadPage(6, p);
            ReadSettingValues();
        }
        return;
    case 7:
        if (page != 0) return;
        std::memcpy(im.vehicleBlock, data, pageBytes);
        NotePageAnswered(area, page);
        ParseVehicleInfo(vehicleInfo_, im.vehicleBlock);
        RaiseEvent(ceVehicleInfoRead);
        SetLinkStage(lsVehicleInfo);
        return;
    case 8:
        OnSettingValues(data, n);
        return;
    case 9:
        if (page == 6 || page == 7) {
            std::uint32_t* counters = im.refuelRegister + (page - 6) * 256;
            for (unsigned i = 0; i < pageBytes; ++i) counters[i] = data[i];
            if (page == 6) ReadArea9Page(7);
            else RaiseEvent(ceRefuelRegisterRead);
        } else {
            std::memcpy(im.curveWorkPage, data, pageBytes);
            NotePageAnswered(area, page);
        }
        return;
    case 10:
        UnpackMap(im.correctionMap1, data, n, 100);
        NotePageAnswered(area, page);
        RaiseEvent(ceMapsChanged);
        return;
    case 11:
        SetLinkStage(lsMultiplierTable);
        // Its first page alone is a whole answer too: the rest is then the power-on table's, no earlier answer's.
        if (n < sizeof im.multiplierTable) ResetMultiplierTable();
        std::memcpy(im.multiplierTable, data, std::min(n, unsigned(sizeof im.multiplierTable)));
        NotePageAnswered(area, page);
        RaiseEvent(ceMapsChanged);
        return;
    case 12:
        SetLinkStage(lsPetrolMap);
        UnpackMap(im.petrolMap, data, n, 0);
        NotePageAnswered(area, page);
        RaiseEvent(ceMapsChanged);
        return;
    case 13:
        SetLinkStage(lsGasMap);
        UnpackMap(im.gasMap, data, n, 0);
        NotePageAnswered(area, page);
        RaiseEvent(ceMapsChanged);
        return;
    default:
        return;
    }
}

void TSterownik::OnSettingValues(const std::uint8_t* data, unsigned n) {
    if (n < kSettingValueIds) return;  // the whole-answer rule keeps a short one out
    if (linkStage_ < lsLive) {
        // The first reading after identification: the rest of the controller, then live data.
        ReadErrorBlock();
        ReadPage(7, 0);
        ReadHistory();
        ReadPetrolMap();
        ReadGasMap();
        ReadCorrectionMap1();
        ReadMultiplierTable();
        PollStep();
    }
    settingValuesOrder_.Answered();
    if (!IsReadQueued()) {
        ReadRefuelRegister();
        ApplySettingsTable();
        for (unsigned id = 0; id < kSettingValueIds; ++id) {
            // A byte written after this read was asked for reaches the
            // controller after the read: the model keeps what it wrote.
            if (settingValuesOrder_.Keeps(id)) continue;
            StoreControllerSetting(int(id), data[id]);
        }
        if (obdSettingsAwaited_ == osController) obdSettingsAwaited_ = 0;
        SetupSpinner(-1);
        ApplyParameterAvailability();
        RecomputeSettings(true);
        RaiseEvent(ceSettingsRead);
        if (HasSecondBank()) ReadCorrectionMap2();
    }
    if (factorySettings_) {
        factorySettings_ = 0;
        RaiseEvent(ceDefaultsRestored);
    }
    SetLinkStage(lsSettingValues);
}

void TSterownik::DispatchWriteAck(int area, int low, const std::uint8_t* packet, unsigned size) {
    switch (area) {
    case 3: case 4: case 9: case 10: case 11: case 12: case 13:
        CountUploadStep(area);
        return;
    case 5:
        ReadHistory();
        return;
    case 7:
        CountUploadStep(area);
        AddHistoryRecord(5);
        return;
    case 8:
        CountUploadStep(area);
        AddHistoryRecord(1);
        if (size >= kHeader1 + 1) {
            const std::uint8_t first = packet[kHeader1];
            if (first == 1 || first == 179) SendChannelMask(255);
            else if (first >= 15 && first <= 19) RaiseEvent(ceGasLevelSettingsWritten);
            else if (first == 247 || first == 252) ReadSettingValues();
        }
        return;
    case 15:
        if (low == 15) ContinueImageTransfer(packet, size);
        return;
    default:
        return;
    }
}

void TSterownik::DispatchCommandAck(int command) {
    switch (command) {
    case 2:
        RaiseEvent(ceInjectorMaskSent);
        return;
    case 3:
        AddHistoryRecord(3);
        factorySettings_ = 1;
        // The defaults put every channel on gas: the model's own mask says so to the controller too, as after a
        // write of the cylinder count, so that the boxes and the controller agree.
        SendChannelMask(255);
        ReadSettingValues();
        ReadMultiplierTable();
        ErasePetrolMap();
        EraseGasMap();
        return;
    case 6:
        ReadPetrolMap();
        return;
    case 7:
        ReadGasMap();
        return;
    case 9:
        AddHistoryRecord(2);
        return;
    case 14:
        ReadSettingValues();
        ReadMultiplierTable();
        return;
    case 15:
        ReadMultiplierTable();
        return;
    case 16:
        ReadCorrectionMap1();
        if (HasSecondBank()) ReadCorrectionMap2();
        return;
    case 18:
        ReadHistory();
        return;
    case 22:
    case 23: {
        const int first = command == 22 ? 0 : 1;
        std::memset(images_->obdMaps[first], 0, 1024);
        std::memset(images_->obdMaps[first + 2], 0, 1024);
        RaiseEvent(ceMapsChanged);
        return;
    }
    default:
        return;
    }
}

void TSterownik::DispatchObdReply(int requestClass, const std::uint8_t* packet, unsigned size) {
    const std::uint8_t message = packet[5];
    const std::uint8_t* data = packet + kHeader1;
    const unsigned n = reinterpret_cast<const IxenPacketHeader1_t_*>(packet)->DataBytesWithin(size);
    auto request = [&](int code) { SendCommand(requestClass, code, nullptr, 0, 250, 11, 0); };
    switch (message) {
    case 3:
        // The stored codes open each read of the lists: their answer replaces what the last read found.
        obdErrors_.clear();
        ParseObdErrors(okStored, data, n / 2);
        codeErasure_.StoredAnswered(SystemTime());
        RaiseEvent(ceObdStoredCodes);
        request(7);
        return;
    case 4:
        // Erased: the car's codes are gone but those it keeps; the list stays until the read's answer shows them.
        ObdReadCurrentErrors();
        return;
    case 7:
        ReplaceObdErrors(okPending, data, n / 2);
        RaiseEvent(ceObdPendingCodes);
        request(10);
        return;
    case 10:
        ReplaceObdErrors(okPermanent, data, n / 2);
        codeErasure_.PermanentAnswered();
        RaiseEvent(ceObdPermanentCodes);
        return;
    case 129:
        OnObdLiveValues(packet, size);
        return;
    case 133:
        OnObdPidSelection(data, n);
        // Taken from the source, the selection is its own; from the other device, another device's.
        if ((requestClass == kControllerObdClass) == (obd_.source == osController))
            imageReads_.MarkRead(model::TImage::PidSelection);
        else
            imageReads_.MarkUnread(model::TImage::PidSelection);
        RaiseEvent(ceObdPidsSelected);
        return;
    case 135:
        OnObdSupportedPids(data, n, size);
        RaiseEvent(ceObdPidsSupported);
        return;
    case 134:
        request(133);
        return;
    case kObdModuleSettings: {
        if (repeatedAnswer_) moduleSettingsOrder_.AnsweredAgain();
        else moduleSettingsOrder_.Answered();
        const unsigned count = std::min(n, 256u);
        // The model's OBD settings are the source's own: the module's answer lands there only while it is the
        // source (a read asked before a change of source may answer after it), and always in its own image.
        const bool moduleOwnsObd = obd_.source == osModule;
        for (unsigned id = 0; id < count; ++id) {
            // As with the controller's setting values: what was written after this read was asked for stays.
            if (moduleSettingsOrder_.Keeps(id)) continue;
            StoreModuleSetting(int(id), data[id]);
        }
        if (moduleOwnsObd && obdSettingsAwaited_ == osModule) obdSettingsAwaited_ = 0;
        OnObdModuleSettingsTaken();
        RecomputeSettings(false);
        RaiseEvent(ceObdSettingsRead);
        return;
    }
    case kObdInformation: {
        // Asked again beside the live controller, as its answers to the connect procedure's question were not
        // whole: the evaluation counted it absent.
        const bool askedBack = obdModuleAskedBack_ == kObdInformation;
        if (askedBack) obdModuleAskedBack_ = 0;
        const bool foundLate = askedBack && !presence_[6];
        presence_[6] = 1;
        // The loader's is shorter: past it, nothing of an earlier answer.
        std::memset(images_->obdModuleInfo, 0, kObdInformationImage);
        std::memcpy(images_->obdModuleInfo, data, std::min(kObdInformationImage, n));
        FormatObdModuleInfo();
        moduleBootUnanswered_ = false;
        if (requestClass == kObdModuleClass && ContinueImageTransfer(packet, size)) return;
        RaiseEvent(ceObdModuleInfo);
        OnObdModuleAskedAgain();
        // The link is set up again, so that its procedure finds the module beside the controller.
        if (foundLate) RestartConnectProcedure(false, true);
        return;
    }
    case kObdImageBlock: ContinueImageTransfer(packet, size); return;
    default:
        return;
    }
}

void TSterownik::OnLiveFrame(const std::uint8_t* packet, unsigned size) {
    transmission_.liveData = 1;
    // A controller in its bootloader has no live data to give; its frames are
    // dropped before the session test, as a frame left from before the reset
    // into the bootloader must not restart the connection (and with it abort
    // a firmware upload).
    if (controllerInfo_.bootloader) return;
    // A frame of another session is dropped before anything in it is used:
    // the controller was reset, or answers an older connection.
    const std::uint8_t frameSession = size > 6 ? packet[6] : 0;
    if (frameSession != std::uint8_t(session_)) {
        if (HasLogHandler()) {
            char line[64];
            std::snprintf(line, sizeof line, "Sesja ustawiona - 0x%02X Sesja odczytana - 0x%02X",
                          unsigned(session_ & 0xFF), unsigned(frameSession));
            Log(line, 0xFF0000);
            Log("\n\nSesja nie zgodna - ponowne połączenie\n\n", kRed);
        }
        RestartConnectProcedure(false, true);
        return;
    }

    StoreLiveFrame(packet, size);
    ProcessLiveFrame(images_->liveFrame, size);
    if (ignitionWire_) {
        ignitionWire_ = 0;
        images_->settingValues[247] = 0;
        WriteArea(8, images_->settingValues, 247, 1, 256, 256);
        RaiseEvent(ceIgnitionWireWarning);
    }
    StampLiveRecord();
    SetLinkStage(lsLive);
    RaiseEvent(ceLiveFrame, images_->liveFrame, 512);
}
