// The model's side of the link: connect and disconnect, the connect procedure
// with its session byte, the transport's events and the 100 ms poll.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

#include "model/AdminLog.h"
#include "model/Calibration.h"
#include "model/ImageReads.h"
#include "model/PacketLayout.h"
#include "model/Sterownik.h"
#include "platform/MainThreadCheck.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/WinError.h"
#include "protocol/IxenPacketHeader1.h"
#include "protocol/IxenPacketHeader2.h"

namespace {

using model::packet::Header1;
using model::packet::kHeader1;
using model::packet::kHeader2;
using namespace model::colour;
constexpr std::uint32_t kOpenAborted = 995;

using model::adminlog::Hex;
using model::adminlog::Stamp;

// The awaited-reply ids of the OBD module's answers (device type 4, context 6) to the requests of its data: the
// reads of its settings, its stored, pending and permanent codes, its PID selection and its supported PIDs; the
// writes of its settings and its PID selection, and the car's codes erased. Its information and its loader's
// commands are not among them.
constexpr std::uint16_t kObdModuleReplyDevice = 0x8C;
namespace packet = model::packet;
constexpr std::uint8_t kObdModuleDataRequests[] = {
    packet::kObdModuleSettings,      packet::kObdStoredCodes,       packet::kObdPendingCodes,
    packet::kObdPermanentCodes,      packet::kObdPidSelection,      packet::kObdSupportedPids,
    packet::kObdModuleSettingsWrite, packet::kObdPidSelectionWrite, packet::kObdEraseCodes};

bool IsObdModuleDataRequest(std::uint16_t id) {
    if ((id & 0xFF) != kObdModuleReplyDevice) return false;
    return std::find(std::begin(kObdModuleDataRequests), std::end(kObdModuleDataRequests), id >> 8) !=
           std::end(kObdModuleDataRequests);
}

std::string ErrorText(std::uint32_t code) {
    return std::to_string(code) + " (" + platform::ErrorToStr(code) + ")";
}

}  // namespace

void TSterownik::StartPollTimer() {
    if (pollTimer_) return;
    pollTimeSource_ = &platform::Time();
    pollTimer_ = pollTimeSource_->startTimer(100, true, [this] { OnPollTimer(); });
}

void TSterownik::StopPollTimer() {
    if (!pollTimer_) return;
    // On the source that runs it, even if another one was installed since.
    pollTimeSource_->stopTimer(pollTimer_);
    pollTimer_ = 0;
}

void TSterownik::Connect() {
    platform::CheckMainThread();
    fileView_ = 0;
    transmission_.liveData = 0;
    obdMapChanged_[0] = obdMapChanged_[1] = 0;
    if (HasLogHandler()) {
        Log("\nSterownik -> Połącz\n", kGrey);
        Log("\nPróba otwarcia portu COM - czekaj ...\n", kBlack);
    }
    if (Transport) Transport->Open();
}

void TSterownik::Disconnect() {
    platform::CheckMainThread();
    if (DeferDisconnectForCalibration()) return;
    if (HasLogHandler()) Log("Sterownik rozłącz", kBlack);
    CancelReOpen();
    StopPollTimer();
    pollTag_ = 0;
    calibrationActive_ = 0;
    transmission_.liveData = 0;
    transmission_.linkStatus = 1;
    transmission_.obdLinkState = -1;
    CloseLink();
}

void TSterownik::CloseLink() {
    if (Transport) Transport->Close();
}

void TSterownik::RestartConnectProcedure(bool resetCounters, bool clearQueue) {
    // A restart drops the queue and the controller's session: an upload still running is lost.
    if (uploadRunning_) EndUpload(true);
    StopPollTimer();
    pollTag_ = 1;
    // The installer is told the calibration has ended, else its page would wait for it for
    // ever; the controller leaves calibration mode on the new link's first frame.
    if (calibrationActive_) {
        calibrationActive_ = 0;
        transmission_.calibration.faultCode = model::kLinkRestartFault;
        RaiseEvent(ceCalibrationFault);
    }
    transmission_.linkStatus = 1;
    if (HasLogHandler()) Log("\n\tProcedura połączenia\n", kGreen);
    switchWriteLimit_ = switchReadLimit_ = -1;
    switchLayouts_[1].panelKind = -1;
    transmission_.obdLinkState = -1;
    ResetObdSessionState();
    obd_.flag1 = obd_.flag2 = 0;
    obd_.source = obd_.ecuCount = obd_.selectedEcu = 0;
    if (resetCounters) obdCredit_ = slaveCredit_ = 0;
    if (clearQueue) ClearTxQueue();
    errorTicks_ = 0;
    moduleAskedAgain_ = false;
    obdModuleUnanswered_ = false;  // a new link finds the module again, or not
    obdModuleAskedBack_ = 0;
    // The cut answers' reads went with the queue.
    cutAnswer_ = 0;
    switchBlockCut_ = false;
    cutCodeListAsks_ = 0;
    linkStage_ = lsIdle;
    transmission_.liveData = 0;
    uploadHoldsLink_ = false;  // the link being set up carries no write until it is live
    obdOnly_ = 0;  // until the evaluation finds the OBD module alone again: nothing is written meanwhile
    for (std::uint8_t& flag : presence_) flag = 0;
    if (resetCounters) targetDevice_ = 1;
    if (resetCounters) lineWasQuiet_ = false;  // a new link, or one restarted on a line that answers
    NewSession();
    RequestObdModuleInfo();
    SendIdentify(1, true, 250, 0);
    SendIdentify(0, true, 250, 0);
    RaiseEvent(ceConnectStarted);
}

void TSterownik::NewSession() {
    session_ = std::int32_t(platform::Random().next(250)) + 1;
    if (!HasLogHandler()) return;
    char line[64];
    std::snprintf(line, sizeof line, "===============  USTALANIE SESJI = 0x%02X", unsigned(session_));
    Log("\n===============", kRed);
    Log(line, kRed);
    Log("===============\n", kRed);
}

void TSterownik::SelectTargetDevice(std::int32_t device) {
    selectedDevice_ = device == 2 ? 2 : 1;
    RestartConnectProcedure(true, true);
}

// --- the poll ---

void TSterownik::OnPollTimer() {
    if (pollTag_ != 3 || IsObdModuleOnly()) return;
    if (autoRead_ && ++errorTicks_ >= 20) {
        ReadErrorBlock();
        errorTicks_ = 0;
    }
    if (historyPending_) {
        historyPending_ = 0;
        if (!controllerInfo_.bootloader) AddHistoryRecord(4);
    }
    if (!silent_ && !imageTransfer_.Sending()) PollStep();
}

bool TSterownik::PollStep() {
    if (!Transport || !Transport->IsValid()) return false;
    pollTag_ = 3;
    StartPollTimer();

    // A live-frame request still waiting is brought up to date instead of
    // being queued twice.
    const bool slave = targetDevice_ == 2;
    const std::uint8_t device = slave ? 2 : 1;
    TTxQue& que = Transport->GetTxQue();
    for (std::size_t i = que.size(); i-- > 0;) {
        TTxQueItem& item = que[i];
        if (item.Awaited.Format != ptIxenPacket1 || item.Bytes.size() != kHeader1) continue;
        IxenPacketMsg1_t_ first;
        first.SetValue(item.Awaited.Reply.Slot(0));
        if (first.Dev.Type() != device || first.Dev.Context() != 3) continue;
        const IxenPacketHeader1_t_* own = Header1(item.Bytes.data());
        if (own->Dev.Type() != 0 || own->Dev.Context() != 3 || own->Dev.First() != slave) continue;
        if (own->Message != liveRequestCode_) {
            std::uint8_t* bytes = item.Bytes.Edit().data();
            auto* h = reinterpret_cast<IxenPacketHeader1_t_*>(bytes);
            h->Message = liveRequestCode_;
            h->PrepareSend(kHeader1, true);
            item.Awaited = TIxenPacketsMsg::None();
            PacketsMsgFromPacket1(item.Awaited, bytes, kHeader1, 255);
        }
        item.Time = SystemTime();
        return true;
    }
    return SendCommand(3, liveRequestCode_, nullptr, 0, 250, 11, 0);
}

// --- the transport's events ---

void TSterownik::OnConnectionOpening(const std::string&, std::uint32_t) {
    platform::CheckMainThread();
    RaiseEvent(ceLinkOpening);
    if (HasLogHandler()) Log("\nPróba ustanowienia połączenia - czekaj ...\n", kBlack);
}

void TSterownik::OnConnectionOpen(const std::string&, std::uint32_t result) {
    platform::CheckMainThread();
    if (result == 0) {
        RestartConnectProcedure(true, true);
        return;
    }
    if (result == kOpenAborted) return;
    if (HasLogHandler()) Log("Nie można otworzyć portu, Error: " + ErrorText(result), kRed);
    if (Transport && Transport->PortOpensInBackground() && Transport->PortHasName()) ReOpenPaced();
}

void TSterownik::ReOpenPaced() {
    // An open that fails at once (a path that is no terminal, a refused
    // device) would otherwise be retried in a tight loop: at most one re-open
    // a second.
    if (reopenTimer_) return;
    const std::uint64_t now = SystemTime();
    const std::uint64_t due = lastReopen_ + kReopenPaceMs * 10'000;
    if (!reopened_ || now >= due) {
        reopened_ = true;
        lastReopen_ = now;
        Transport->ReOpen();
        return;
    }
    reopenTimeSource_ = &platform::Time();
    reopenTimer_ = reopenTimeSource_->startTimer(platform::DWORD((due - now) / 10'000) + 1, false, [this] {
        reopenTimer_ = 0;
        lastReopen_ = SystemTime();
        if (Transport && !Transport->IsValid()) Transport->ReOpen();
    });
}

void TSterownik::CancelReOpen() {
    if (!reopenTimer_) return;
    reopenTimeSource_->stopTimer(reopenTimer_);
    reopenTimer_ = 0;
}

void TSterownik::OnConnectionModemLost(std::uint32_t result) {
    platform::CheckMainThread();
    if (HasLogHandler()) Log("Błąd portu, Error: " + ErrorText(result), kRed);
    if (Transport && Transport->PortOpensInBackground()) Transport->ReOpen();
}

void TSterownik::OnConnectionClosed(const std::string&, std::uint32_t, std::uint32_t reason) {
    platform::CheckMainThread();
    EndImageTransfer();
    if (uploadRunning_) EndUpload(true);
    std::uint32_t data = reason;
    // The transport drops its queue after this: what it still holds never reaches the device.
    NoteUnconfirmedWritesInQueue();
    RaiseEvent(ceLinkClosed, &data, sizeof data);
    ReportLostWrites();
}

void TSterownik::OnConnectionError(std::uint32_t errors, const std::string& errorNames) {
    platform::CheckMainThread();
    if (!HasLogHandler()) return;
    char line[64];
    std::snprintf(line, sizeof line, "\tComm Error:\t0x%04x [", unsigned(errors));
    Log(Stamp(SystemTime()) + line + errorNames + "]", kRed);
}

void TSterownik::OnConnectionTransmit(const TTxQueItem& item, const char* reasonName) {
    platform::CheckMainThread();
    if (!HasLogHandler()) return;
    IxenPacketMsg1_t_ first;
    first.SetValue(item.Awaited.Reply.Slot(0));
    const bool liveRequest = item.Awaited.Format == ptIxenPacket1 && first.Dev.Context() == 3;
    if (liveRequest && !(logOptions_.traffic & 1)) return;
    const bool format2 = item.Tag & 1;
    char head[48];
    std::snprintf(head, sizeof head, "\tT%u (%3u Bytes \t", format2 ? 2u : 1u, unsigned(item.Bytes.size()));
    Log(Stamp(SystemTime()) + head + reasonName + "): " + Hex(item.Bytes.data(), item.Bytes.size()),
        format2 ? kGreen : kNavy);
    // The awaited request's data, decoded.
    if (item.AwaitsNothing() || item.ReplyPos >= item.Bytes.size()) return;
    const std::uint8_t* frame = item.Bytes.data() + item.ReplyPos;
    const unsigned size = unsigned(item.Bytes.size() - item.ReplyPos);
    char prefix[80];
    std::snprintf(prefix, sizeof prefix, "            \tDat(%3u Bytes):", unsigned(item.Bytes.size()));
    if (item.Awaited.Format == ptIxenPacket1 && size > kHeader1 && Header1(frame)->Encoded()) {
        std::uint8_t plain[IxenPacketHeader1_t_::DataLength_MAX];
        const unsigned n = Header1(frame)->DataBytesWithin(size);
        Header1(frame)->RetreiveData(size, plain, sizeof plain);
        Log(std::string(prefix) + "                   " + Hex(plain, n), 0x806666);
    } else if (item.Awaited.Format == ptIxenPacket2 && size > kHeader2) {
        const auto* h = reinterpret_cast<const IxenPacketHeader2_t_*>(frame);
        const unsigned length = std::min<unsigned>(h->GetLength(), size);
        if (length <= kHeader2) return;
        std::vector<std::uint8_t> plain(length - kHeader2);
        h->RetreiveData(length, plain.data(), unsigned(plain.size()));
        Log(std::string(prefix) + "                               " + Hex(plain.data(), plain.size()), 0x668066);
    }
}

void TSterownik::OnConnectionRxSpeed(std::uint32_t speed, std::uint64_t time) {
    platform::CheckMainThread();
    if (!HasLogHandler() || !(logOptions_.traffic & 2) || !Transport) return;
    if ((Transport->GetRxSpeed() == 0) == (speed == 0)) return;
    const std::vector<unsigned char>& rx = Transport->GetReceiveBuffer();
    char head[64];
    std::snprintf(head, sizeof head, "\tRx Speed:\t%6lu, Packet Buffer (%3u Bytes): ", static_cast<unsigned long>(speed),
                  unsigned(rx.size()));
    Log(Stamp(time) + head + Hex(rx.data(), rx.size()), kSilver);
}

void TSterownik::OnConnectionPacketLoss(const void* bytes, unsigned count, std::uint32_t errors,
                                        const std::string& errorNames) {
    platform::CheckMainThread();
    if (!HasLogHandler()) return;
    char head[64];
    std::snprintf(head, sizeof head, "\tPacket Loss:\tErr:0x%04x [", unsigned(errors));
    char tail[32];
    std::snprintf(tail, sizeof tail, "] (%3u Bytes)\r\nRx: ", count);
    Log(Stamp(SystemTime()) + head + errorNames + tail + Hex(bytes, count), kRed);
}

void TSterownik::OnConnectionReplyLoss(TTxQueItem& item, const char* reasonName, bool portClosed) {
    platform::CheckMainThread();
    if (HasLogHandler()) {
        char head[48];
        std::snprintf(head, sizeof head, " (%3u Bytes): ", unsigned(item.Bytes.size()));
        Log(Stamp(SystemTime()) + "\tReply Loss \t" + reasonName + head + Hex(item.Bytes.data(), item.Bytes.size()),
            kMagenta);
    }
    // A settings write that goes no more is unconfirmed: the queue dropped after it (the restart below, the
    // closing port) tells the installer together with the rest.
    if (portClosed || item.Retries == 0) NoteUnconfirmedWrite(item);
    IxenPacketMsg1_t_ first;
    first.SetValue(item.Awaited.Reply.Slot(0));

    if (item.Retries > 0) {
        // The retry to the master goes out behind a talk request, in one write,
        // in case the controller was left silent.
        const bool toMaster = item.Awaited.Format == ptIxenPacket1 && first.Dev.Type() == 1;
        const bool talkInFront = item.Bytes.size() >= kHeader1 && item.Bytes[4] == 0x02 && item.Bytes[5] == 0xF1;
        if (item.Bytes.size() >= kHeader1 && toMaster && !talkInFront) {
            std::uint8_t talk[kHeader1];
            auto* h = reinterpret_cast<IxenPacketHeader1_t_*>(talk);
            h->Initialize(0, 1, 241, 0);
            h->PrepareSend(kHeader1, true);
            std::vector<unsigned char>& bytes = item.Bytes.Edit();
            bytes.insert(bytes.begin(), talk, talk + kHeader1);
            item.ReplyPos += kHeader1;
        }
        return;
    }

    OnUploadWriteLost(item);
    if (item.Awaited.Format == ptIxenPacket1) {
        NoteReadLost(first);
        OnImageTransferReplyLoss(item.Awaited);
        const std::uint16_t id = item.Awaited.Reply.Slot(0);
        NoteCutReadLost(id);
        if (id == (kObdModuleReplyDevice | model::packet::kObdModuleSettings << 8)) moduleSettingsOrder_.ReadLost();
        if (id == 0x0020) {
            EvaluateIdentification();  // with whatever answered
        } else if (id == (kObdModuleReplyDevice | model::packet::kObdInformation << 8)) {
            NoteObdModuleLoss();
            OnObdModuleAskedAgain();  // an optional device: its loss only ends a wait for it
        } else if (IsObdModuleDataRequest(id) && !IsObdModuleOnly()) {
            OnObdModuleRequestLost();  // the same beside the controller; alone, the module is the link
        } else if (id == 0x0041) {
            // the slave's identification: an optional device
        } else {
            lineWasQuiet_ = true;
            RestartConnectProcedure(false, true);
        }
        return;
    }
    if (item.Awaited.Format == ptIxenPacket2) {
        OnImageTransferReplyLoss(item.Awaited);
        if ((item.Tag & 1) && !portClosed && !OnSwitchPanelWriteLost(item)) RepeatSwitchPanelRequest(item);
    }
}

// The controller's link goes on; nothing is written to the module until its settings are read again (all its
// controls wait for them), and the installer is told once. A write lost with it is told at once, as the link
// goes on: what the module holds shows once its settings are taken.
void TSterownik::OnObdModuleRequestLost() {
    NoteObdModuleLoss();
    ReportLostWrites(true);
    if (std::exchange(obdModuleUnanswered_, true)) return;
    NoteWriteReach();
    RaiseEvent(ceObdModuleUnanswered);
}

void TSterownik::OnObdModuleSettingsTaken() {
    if (obdModuleAskedBack_ == model::packet::kObdModuleSettings) obdModuleAskedBack_ = 0;
    if (!std::exchange(obdModuleUnanswered_, false)) return;
    // Back: the PID selection its loss left unread is read again (its supported PIDs before it, as their answer
    // leaves the selection unread), so that the PID grid comes back with what the module holds.
    if (obd_.source == osModule && !imageReads_.Holds(model::TImage::PidSelection)) {
        ObdReadPidList();
        ObdReadPidSelection();
    }
    NoteWriteReach();
}

void TSterownik::NoteObdModuleLoss() {
    obdModuleAskedBack_ = 0;
    obdModuleLostAt_ = SystemTime();
}

// A module may drop out for seconds (as the engine cranks) and answer again with its live values: what it lost
// is read again, its settings (the controls come back once they are taken) or its information. One that answers
// but never whole is asked no more than once a pace, so that its reads leave the line to the controller.
void TSterownik::OnObdModuleAnswered() {
    if (obdModuleAskedBack_ || linkStage_ != lsLive || IsObdModuleOnly()) return;
    const std::uint16_t information = kObdModuleReplyDevice | model::packet::kObdInformation << 8;
    const bool informationCut = !presence_[6] && cutSeries_[cadObdModule] == information;
    if (!obdModuleUnanswered_ && !informationCut) return;
    if (SystemTime() < obdModuleLostAt_ + kObdModuleAskBackPaceMs * 10'000) return;
    if (obdModuleUnanswered_) {
        if (ReadObdModuleSettings()) obdModuleAskedBack_ = model::packet::kObdModuleSettings;
    } else if (RequestObdModuleInfo()) {
        obdModuleAskedBack_ = model::packet::kObdInformation;
    }
}

// A request the transport never wrote, because the port closed first. Nothing
// in the model counts a request as done before its reply, and the connect
// procedure reads every image again, so the model keeps no value that did not
// reach the controller; the log shows what was not sent.
void TSterownik::OnConnectionTxDropped(const TTxQueItem& item, const char* reasonName) {
    platform::CheckMainThread();
    OnUploadWriteLost(item);
    if (!HasLogHandler()) return;
    char head[48];
    std::snprintf(head, sizeof head, " (%3u Bytes): ", unsigned(item.Bytes.size()));
    Log(Stamp(SystemTime()) + "\tNot Sent \t" + reasonName + head + Hex(item.Bytes.data(), item.Bytes.size()), kRed);
}

void TSterownik::RepeatSwitchPanelRequest(const TTxQueItem& item) {
    const unsigned skip = DevicePacketStart(item);
    if (item.Bytes.size() < skip + kHeader2) return;
    const unsigned size = unsigned(item.Bytes.size()) - skip;
    std::vector<std::uint8_t> packet(item.Bytes.begin() + skip, item.Bytes.end());
    auto* h = reinterpret_cast<IxenPacketHeader2_t_*>(packet.data());
    if (!h->IsValid()) return;
    if (h->Message == 5 && h->Source == 1 && h->Destination == 4) {
        RaiseEvent(ceSwitchSettings);  // the page stops waiting for the information
        return;
    }
    if (h->Message != 8 || h->Destination != 4) return;
    imageReads_.ReadLost(model::TImage::SwitchPanelBlock);  // not a write: a read, whole or a piece of one
    NoteSwitchBlockReadLost();
    if (size == kHeader2) SwitchPanelReadBlock(true);
}

// --- value lists and small accessors ---

void TSterownik::MapSetting9Item(int position, int& value) const {
    if (position >= 1 && position <= 3) value = 4 - position;
    else if (position >= 4 && position <= 6) value = position + 11;
    else if (position >= 7 && position <= 17) value = position - 3;
}

void TSterownik::Setting15ItemFilter(int, int&) const {}

void TSterownik::Setting20ItemFilter(int value, int& result) const {
    if (value >= 8 || value == 4 || value == 5) return;
    const bool stays = value % 2 == 0 ? IsNotModel41() : IsNotModel41Or42();
    if (!stays) result = -1;
}
