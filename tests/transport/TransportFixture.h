#pragma once
// A transport on a fake line under virtual time, with every event recorded.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/VirtualTime.h"
#include "protocol/IxenPacketHeader1.h"
#include "protocol/IxenPacketHeader2.h"
#include "protocol/TIxenConnection.h"
#include "common/FakeLinePort.h"
#include "transport/TransportProbe.h"

using Bytes = std::vector<unsigned char>;

// A format-1 frame ready for the line: header, data bytes of `fill`, new key,
// coding, checksum.
inline Bytes Frame1(TDevType1 type, bool first, TDevContext1 context, std::uint8_t message, unsigned dataLength,
                    std::uint8_t fill = 0x11) {
    Bytes f(6 + dataLength, fill);
    auto* h = reinterpret_cast<IxenPacketHeader1_t_*>(f.data());
    IxenPacketHeader1_t_::Initialize(h, type, first, 0, context, message, std::uint16_t(dataLength), 0);
    h->PrepareSend(unsigned(f.size()), true);
    return f;
}
// Requests that await nothing: the talk request and a command without reply.
inline Bytes Talk() { return Frame1(0, false, 1, 0xF1, 0); }
inline Bytes Command5() { return Frame1(0, false, 4, 5, 1); }
// A page read of the master and its 262-byte reply.
inline Bytes ReadRequest(std::uint8_t page = 0x10) { return Frame1(0, false, 1, page, 0); }
inline Bytes ReadReply(std::uint8_t page = 0x10) { return Frame1(1, false, 1, page, 256); }
// The master's 6-byte acknowledgement of a write.
inline Bytes WriteAck() { return Frame1(1, false, 2, 0x30, 0); }

inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

struct Received {
    Bytes bytes;
    std::size_t packetLength;
    std::uint8_t flags;
    TCommErrorFlags errors;
};
struct Lost {
    Bytes bytes;  // the Transferred bytes
    DWORD bufferSize;
    TCommErrorFlags errors;
    DWORD result;
};
struct ItemEvent {
    Bytes bytes;
    std::uint32_t retries;
    TPacketTxReason reason;
};

struct TransportFixture : ::testing::Test {
    platform::ScopedVirtualTime vt;
    FakeLinePort port;
    TIxenConnection conn{nullptr};
    TIxenConnectionProbe inside{conn};

    std::vector<Received> received;
    std::vector<Lost> lost;
    std::vector<ItemEvent> replyLoss, transmitted, dropped;
    // Optional extra behaviour of the handlers, set by a test.
    std::function<void(const Received&, bool&)> onPacket;
    std::function<void(TTxQueItem&, TPacketTxReason)> onReplyLoss, onTransmit, onDropped;

    TransportFixture() {
        conn.OnPacketReceived = TIxenPacketEvent(this, &TransportFixture::PacketReceived);
        conn.OnPacketLoss = TCommTransferEvent(this, &TransportFixture::PacketLoss);
        conn.OnReplyLoss = TIxenTransmitTxEvent(this, &TransportFixture::ReplyLoss);
        conn.OnTransmit = TIxenTransmitTxEvent(this, &TransportFixture::Transmit);
        conn.OnTxDropped = TIxenTransmitTxEvent(this, &TransportFixture::Dropped);
        conn.SetCommPort(&port);
        conn.Open("COM7", 19200, sParityOdd, 8, sStopBits1);
        vt.time.advanceMs(40);  // the receive check after opening
    }
    ~TransportFixture() override {
        // The hooks may name the test body's locals, gone by now; the close that follows must not reach them.
        onPacket = nullptr;
        onReplyLoss = onTransmit = onDropped = nullptr;
        conn.SetCommPort(nullptr);
    }

    void PacketReceived(platform::TComponent*, const void* Buffer, std::size_t BufferSize, std::size_t PacketLength,
                        IxenPacketType_t, TCommErrorFlags Errors, const IxenPacketState_t& State,
                        const IxenPacketReplyMsg_t_&, bool& CanTransmit) {
        auto* p = static_cast<const unsigned char*>(Buffer);
        received.push_back({Bytes(p, p + BufferSize), PacketLength, State.Flags, Errors});
        if (onPacket) onPacket(received.back(), CanTransmit);
    }
    void PacketLoss(platform::TComponent*, const void* Buffer, DWORD BufferSize, DWORD Transferred,
                    TCommErrorFlags Errors, DWORD Result) {
        auto* p = static_cast<const unsigned char*>(Buffer);
        lost.push_back({Bytes(p, p + Transferred), BufferSize, Errors, Result});
    }
    void ReplyLoss(platform::TComponent*, TTxQueItem& item, TPacketTxReason reason) {
        replyLoss.push_back({Bytes(item.Bytes.begin(), item.Bytes.end()), item.Retries, reason});
        if (onReplyLoss) onReplyLoss(item, reason);
    }
    void Transmit(platform::TComponent*, TTxQueItem& item, TPacketTxReason reason) {
        transmitted.push_back({Bytes(item.Bytes.begin(), item.Bytes.end()), item.Retries, reason});
        if (onTransmit) onTransmit(item, reason);
    }
    void Dropped(platform::TComponent*, TTxQueItem& item, TPacketTxReason reason) {
        dropped.push_back({Bytes(item.Bytes.begin(), item.Bytes.end()), item.Retries, reason});
        if (onDropped) onDropped(item, reason);
    }

    // Sends a request whose awaited reply the transport works out itself.
    bool Send(const Bytes& bytes, unsigned retries = 0, std::uint32_t timeOut = TTxQueItem::TimeOutFromLength,
              int tag = 0) {
        return conn.SendPacketData(TTxBytes(bytes), timeOut, nullptr, 0, retries, tag, true);
    }
    // Queues without starting the scheduler, so that several items wait together
    // (as the model places items into the queue itself).
    void Queue(const Bytes& bytes, unsigned retries = 0, std::uint32_t timeOut = TTxQueItem::TimeOutFromLength) {
        conn.GetTxQue().push_back(TTxQueItem());
        TTxQueItem& item = conn.GetTxQue().back();
        item.Bytes = TTxBytes(bytes);
        item.TimeOut = timeOut;
        item.Retries = retries;
        conn.GetPacketReply(item.Awaited, bytes.data(), unsigned(bytes.size()));
        conn.QueItemInit(item);
    }
    // The peer's bytes arrive in one read, then the line falls quiet.
    void Answer(const Bytes& bytes) {
        port.Arrive(bytes);
        port.Quiet();
    }
};
