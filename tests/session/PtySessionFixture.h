#pragma once
// The end-to-end fixture of a session: the real model, transport and a port
// of type Port against the simulated controller behind a pseudo-terminal
// paced at 19200 baud. The pseudo-terminal appears at `line`, which the
// derived fixture points its port at (a COM alias, an FTDI device's node).
// Real threads and real time: every wait is for an outcome, with a generous limit.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "common/PumpUntil.h"
#include "model/IxenConnectionLink.h"
#include "model/Sterownik.h"
#include "platform/ComPortAliases.h"
#include "platform/Dispatcher.h"
#include "platform/SettingsStore.h"
#include "protocol/TIxenConnection.h"
#include "sim/PtyServer.h"

namespace session_test {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

template <class Port>
struct PtySessionFixture : ::testing::Test {
    platform::Dispatcher dispatcher;
    platform::MemorySettingsStore store;
    const fs::path dir = fs::temp_directory_path() / ("halvane-session-" + std::to_string(::getpid()));
    fs::path line = dir / "ttyCONTROLLER";
    std::unique_ptr<sim::Bus> bus;
    std::unique_ptr<sim::PtyServer> server;
    Port port{nullptr, 19200, sParityOdd, 8, sStopBits1};
    TIxenConnection conn{nullptr};
    TSterownik model;
    model::IxenConnectionLink link{conn, model};
    std::vector<std::int32_t> events;

    PtySessionFixture() {
        platform::SetMainDispatcher(&dispatcher);
        platform::SetComPortStore(&store);
        fs::create_directories(dir);
        port.SynchronousOpen = false;  // opens in the background, retrying, as the program's port does
        conn.SetCommPort(&port);
        link.BindEvents();
        model.Transport = &link;
        model.SetEventHandler(TControllerEventHandler(this, &PtySessionFixture::OnEvent));
    }
    ~PtySessionFixture() override {
        model.Transport = nullptr;
        link.UnbindEvents();
        port.SynchronousClose = true;
        conn.Close();
        conn.SetCommPort(nullptr);
        if (server) server->stop();
        fs::remove_all(dir);
        platform::SetComPortStore(nullptr);
        platform::SetMainDispatcher(nullptr);
    }
    void SetUp() override { ASSERT_TRUE(PlugIn()); }

    // A controller on a new terminal behind the stable name.
    bool PlugIn() {
        if (server) server->stop();
        sim::BusConfig config;
        config.bytePeriod = sim::kBytePeriod19200;
        bus = std::make_unique<sim::Bus>(config);
        server = std::make_unique<sim::PtyServer>(*bus);
        if (!server->start()) return false;
        fs::remove(line);
        fs::create_symlink(server->path(), line);
        return true;
    }

    void OnEvent(std::int32_t code, void*, std::int32_t) { events.push_back(code); }
    int Count(std::int32_t code) const { return int(std::count(events.begin(), events.end(), code)); }

    bool PumpUntil(const std::function<bool()>& done, int limitMs = 20000) {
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
        return server->withBus(f);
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
