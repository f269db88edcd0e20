#pragma once
// The end-to-end fixture of a session over a pseudo-terminal: the simulated
// controller behind a pseudo-terminal paced at 19200 baud. The
// pseudo-terminal appears at `line`, which the derived fixture points its
// port at (a COM alias, an FTDI device's node).
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "platform/ComPortAliases.h"
#include "platform/SettingsStore.h"
#include "session/LiveSessionFixture.h"
#include "sim/PtyServer.h"

namespace session_test {

namespace fs = std::filesystem;

template <class Port>
struct PtySessionFixture : LiveSessionFixture<Port> {
    platform::MemorySettingsStore store;
    const fs::path dir = fs::temp_directory_path() / ("halvane-session-" + std::to_string(::getpid()));
    fs::path line = dir / "ttyCONTROLLER";
    std::unique_ptr<sim::Bus> bus;
    std::unique_ptr<sim::PtyServer> server;
    // The line's pace; 0 unpaced.
    sim::Micros bytePeriod = sim::kBytePeriod19200;

    PtySessionFixture() {
        platform::SetComPortStore(&store);
        fs::create_directories(dir);
    }
    ~PtySessionFixture() override {
        // The port closes before the line goes (the base's members outlive this body).
        this->model.Transport = nullptr;
        this->link.UnbindEvents();
        this->port.SynchronousClose = true;
        this->conn.Close();
        if (server) server->stop();
        fs::remove_all(dir);
        platform::SetComPortStore(nullptr);
    }
    void SetUp() override { ASSERT_TRUE(PlugIn()); }

    // A controller on a new terminal behind the stable name; with sameDevices
    // the devices of the last one, as they were left, on a new line.
    bool PlugIn(bool sameDevices = false) {
        // The name goes before the line: a pseudo-terminal's number is reused at once by
        // whichever program asks next, and the port, opening again, must not follow the
        // stale name to another test's terminal.
        fs::remove(line);
        if (server) server->stop();
        if (sameDevices && bus) {
            bus->reconnect();
        } else {
            sim::BusConfig config;
            config.bytePeriod = bytePeriod;
            bus = std::make_unique<sim::Bus>(config);
        }
        server = std::make_unique<sim::PtyServer>(*bus);
        if (!server->start()) return false;
        fs::remove(line);
        fs::create_symlink(server->path(), line);
        return true;
    }
    void WithBus(const std::function<void(sim::Bus&)>& f) override {
        server->withBus([&](sim::Bus& b) { return f(b), 0; });
    }
};

}  // namespace session_test
