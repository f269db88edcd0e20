#pragma once
// The end-to-end fixture of a session, whatever the port: the real model,
// transport and a port of type Port against the simulated controller. The
// derived fixture puts the controller behind its medium (a pseudo-terminal,
// a LAN module) and says how to reach its bus. Real threads and real time:
// every wait is for an outcome, with a generous limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/EndOrder.h"
#include "common/PumpUntil.h"
#include "model/IxenConnectionLink.h"
#include "model/Sterownik.h"
#include "platform/Dispatcher.h"
#include "protocol/TIxenConnection.h"
#include "sim/Bus.h"

namespace session_test {

using Clock = std::chrono::steady_clock;

// The port under test, made as the program makes it; a port kind with other
// constructor arguments specialises this.
template <class Port>
Port MakePort() {
    return Port{nullptr, 19200, sParityOdd, 8, sStopBits1};
}

template <class Port>
struct LiveSessionFixture : ::testing::Test {
    test_common::CheckedDispatcher dispatcher;  // first: it goes after the port and its workers
    Port port = MakePort<Port>();
    TIxenConnection conn{nullptr};
    TSterownik model;
    model::IxenConnectionLink link{conn, model};
    std::vector<std::int32_t> events;
    // Events that carry a 32-bit datum (a done event's outcome, a close reason), with it.
    std::vector<std::pair<std::int32_t, std::int32_t>> data4;

    LiveSessionFixture() {
        port.SynchronousOpen = false;  // opens in the background, retrying, as the program's port does
        conn.SetCommPort(&port);
        link.BindEvents();
        model.Transport = &link;
        model.SetEventHandler(TControllerEventHandler(this, &LiveSessionFixture::OnEvent));
    }
    ~LiveSessionFixture() override {
        model.Transport = nullptr;
        link.UnbindEvents();
        port.SynchronousClose = true;
        conn.Close();
        conn.SetCommPort(nullptr);
    }

    // Runs f with the simulated bus while its server keeps off it.
    virtual void WithBus(const std::function<void(sim::Bus&)>& f) = 0;

    void OnEvent(std::int32_t code, void* data, std::int32_t length) {
        events.push_back(code);
        if (data && length == 4) data4.emplace_back(code, *static_cast<const std::int32_t*>(data));
    }
    int Count(std::int32_t code) const { return int(std::count(events.begin(), events.end(), code)); }

    bool PumpUntil(const std::function<bool()>& done, int limitMs = 60000) {
        return test_common::PumpUntil(dispatcher, done, std::chrono::milliseconds(limitMs));
    }
    void PumpFor(int ms) {
        const auto until = Clock::now() + std::chrono::milliseconds(ms);
        PumpUntil([&] { return Clock::now() >= until; }, ms + 1000);
    }
    bool Live() const { return model.GetLinkStage() == lsLive; }
    bool ConnectToLive() {
        model.Connect();
        return PumpUntil([&] { return Live(); });
    }
    template <class F>
    auto Sim(F f) {
        using Result = decltype(f(std::declval<sim::Bus&>()));
        if constexpr (std::is_void_v<Result>) {
            WithBus(f);
        } else {
            std::optional<Result> result;
            WithBus([&](sim::Bus& b) { result.emplace(f(b)); });
            return *result;
        }
    }
    // The first reads after identification are done once the multiplier table is in.
    bool FirstReadsDone() {
        return Sim([](sim::Bus& b) {
            for (const sim::LoggedRequest& r : b.log())
                if (r.text == "read area 11 page 0" && r.answered) return true;
            return false;
        });
    }
    int Logged(const std::string& text) {
        return Sim([&](sim::Bus& b) {
            int n = 0;
            for (const sim::LoggedRequest& r : b.log()) n += r.text == text;
            return n;
        });
    }
};

}  // namespace session_test
