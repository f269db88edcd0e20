#pragma once
// What the controller model asks of the transport: the open link, its
// transmit queue and the few calls around it. The model builds every frame
// and edits waiting requests in the queue itself; the implementation over the
// transport only forwards. Tests use a fake that keeps a real queue.
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/IxenPacketSet.h"
#include "protocol/TxQueItem.h"
#include "protocol/TxQueItemDeque.h"

namespace model {

class ControllerLink {
public:
    virtual ~ControllerLink() = default;

    // The port is attached and open.
    virtual bool IsValid() const = 0;
    // Opens with the stored line settings; the rest follows from the events.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // Asks an asynchronously opening port to try again.
    virtual bool ReOpen() = 0;
    // A port is attached whose open runs in the background (and, for the
    // second, that has a name to open).
    virtual bool PortOpensInBackground() const = 0;
    virtual bool PortHasName() const = 0;

    // The waiting requests, oldest first; the model edits them in place.
    virtual TTxQue& GetTxQue() = 0;
    // The request written last, whose reply may still be awaited.
    virtual const TTxQueItem& GetCurTxItem() const = 0;
    // Stamps an item the model placed into the queue itself.
    virtual void QueItemInit(TTxQueItem& item) = 0;
    // Sends what can be sent now (a request was queued).
    virtual bool ProcessQueue() = 0;
    // Queues a request at the end and sends what can be sent.
    virtual bool SendPacketData(const TTxBytes& bytes, std::uint32_t timeOutMs, const TIxenPacketsMsg* awaited,
                                unsigned replyPos, unsigned retries, int tag) = 0;
    // The line time of n bytes plus the transport's reply allowance, in ms.
    virtual std::uint32_t CalculateTxTimeOut(unsigned n) const = 0;
    // Drops the item being sent and every queued item.
    virtual void ClearTxQue() = 0;
    // From the packet handler: the packet answers the request on the line too short to be used; the request
    // counts as lost, as one whose reply came damaged.
    virtual void RejectReply() = 0;

    // For the receive-speed log line.
    virtual std::uint32_t GetRxSpeed() const = 0;
    virtual const std::vector<unsigned char>& GetReceiveBuffer() const = 0;

    // The model is going away while still attached: unbind every transport
    // event bound to the model, then close and wait for the port's thread.
    virtual void DetachAndClose() = 0;
};

}  // namespace model
