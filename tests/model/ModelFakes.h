#pragma once
// Recorders for what the model reaches outside itself: the transport seam and
// the GUI services.
#include <cstdint>
#include <string>
#include <vector>

#include "model/ControllerLink.h"
#include "model/ModelServices.h"
#include "model/Sterownik.h"

namespace model_test {

struct Request {
    enum Kind { Command, Short, Write } kind = Command;
    bool slave = false;
    int requestClass = 0;
    int code = 0;
    unsigned offset = 0;
    unsigned pageSize = 0;
    unsigned areaSize = 0;
    std::vector<std::uint8_t> data;
    unsigned timeOutMs = 0;
    unsigned retries = 0;
    int tag = 0;
};

class FakeLink : public model::ControllerLink {
public:
    bool IsValid() const override { return open; }
    bool SendCommand(bool slave, int requestClass, int code, const void* data, unsigned length, unsigned timeOutMs,
                     unsigned retries, int tag) override {
        Request r;
        r.kind = Request::Command;
        r.slave = slave;
        r.requestClass = requestClass;
        r.code = code;
        r.data.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + length);
        r.timeOutMs = timeOutMs;
        r.retries = retries;
        r.tag = tag;
        requests.push_back(r);
        return open;
    }
    bool SendShortCommand(bool slave, int requestClass, int code, std::uint8_t argument, unsigned timeOutMs,
                          unsigned retries) override {
        Request r;
        r.kind = Request::Short;
        r.slave = slave;
        r.requestClass = requestClass;
        r.code = code;
        r.data = {argument};
        r.timeOutMs = timeOutMs;
        r.retries = retries;
        requests.push_back(r);
        return open;
    }
    bool WriteBlock(bool slave, int requestClass, int code, unsigned offset, unsigned length, unsigned pageSize,
                    unsigned areaSize, const void* data) override {
        Request r;
        r.kind = Request::Write;
        r.slave = slave;
        r.requestClass = requestClass;
        r.code = code;
        r.offset = offset;
        r.pageSize = pageSize;
        r.areaSize = areaSize;
        r.data.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + length);
        requests.push_back(r);
        return open;
    }
    bool IsAreaReadQueued(int area) const override { return area == queuedReadArea; }
    bool IsAreaReadInFlight(int area) const override { return area == inFlightReadArea; }
    void ClearTxQue() override { ++clears; }
    void DetachAndClose() override { log.push_back("detach-and-close"); }

    bool open = true;
    int queuedReadArea = -1;
    int inFlightReadArea = -1;
    int clears = 0;
    std::vector<Request> requests;
    std::vector<std::string> log;
};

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
    FakeLink link;
    EventRecorder events;
    TSterownik model;
};

}  // namespace model_test
