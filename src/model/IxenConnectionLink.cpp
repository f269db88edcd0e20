/*
 * Adapts the transport connection to the model (TSterownik). BindEvents points each transport
 * event at a private handler here, and most handlers forward their arguments to the matching model
 * method. Along the way, line-error flags and transmit reasons are turned into readable names for
 * the log. UnbindEvents clears every handler BindEvents set. Both the destructor and
 * DetachAndClose call it, so the transport stops calling into this link and its model once they
 * are gone.
 */
#include "model/IxenConnectionLink.h"

#include "model/Sterownik.h"

namespace model {

IxenConnectionLink::IxenConnectionLink(TIxenConnection& connection, TSterownik& model)
    : connection_(connection), model_(model) {}

// Unbinding here keeps the connection from holding handlers that point at a destroyed link.
IxenConnectionLink::~IxenConnectionLink() { UnbindEvents(); }

// Each event pairs this object with one of its members, so the link must stay alive until
// UnbindEvents runs. Read and CanTransmit are bound to handlers that do nothing.
void IxenConnectionLink::BindEvents() {
    TIxenConnection& c = connection_;
    c.OnOpening = TCommOpenEvent(this, &IxenConnectionLink::Opening);
    c.OnOpen = TCommOpenEvent(this, &IxenConnectionLink::Opened);
    c.OnClosed = TCommCloseEvent(this, &IxenConnectionLink::Closed);
    c.OnError = TCommErrorEvent(this, &IxenConnectionLink::Error);
    c.OnRead = TCommTransferEvent(this, &IxenConnectionLink::Read);
    c.OnRxSpeed = TCommSpeedEvent(this, &IxenConnectionLink::RxSpeed);
    c.OnModemLost = TCommModemLostEvent(this, &IxenConnectionLink::ModemLost);
    c.OnPacketReceived = TIxenPacketEvent(this, &IxenConnectionLink::PacketReceived);
    c.OnPacketLoss = TCommTransferEvent(this, &IxenConnectionLink::PacketLoss);
    c.OnReplyLoss = TIxenTransmitTxEvent(this, &IxenConnectionLink::ReplyLoss);
    c.OnTxDropped = TIxenTransmitTxEvent(this, &IxenConnectionLink::TxDropped);
    c.OnTransmit = TIxenTransmitTxEvent(this, &IxenConnectionLink::Transmit);
    c.OnCanTransmit = TIxenCanTxEvent(this, &IxenConnectionLink::CanTransmit);
}

void IxenConnectionLink::UnbindEvents() {
    TIxenConnection& c = connection_;
    c.OnOpening = {};
    c.OnOpen = {};
    c.OnClosed = {};
    c.OnError = {};
    c.OnRead = {};
    c.OnRxSpeed = {};
    c.OnModemLost = {};
    c.OnPacketReceived = {};
    c.OnPacketLoss = {};
    c.OnReplyLoss = {};
    c.OnTxDropped = {};
    c.OnTransmit = {};
    c.OnCanTransmit = {};
}

// This is false when there is no port. It is true only for a port that does not open
// synchronously.
bool IxenConnectionLink::PortOpensInBackground() const {
    const TCommPort* port = connection_.GetCommPort();
    return port && !port->SynchronousOpen;
}

// This is false both when there is no port and when the port's name is empty.
bool IxenConnectionLink::PortHasName() const {
    const TCommPort* port = connection_.GetCommPort();
    return port && !port->GetPortName().empty();
}

// Events are unbound first, so the close notifications raised by Close never reach the model.
// SynchronousClose is set on the port before the connection closes, and the port is then closed
// directly as well.
void IxenConnectionLink::DetachAndClose() {
    UnbindEvents();
    TCommPort* port = connection_.GetCommPort();
    if (port) port->SynchronousClose = true;
    connection_.Close();
    if (port) port->Close();
}

// Names are joined in table order, separated by commas. For example, CE_OVERRUN plus CE_FRAME
// gives "OVERRUN, FRAME". Flags not listed in the table are ignored, and if no listed flag is set
// the result is an empty string.
std::string IxenConnectionLink::ErrorNames(TCommErrorFlags errors) {
    static const struct {
        TCommErrorFlags flag;
        const char* name;
    } kNames[] = {{platform::CE_RXOVER, "RXOVER"},
                  {platform::CE_OVERRUN, "OVERRUN"},
                  {platform::CE_RXPARITY, "RXPARITY"},
                  {platform::CE_FRAME, "FRAME"},
                  {platform::CE_BREAK, "BREAK"}};
    std::string text;
    for (const auto& n : kNames) {
        if (!(errors & n.flag)) continue;
        if (!text.empty()) text += ", ";
        text += n.name;
    }
    return text;
}

const char* IxenConnectionLink::ReasonName(TPacketTxReason reason) {
    static const char* const kNames[] = {"ptrManual",  "ptrPortClosed", "ptrRxTimeOut",     "ptrRxEmpty",
                                         "ptrRxIncome", "ptrSending",    "ptrWriteCompleted", "ptrTxTimeOut"};
    // The table is indexed by the reason's numeric value. Any value of 8 or more yields "?".
    return reason < std::size(kNames) ? kNames[reason] : "?";
}

void IxenConnectionLink::Opening(TComponent*, const UnicodeString& name, DWORD result) {
    model_.OnConnectionOpening(name, result);
}
void IxenConnectionLink::Opened(TComponent*, const UnicodeString& name, DWORD result) {
    model_.OnConnectionOpen(name, result);
}
void IxenConnectionLink::Closed(TComponent*, const UnicodeString& name, DWORD result, TCommCloseReason reason) {
    // The close reason reaches the model as a plain 32-bit number.
    model_.OnConnectionClosed(name, result, std::uint32_t(reason));
}
void IxenConnectionLink::Error(TComponent*, TCommErrorFlags errors) {
    // The model receives both the raw flags and their names.
    model_.OnConnectionError(errors, ErrorNames(errors));
}
void IxenConnectionLink::RxSpeed(TComponent*, DWORD speed, const DWORDLONG& time) {
    model_.OnConnectionRxSpeed(speed, time);
}
void IxenConnectionLink::ModemLost(TComponent*, DWORD result) { model_.OnConnectionModemLost(result); }
void IxenConnectionLink::PacketReceived(TComponent*, const void* buffer, std::size_t size, std::size_t length,
                                        IxenPacketType_t type, TCommErrorFlags errors,
                                        const IxenPacketState_t& state, const IxenPacketReplyMsg_t_& reply,
                                        bool& canTransmit) {
    // canTransmit is passed by reference, so the model's answer goes back to the transport.
    model_.OnConnectionPacketReceived(buffer, size, length, type, errors, state, reply, canTransmit);
}
void IxenConnectionLink::PacketLoss(TComponent*, const void* buffer, DWORD, DWORD transferred,
                                    TCommErrorFlags errors, DWORD) {
    // The packet's size and result are dropped. Only the transferred count and the errors are
    // forwarded.
    model_.OnConnectionPacketLoss(buffer, transferred, errors, ErrorNames(errors));
}
void IxenConnectionLink::ReplyLoss(TComponent*, TTxQueItem& item, TPacketTxReason reason) {
    // The last argument tells the model whether the reply was lost because the port closed.
    model_.OnConnectionReplyLoss(item, ReasonName(reason), reason == ptrPortClosed);
}
void IxenConnectionLink::TxDropped(TComponent*, TTxQueItem& item, TPacketTxReason reason) {
    model_.OnConnectionTxDropped(item, ReasonName(reason));
}
void IxenConnectionLink::Transmit(TComponent*, TTxQueItem& item, TPacketTxReason reason) {
    model_.OnConnectionTransmit(item, ReasonName(reason));
}

}  // namespace model
