#pragma once
// The model's transport seam over the real transport: forwards the queue-level
// calls and binds the transport's twelve events to the model's handlers, as
// the main window's constructor does (the read and can-transmit events to
// handlers that do nothing), and the event of requests dropped unsent.
#include <string>

#include "model/ControllerLink.h"
#include "protocol/TIxenConnection.h"

class TSterownik;

namespace model {

class IxenConnectionLink : public ControllerLink {
public:
    IxenConnectionLink(TIxenConnection& connection, TSterownik& model);
    ~IxenConnectionLink() override;
    IxenConnectionLink(const IxenConnectionLink&) = delete;
    IxenConnectionLink& operator=(const IxenConnectionLink&) = delete;

    TIxenConnection& Connection() { return connection_; }

    // Binds / unbinds the transport's events to the model.
    void BindEvents();
    void UnbindEvents();

    bool IsValid() const override { return connection_.IsValid(); }
    bool Open() override { return connection_.Open(); }
    void Close() override { connection_.Close(); }
    bool ReOpen() override { return connection_.ReOpen(); }
    bool PortOpensInBackground() const override;
    bool PortHasName() const override;
    TTxQue& GetTxQue() override { return connection_.GetTxQue(); }
    const TTxQueItem& GetCurTxItem() const override { return connection_.GetCurTxItem(); }
    void QueItemInit(TTxQueItem& item) override { connection_.QueItemInit(item); }
    bool ProcessQueue() override { return connection_.ProcessQueue(ptrSending); }
    bool SendPacketData(const TTxBytes& bytes, std::uint32_t timeOutMs, const TIxenPacketsMsg* awaited,
                        unsigned replyPos, unsigned retries, int tag) override {
        return connection_.SendPacketData(bytes, timeOutMs, awaited, replyPos, retries, tag, false);
    }
    std::uint32_t CalculateTxTimeOut(unsigned n) const override { return connection_.CalculateTxTimeOut(n); }
    void ClearTxQue() override { connection_.ClearTxQue(); }
    void RejectReply() override { connection_.RejectReply(); }
    std::uint32_t GetRxSpeed() const override { return connection_.GetRxSpeed(); }
    const std::vector<unsigned char>& GetReceiveBuffer() const override { return connection_.GetReceiveBuffer(); }
    void DetachAndClose() override;

    // The names of the set line-error flags, as the log lines show them.
    static std::string ErrorNames(TCommErrorFlags errors);
    static const char* ReasonName(TPacketTxReason reason);

private:
    void Opening(TComponent*, const UnicodeString& name, DWORD result);
    void Opened(TComponent*, const UnicodeString& name, DWORD result);
    void Closed(TComponent*, const UnicodeString& name, DWORD result, TCommCloseReason reason);
    void Error(TComponent*, TCommErrorFlags errors);
    void Read(TComponent*, const void*, DWORD, DWORD, TCommErrorFlags, DWORD) {}
    void RxSpeed(TComponent*, DWORD speed, const DWORDLONG& time);
    void ModemLost(TComponent*, DWORD result);
    void PacketReceived(TComponent*, const void* buffer, std::size_t size, std::size_t length, IxenPacketType_t type,
                        TCommErrorFlags errors, const IxenPacketState_t& state, const IxenPacketReplyMsg_t_& reply,
                        bool& canTransmit);
    void PacketLoss(TComponent*, const void* buffer, DWORD size, DWORD transferred, TCommErrorFlags errors,
                    DWORD result);
    void ReplyLoss(TComponent*, TTxQueItem& item, TPacketTxReason reason);
    void TxDropped(TComponent*, TTxQueItem& item, TPacketTxReason reason);
    void Transmit(TComponent*, TTxQueItem& item, TPacketTxReason reason);
    void CanTransmit(TComponent*, TPacketTxReason) {}

    TIxenConnection& connection_;
    TSterownik& model_;
};

}  // namespace model
