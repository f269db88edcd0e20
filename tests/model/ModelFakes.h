#pragma once
// Recorders for what the model reaches outside itself: the transport seam and
// the GUI services.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/ControllerLink.h"
#include "model/ModelServices.h"
#include "model/PacketLayout.h"
#include "model/Sterownik.h"
#include "protocol/IxenPacketHeader1.h"

namespace model_test {

struct Request {
    enum Kind { Command, Short, Write } kind = Command;
    bool slave = false;
    int requestClass = 0;
    int code = 0;
    unsigned offset = 0;  // writes: from the address, or page x length for a whole page
    std::vector<std::uint8_t> data;  // plain; writes without their address
    unsigned timeOutMs = 0;
    unsigned retries = 0;
    int tag = 0;
};

// The format-1 request an item awaits its reply for, decoded.
inline Request DecodeRequest(const TTxQueItem& item) {
    Request r;
    std::vector<std::uint8_t> frame(item.Bytes.begin() + item.ReplyPos, item.Bytes.end());
    if (frame.size() < IxenPacketHeader1_t_::DataOffset) return r;
    auto* h = reinterpret_cast<IxenPacketHeader1_t_*>(frame.data());
    h->RetreiveData(unsigned(frame.size()));
    r.requestClass = h->Dev.Context();
    r.code = h->Message;
    r.slave = h->Dev.First();
    r.data.assign(frame.begin() + IxenPacketHeader1_t_::DataOffset, frame.end());
    r.timeOutMs = item.TimeOut;
    r.retries = item.Retries;
    r.tag = item.Tag;
    // Area writes (class 2) and the OBD module's settings writes (class 6, 140).
    const bool moduleWrite = r.requestClass == 6 && r.code == 140;
    if (r.requestClass == 2 || moduleWrite) {
        r.kind = Request::Write;
        if (((r.code & 15) == 15 || moduleWrite) && r.data.size() >= 4) {
            r.offset = unsigned(r.data[0] | r.data[1] << 8);
            r.data.erase(r.data.begin(), r.data.begin() + 4);
        } else {
            r.offset = unsigned(r.code & 15) * unsigned(r.data.size());
        }
    } else if (frame.size() == 7 && (r.requestClass == 4 || r.requestClass == 6)) {
        r.kind = Request::Short;
    }
    return r;
}

// The transport's side of the seam with a real queue. Unless a test holds
// the line, every queued item is "written" at once and recorded.
class FakeLink : public model::ControllerLink {
public:
    bool IsValid() const override { return open; }
    bool Open() override { return log.push_back("open"), true; }
    void Close() override { log.push_back("close"); }
    bool ReOpen() override { return log.push_back("reopen"), true; }
    bool PortOpensInBackground() const override { return background; }
    bool PortHasName() const override { return named; }
    TTxQue& GetTxQue() override { return que; }
    const TTxQueItem& GetCurTxItem() const override { return current; }
    void QueItemInit(TTxQueItem& item) override { item.Time = 1; }
    bool ProcessQueue() override {
        if (!hold) SendAll();
        return open;
    }
    bool SendPacketData(const TTxBytes& bytes, std::uint32_t timeOutMs, const TIxenPacketsMsg* awaited,
                        unsigned replyPos, unsigned retries, int tag) override {
        if (!open || bytes.empty()) return false;
        TTxQueItem item;
        item.Bytes = bytes;
        item.TimeOut = timeOutMs;
        item.Awaited = awaited ? *awaited : TIxenPacketsMsg::None();
        item.ReplyPos = replyPos;
        item.Retries = retries;
        item.Tag = tag;
        que.push_back(item);
        return ProcessQueue();
    }
    // Line time of lineMsPerByte a byte; with 0, time-outs read as the callers' own values.
    std::uint32_t CalculateTxTimeOut(unsigned bytes) const override { return bytes * lineMsPerByte; }
    void ClearTxQue() override {
        ++clears;
        que.clear();
    }
    void RejectReply() override { ++rejected; }
    std::uint32_t GetRxSpeed() const override { return 0; }
    const std::vector<unsigned char>& GetReceiveBuffer() const override { return rx; }
    void DetachAndClose() override { log.push_back("detach-and-close"); }

    // Writes every waiting item, oldest first.
    void SendAll() {
        while (!que.empty()) {
            current = que.front();
            que.pop_front();
            sent.push_back(current);
            requests.push_back(DecodeRequest(current));
        }
    }
    // Makes an item the one in flight, as if written.
    void SetInFlight(const TTxQueItem& item) { current = item; }

    bool open = true;
    bool hold = false;
    unsigned lineMsPerByte = 0;
    bool background = true;
    bool named = true;
    int clears = 0;
    int rejected = 0;  // replies the model rejected as unusable
    TTxQue que;
    TTxQueItem current;
    std::vector<TTxQueItem> sent;
    std::vector<Request> requests;
    std::vector<std::string> log;
    std::vector<unsigned char> rx;
};

// A reply frame as the dispatcher takes it (unscrambled) from a device type
// (1 the controller, 2 its slave, 4 the OBD module).
inline std::vector<std::uint8_t> PlainReply(int deviceType, int requestClass, int message,
                                            const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> frame(model::packet::kHeader1 + data.size());
    std::copy(data.begin(), data.end(), frame.begin() + model::packet::kHeader1);
    auto* h = reinterpret_cast<IxenPacketHeader1_t_*>(frame.data());
    h->Initialize(TDevType1(deviceType), TDevContext1(requestClass), std::uint8_t(message), std::uint16_t(data.size()));
    return frame;
}

// The same reply coded and checksummed as sent, as the connection hands it over.
inline std::vector<std::uint8_t> CodedReply(int deviceType, int requestClass, int message,
                                            const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> frame = PlainReply(deviceType, requestClass, message, data);
    reinterpret_cast<IxenPacketHeader1_t_*>(frame.data())->PrepareSend(unsigned(frame.size()), true);
    return frame;
}

// Records every notification as (code, length).
struct EventRecorder {
    void OnEvent(std::int32_t code, void*, std::int32_t length) {
        codes.push_back(code);
        lengths.push_back(length);
    }
    TControllerEventHandler handler() { return TControllerEventHandler(this, &EventRecorder::OnEvent); }
    std::vector<std::int32_t> codes;
    std::vector<std::int32_t> lengths;
};

// A model with a recording link that is live unless a test says otherwise.
struct LiveModel {
    LiveModel() {
        model.Transport = &link;
        model.GetTransmission().liveData = 1;
        model.SetEventHandler(events.handler());
        events.codes.clear();
        events.lengths.clear();
    }
    ~LiveModel() { model.Transport = nullptr; }
    // The controller's whole answer to a read of one of its pages, as the link hands it over: the image a writer
    // writes back is then this controller's.
    void PageAnswer(int area, int page, const std::vector<std::uint8_t>& data) {
        std::vector<std::uint8_t> frame = PlainReply(1, 1, area * 16 + page, data);
        model.DispatchReply(frame.data(), unsigned(frame.size()));
    }
    FakeLink link;
    EventRecorder events;
    TSterownik model;
};

}  // namespace model_test
