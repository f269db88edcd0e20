/*
 * Shared setup for the LAN client tests. Client settings leave both ports at 0, and a simulated
 * module is built on the client's UDP port. After the module starts, the client is told the
 * module's TCP port. Pump drives the installed dispatcher until a predicate holds or a real-time
 * limit passes. Recorder turns every client event into a short string. LanClientFixture combines
 * these in a required order: client first, then the module built on its UDP port, then the
 * recorder attached, and in SetUp a listening check, the module start and the TCP port hand-over.
 */
#pragma once
// The LAN module client against the simulated module on loopback: real
// sockets and threads for the bytes, virtual time for the client's timers.
// The client listens on 127.0.0.1 with a free UDP port; the module takes the
// same port number on its own address, and a free TCP port.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/PumpUntil.h"
#include "platform/Dispatcher.h"
#include "platform/VirtualTime.h"
#include "ports/IxenConnectComm.h"
#include "sim/Bus.h"
#include "sim/LanModule.h"

namespace lan_test {

inline TIxenConnectComm::TSettings LoopbackSettings() {
    TIxenConnectComm::TSettings s;
    s.ListenAddress = "127.0.0.1";
    // UDP port 0 lets the client take a free port, which the module then reuses; TCP port 0 is
    // replaced through SetTCPPort once the module has started.
    s.UDPPort = 0;
    s.TCPPort = 0;
    return s;
}

// One more simulated module on loopback (address a, misdirected data from b).
struct Module {
    sim::Bus bus;
    sim::LanModule lan;
    // The TCP port defaults to 0; the fixtures never pass one and read the module's actual port
    // back after start.
    Module(std::uint16_t udpPort, const std::string& address, const std::string& other, std::uint16_t tcpPort = 0)
        : lan(bus, Config(udpPort, address, other, tcpPort)) {}
    static sim::LanModuleConfig Config(std::uint16_t udpPort, const std::string& address, const std::string& other,
                                       std::uint16_t tcpPort) {
        sim::LanModuleConfig c;
        c.udpPort = udpPort;
        c.tcpPort = tcpPort;
        c.address = address;
        c.otherAddress = other;
        return c;
    }
};

// Pumps the main thread until done() holds (real time, generous limit).
inline bool Pump(platform::Dispatcher& d, const std::function<bool()>& done, int limitMs = 5000) {
    // Returns PumpUntil's result, false when the limit passes before done() holds.
    return test_common::PumpUntil(d, done, std::chrono::milliseconds(limitMs), 2);
}

// Records the client's events as short texts, in order.
struct Recorder {
    std::vector<std::string> events;
    void Add(std::string e) { events.push_back(std::move(e)); }
    void Clear() { events.clear(); }
    // Matches whole recorded strings only, not prefixes.
    bool Has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }

    void Connecting(TComponent*, const UnicodeString&, DWORD r) { Add("connecting " + std::to_string(r)); }
    void Connect(TComponent*, const UnicodeString&, DWORD r) { Add("connect " + std::to_string(r)); }
    void Connected(TComponent*, const UnicodeString&, DWORD r) { Add("connected " + std::to_string(r)); }
    void Disconnecting(TComponent*, const UnicodeString&, DWORD r, TCommCloseReason why) {
        Add("disconnecting " + std::to_string(r) + " r" + std::to_string(why));
    }
    void Disconnected(TComponent*, const UnicodeString&, DWORD r, TCommCloseReason why) {
        Add("disconnected " + std::to_string(r) + " r" + std::to_string(why));
    }
    // The status is recorded as its numeric TIdStatus value; the link tests expect 1 to 4.
    void Status(TComponent*, TIdStatus s, const UnicodeString&, TIdIPVersion) { Add("status " + std::to_string(s)); }
    void Data(TComponent*, const void* b, DWORD n) {
        Add("data " + std::string(static_cast<const char*>(b), n));
    }
    void Announce(TComponent*, const UnicodeString& host) { Add("announce " + host); }
    void ListUpdate(TComponent*) { Add("list"); }
    void ModemConnected(TComponent*) { Add("modem connected"); }
    void ModemDisconnected(TComponent*) { Add("modem disconnected"); }
    void StatusUpdate(TComponent*) { Add("modem status"); }

    // Overwrites all twelve event handlers of the client, so the recorder must outlive any event
    // the client can still raise.
    void Attach(TIxenConnectComm& c) {
        c.OnConnecting = TCommOpenEvent(this, &Recorder::Connecting);
        c.OnConnect = TCommOpenEvent(this, &Recorder::Connect);
        c.OnConnected = TCommOpenEvent(this, &Recorder::Connected);
        c.OnDisconnecting = TCommCloseEvent(this, &Recorder::Disconnecting);
        c.OnDisconnected = TCommCloseEvent(this, &Recorder::Disconnected);
        c.OnStatusChange = TIPPortStatusEvent(this, &Recorder::Status);
        c.OnDataReceived = TDataTransferEvent(this, &Recorder::Data);
        c.OnModemAnnounce = THostAnnounceEvent(this, &Recorder::Announce);
        c.OnModemListUpdate = TNotifyEvent(this, &Recorder::ListUpdate);
        c.OnModemConnected = TNotifyEvent(this, &Recorder::ModemConnected);
        c.OnModemDisconnected = TNotifyEvent(this, &Recorder::ModemDisconnected);
        c.OnModemStatusUpdate = TNotifyEvent(this, &Recorder::StatusUpdate);
    }
};

struct LanClientFixture : ::testing::Test {
    platform::InstalledDispatcher dispatcher;
    platform::ScopedVirtualTime vt;
    std::unique_ptr<TIxenConnectComm> client;
    std::unique_ptr<Module> module;
    Recorder rec;

    LanClientFixture() {
        // The client must exist before the module, whose UDP port is the client's.
        client = std::make_unique<TIxenConnectComm>(nullptr, LoopbackSettings());
        module = std::make_unique<Module>(client->GetUDPPort(), "127.0.0.2", "127.0.0.3");
        rec.Attach(*client);
    }
    // Same order as the port fixture: the client goes before the module, and both before the
    // dispatcher and virtual time, which are declared first and therefore destroyed last.
    ~LanClientFixture() override {
        client.reset();
        module.reset();
    }
    void SetUp() override {
        // A client that is not listening aborts the test before the module starts.
        ASSERT_TRUE(client->Listening());
        ASSERT_TRUE(module->lan.start());
        client->SetTCPPort(module->lan.tcpPort());
    }

    sim::LanModule& lan() { return module->lan; }
    const std::string host() const { return module->lan.address(); }
    bool Pump(const std::function<bool()>& done, int limitMs = 5000) {
        return lan_test::Pump(dispatcher, done, limitMs);
    }
    // Lets the sockets settle: pumps for a short real time.
    void Settle(int ms = 50) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        // Done is judged on the wall clock; the extra 1000 ms in the limit keeps Pump from giving
        // up before the wait ends.
        Pump([&] { return std::chrono::steady_clock::now() >= end; }, ms + 1000);
    }
    // Moves virtual time on in steps, letting the network answer between them.
    void Advance(unsigned ms, unsigned stepMs = 100) {
        // Steps are cut at the end: Advance(250) moves 100, 100, then 50 ms, with 5 ms of real
        // pumping after each step.
        for (unsigned done = 0; done < ms; done += stepMs) {
            vt.time.advanceMs(std::min(stepMs, ms - done));
            Settle(5);
        }
    }
    int Commands(const std::string& text) {
        int n = 0;
        // Counts exact matches among the commands the module received; each match adds 1.
        for (const std::string& c : lan().commands()) n += c == text;
        return n;
    }
    bool Linked() {
        return Pump([&] { return client->GetLinkStatus() == hsConnected; });
    }
    bool Idle() {
        // Idle needs both a disconnected status and an empty command queue.
        return Pump([&] { return client->GetStatus() == hsDisconnected && client->CommandQueue().empty(); });
    }
};

}  // namespace lan_test
