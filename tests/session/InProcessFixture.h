#pragma once
// The real model and transport against the simulated controller in process,
// on virtual time, paced at 19200 baud: every run is deterministic.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "model/IxenConnectionLink.h"
#include "model/Sterownik.h"
#include "platform/Random.h"
#include "platform/VirtualTime.h"
#include "common/SimLinePort.h"
#include "sim/Bus.h"
#include "sim/InProcessLink.h"

struct InProcessSession : ::testing::Test {
    platform::ScopedVirtualTime vt;
    sim::Bus bus{Config()};
    sim::InProcessLink line{bus};
    SimLinePort port{line};
    TIxenConnection conn{nullptr};
    TSterownik model;
    model::IxenConnectionLink link{conn, model};
    std::vector<std::int32_t> events;
    std::uint64_t start = vt.time.monotonic100ns();

    static sim::BusConfig Config() {
        sim::BusConfig config;
        config.bytePeriod = sim::kBytePeriod19200;
        return config;
    }

    InProcessSession() : InProcessSession(Config()) {}
    // With devices of the test's choice on the bus.
    explicit InProcessSession(const sim::BusConfig& config) : bus{config} {
        conn.SetCommPort(&port);
        conn.SetPortName("SIM");
        link.BindEvents();
        model.Transport = &link;
        model.SetEventHandler(TControllerEventHandler(this, &InProcessSession::OnEvent));
        events.clear();
    }
    ~InProcessSession() override {
        model.Transport = nullptr;
        link.UnbindEvents();
        conn.Close();
        conn.SetCommPort(nullptr);
    }

    void OnEvent(std::int32_t code, void*, std::int32_t) { events.push_back(code); }
    int Count(std::int32_t code) const { return int(std::count(events.begin(), events.end(), code)); }

    sim::Micros Now() { return sim::Micros((vt.time.monotonic100ns() - start) / 10); }
    // Moves virtual time on in 1 ms steps, the line with it.
    void Run(unsigned ms) {
        for (unsigned i = 0; i < ms; ++i) {
            vt.time.advanceMs(1);
            port.Step(Now());
        }
    }
    // Runs until done() holds; false when limitMs of virtual time pass first.
    bool RunUntil(const std::function<bool()>& done, unsigned limitMs = 20000) {
        for (unsigned i = 0; i < limitMs && !done(); ++i) Run(1);
        return done();
    }
    bool ConnectToLive(unsigned limitMs = 20000) {
        model.Connect();
        return RunUntil([&] { return model.GetLinkStage() == lsLive; }, limitMs);
    }
    // The decoded requests the simulator received, oldest first.
    std::vector<std::string> RequestLog() const {
        std::vector<std::string> texts;
        for (const sim::LoggedRequest& r : bus.log()) texts.push_back(r.text);
        return texts;
    }
};
