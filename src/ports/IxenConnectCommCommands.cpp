// The LAN module client's text commands: the queue, one TCP connection per
// command, and the replies.
#include <algorithm>

#include "platform/Time.h"
#include "platform/WinError.h"
#include "ports/IxenConnectComm.h"
#include "ports/ModuleReplies.h"

using platform::ERROR_FUNCTION_FAILED;
using platform::ERROR_OPEN_FAILED;

bool TIxenConnectComm::RequestConfig(const UnicodeString& Host, TIdIPVersion IPVersion) {
    return SendTCPCommand(Host, IPVersion, ports::CommandBytes(ports::CMD_cfg));
}

bool TIxenConnectComm::RequestNetworkList(const UnicodeString& Host, TIdIPVersion IPVersion) {
    return SendTCPCommand(Host, IPVersion, ports::CommandBytes(ports::CMD_apl));
}

bool TIxenConnectComm::SetModemAccesPoint(const UnicodeString& Host, TIdIPVersion IPVersion, const AnsiString& A,
                                          const AnsiString& B) {
    return SendTCPCommand(Host, IPVersion, ports::AccessPointCommand(A, B));
}

bool TIxenConnectComm::SendTCPCommand(const UnicodeString& Host, TIdIPVersion IPVersion, const TByteString& Command) {
    const bool queued = std::any_of(Queue_.begin(), Queue_.end(), [&](const TTCPCommandItem& c) {
        return c.IPVersion == IPVersion && c.Host == Host && c.Command == Command;
    });
    if (!queued) {
        // The linked module's commands (link, keep-alive, disconnect; never
        // more than one of each) are never refused and go before other
        // modules' commands: modules that announce themselves and then never
        // answer would otherwise end a working link.
        const bool linked = LinkStatus_ != hsDisconnected && IsCurrent(Host, IPVersion);
        if (!linked && Queue_.size() >= MaxQueuedCommands) return false;
        auto at = Queue_.end();
        if (linked)
            at = std::find_if(Queue_.begin(), Queue_.end(), [&](const TTCPCommandItem& c) {
                return c.Serial != Running_ && !IsCurrent(c.Host, c.IPVersion);
            });
        Queue_.insert(at, {Host, IPVersion, Command, NextSerial_++});
        // Not even behind the command another module runs: a module that never answers holds the
        // connection for the whole time-out, longer than the link waits for its module. Taken back
        // from the main loop, never from inside a handler of the connection.
        if (linked && AnotherModuleHoldsTheConnection()) TakeBackTimer_.Restart();
    }
    if (GetStatus() != hsDisconnected) return true;  // it waits its turn
    // The connection is idle: the queue's first command goes now (it may be
    // an earlier one that a failed connection left waiting).
    return DoTCPConnect(Queue_.front().Host, Queue_.front().IPVersion);
}

void TIxenConnectComm::CommandQueueRemove(const UnicodeString& Host, TIdIPVersion IPVersion) {
    std::erase_if(Queue_, [&](const TTCPCommandItem& c) { return c.IPVersion == IPVersion && c.Host == Host; });
}

bool TIxenConnectComm::DoTCPConnect(UnicodeString Host, TIdIPVersion IPVersion) {
    Running_ = !Queue_.empty() && Queue_.front().Host == Host && Queue_.front().IPVersion == IPVersion
                   ? Queue_.front().Serial
                   : 0;
    Reply_.clear();
    if (TCPConnect(Host, IPVersion, GetTCPPort())) return true;
    Running_ = 0;
    CommandQueueRemove(Host, IPVersion);
    DoDisconnectedByHost(Host, IPVersion, true, ERROR_FUNCTION_FAILED, ccReasonError);
    return false;
}

void TIxenConnectComm::StartNextCommand() {
    if (!Queue_.empty() && GetStatus() == hsDisconnected) DoTCPConnect(Queue_.front().Host, Queue_.front().IPVersion);
}

void TIxenConnectComm::DoOnTCPConnect() {
    TTCPConnection::DoOnTCPConnect();
    const UnicodeString host = CurrentHost(), peer = CurrentPeer();
    const TIdIPVersion version = CurrentIPVersion();
    if (!TTCPConnection::IsConnected()) {
        Running_ = 0;
        CommandQueueRemove(host, version);
        DoDisconnectedByHost(host, version, true, ERROR_OPEN_FAILED, ccReasonError);
        StartNextCommand();  // another module's commands still wait
        return;
    }
    const auto running = std::find_if(Queue_.begin(), Queue_.end(),
                                      [&](const TTCPCommandItem& c) { return c.Serial == Running_; });
    if (running == Queue_.end()) {
        TCPDisconnect();  // its command left the queue meanwhile: nothing to send, nothing failed
        return;
    }
    if (TCPWrite(running->Command)) {
        CommandInProgress_ = true;
        ReplyHost_ = peer;
        ReplyVersion_ = version;
        CommandTimer_.SetInterval(static_cast<DWORD>(ConnectTimeout));
        CommandTimer_.Restart();
        DoOnModemSuspend();
        return;
    }
    CommandQueueRemove(host, version);
    TCPDisconnect();
    DoDisconnectedByIP(peer, host, version, ccReasonError, ERROR_FUNCTION_FAILED, true);
}

void TIxenConnectComm::DoOnTCPDisconnecting() {
    // A reply the module ended by closing is read now, whole.
    if (!Reply_.empty()) {
        ParsingAtClose_ = true;
        const TByteString reply = std::move(Reply_);
        Reply_.clear();
        HandleReply(ReplyHost_, ReplyVersion_, reply);
        ParsingAtClose_ = false;
    }
    ReplyGapTimer_.Stop();
    CommandTimer_.Stop();
    // Only the command this connection ran leaves the queue.
    std::erase_if(Queue_, [&](const TTCPCommandItem& c) { return c.Serial == Running_; });
    Running_ = 0;
    DoResume();
    TTCPConnection::DoOnTCPDisconnecting();
}

void TIxenConnectComm::DoOnTCPDisconnected() {
    TTCPConnection::DoOnTCPDisconnected();
    StartNextCommand();
}

void TIxenConnectComm::DoResume() {
    if (!CommandInProgress_) return;
    CommandInProgress_ = false;
    DoOnModemResume();
}

void TIxenConnectComm::DoOnTCPRead(const UnicodeString& Host, TIdIPVersion IPVersion, std::uint16_t Port,
                                   const TByteString& Data) {
    TTCPConnection::DoOnTCPRead(Host, IPVersion, Port, Data);
    // A reply may come in several segments: gather it until it is whole.
    const std::size_t room = ports::kLongestReply - std::min(Reply_.size(), ports::kLongestReply);
    Reply_.insert(Reply_.end(), Data.begin(), Data.begin() + std::min(room, Data.size()));
    ReplyHost_ = Host;
    ReplyVersion_ = IPVersion;
    if (!ports::ReplyComplete(Reply_.data(), Reply_.size())) {
        ReplyGapTimer_.Restart();
        return;
    }
    ReplyGapTimer_.Stop();
    const TByteString reply = std::move(Reply_);
    Reply_.clear();
    HandleReply(Host, IPVersion, reply);
}

void TIxenConnectComm::ReplyGapOnTimer() {
    ReplyGapTimer_.Stop();
    if (Reply_.empty()) return;
    const TByteString reply = std::move(Reply_);
    Reply_.clear();
    HandleReply(ReplyHost_, ReplyVersion_, reply);
}

bool TIxenConnectComm::AnotherModuleHoldsTheConnection() const {
    return GetStatus() != hsDisconnected && !IsCurrent(CurrentHost(), CurrentIPVersion());
}

void TIxenConnectComm::TakeConnectionBack() {
    TakeBackTimer_.Stop();
    const bool linkedWaits = LinkStatus_ != hsDisconnected &&
                             std::any_of(Queue_.begin(), Queue_.end(), [&](const TTCPCommandItem& c) {
                                 return c.Serial != Running_ && IsCurrent(c.Host, c.IPVersion);
                             });
    if (!linkedWaits || !AnotherModuleHoldsTheConnection()) return;
    // The other module's command goes behind the linked module's, to run again after them.
    const auto running = std::find_if(Queue_.begin(), Queue_.end(),
                                      [&](const TTCPCommandItem& c) { return c.Serial == Running_; });
    Running_ = 0;  // so that the close keeps it queued
    if (running != Queue_.end()) {
        TTCPCommandItem command = std::move(*running);
        Queue_.erase(running);
        const auto after = std::find_if(Queue_.begin(), Queue_.end(),
                                        [&](const TTCPCommandItem& c) { return !IsCurrent(c.Host, c.IPVersion); });
        Queue_.insert(after, std::move(command));
    }
    TCPDisconnect();  // the next command, the linked module's, starts when the connection has closed
}

void TIxenConnectComm::CommandOnTimer() {
    // The module took the command and never answered: give the connection up,
    // so the commands behind it go on.
    CommandTimer_.Stop();
    TCPDisconnect();
}

void TIxenConnectComm::HandleReply(const UnicodeString& Host, TIdIPVersion IPVersion, const TByteString& Reply) {
    const ports::ReplyKind kind = ports::ClassifyReply(Reply.data(), Reply.size());
    if (kind != ports::ReplyKind::Ignored) {
        const bool fromCurrent = IsCurrent(Host, IPVersion);
        std::size_t at = 0;
        if (TIxenConnectStatusList* list = GetModemStatus(Host, IPVersion, &at))
            (*list)[at].LastSeen = platform::GetTickCount();
        if (fromCurrent) ResetTimer();
        switch (kind) {
            case ports::ReplyKind::Accepted:
                if (fromCurrent) DoConnected(Host);
                break;
            case ports::ReplyKind::Refused:
                if (fromCurrent) DoDisconnected(ccReasonError, ERROR_OPEN_FAILED, false);
                break;
            case ports::ReplyKind::Closed:
                if (fromCurrent) DoDisconnected(CloseReason_, 0, true);
                break;
            case ports::ReplyKind::Config: HandleConfigReply(Host, IPVersion, Reply); break;
            case ports::ReplyKind::NetworkList: HandleNetworkList(Host, IPVersion, Reply); break;
            default: break;
        }
    }
    if (!ParsingAtClose_) TCPDisconnect();
}

void TIxenConnectComm::HandleConfigReply(const UnicodeString& Host, TIdIPVersion IPVersion, const TByteString& Reply) {
    std::size_t at = 0;
    TIxenConnectStatusList* list = GetModemStatus(Host, IPVersion, &at);
    if (!list) return;
    const ports::ConfigFields fields = ports::SplitConfigReply(Reply.data(), Reply.size());
    const bool changed = ports::ApplyConfigFields(fields, (*list)[at].Config);
    if (fields.count < 2) return;
    if (list == &Configured_) {
        if (changed) DoOnModemListUpdate();
        DoOnModemStatusUpdate();
        return;
    }
    if (Configured_.size() >= MaxModules) return;  // stays found until there is room
    Configured_.push_back(std::move((*list)[at]));
    list->erase(list->begin() + at);
    DoOnModemConnected();
}

void TIxenConnectComm::HandleNetworkList(const UnicodeString& Host, TIdIPVersion IPVersion, const TByteString& Reply) {
    std::size_t at = 0;
    TIxenConnectStatusList* list = GetModemStatus(Host, IPVersion, &at);
    if (!list) return;
    (*list)[at].Networks = ports::ParseNetworkList(Reply.data(), Reply.size());
    if (list == &Configured_) DoOnModemStatusUpdate();
}
