// Round trip of a live-frame poll through the LAN port over loopback: the
// real model, transport and LAN port live through the simulated LAN module,
// timed from the port's write of each live request to the model's live-frame
// event. Reference in the same run: a bare UDP echo of the same sizes between
// two loopback sockets (send, the peer's recv and send, recv).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "RatioReport.h"
#include "common/PumpUntil.h"
#include "model/IxenConnectionLink.h"
#include "model/Sterownik.h"
#include "platform/Dispatcher.h"
#include "ports/IxenLANPort.h"
#include "protocol/TIxenConnection.h"
#include "sim/LanModule.h"

namespace {

using Clock = std::chrono::steady_clock;
// Run stops once this many live-frame round trips are in; the first 10 are dropped later, so 50
// reach the median.
constexpr int kFrames = 60;
constexpr int kEchoes = 2000;

// Takes the vector by value, so the caller's order is kept; for an even count it picks the upper
// middle, e.g. sorted {1, 2, 3, 4} gives v[2] = 3; an empty vector gives 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Members are built in declaration order: the dispatcher is installed before the port, conn and
// model exist before the link binds them, and the bus exists before the module built on it in the
// constructor.
struct LivePoll {
    platform::InstalledDispatcher dispatcher;
    TIxenLANPort port{nullptr, Settings()};
    TIxenConnection conn{nullptr};
    TSterownik model;
    model::IxenConnectionLink link{conn, model};
    sim::Bus bus{Answering()};
    std::unique_ptr<sim::LanModule> module;
    // Set at each port write; a frame's trip runs from the latest write before it, so if two
    // writes precede one frame only the second counts.
    Clock::time_point lastWrite;
    std::vector<double> roundTrips;  // µs
    std::size_t requestBytes = 0, replyBytes = 0;

    // The controller answers at once: the figure is the link's, not the controller's.
    static sim::BusConfig Answering() {
        sim::BusConfig c;
        c.responseDelay = 0;
        return c;
    }
    // Port 0 lets the system pick free ports; the module learns the client's UDP port in the
    // constructor, and the client learns the module's TCP port in Run.
    static TIxenConnectComm::TSettings Settings() {
        TIxenConnectComm::TSettings s;
        s.ListenAddress = "127.0.0.1";
        s.UDPPort = 0;
        s.TCPPort = 0;
        return s;
    }
    // Handlers are wired here and nothing is sent until Run calls Connect, so the first write
    // already reaches Wrote.
    LivePoll() {
        sim::LanModuleConfig config;
        config.udpPort = port.Client()->GetUDPPort();
        module = std::make_unique<sim::LanModule>(bus, config);
        port.OnWriteEvents.Add(TCommTransferEvent(this, &LivePoll::Wrote));
        conn.SetCommPort(&port);
        link.BindEvents();
        model.Transport = &link;
        model.SetEventHandler(TControllerEventHandler(this, &LivePoll::OnEvent));
    }
    // The model is cut from the transport and the link unbound before the connection closes, so
    // closing raises no events into the model; the module stops before the client disconnects.
    ~LivePoll() {
        model.Transport = nullptr;
        link.UnbindEvents();
        conn.Close();
        conn.SetCommPort(nullptr);
        module->stop();
        port.Client()->Disconnect();
    }
    void Wrote(TComponent*, const void*, DWORD size, DWORD, TCommErrorFlags, DWORD) {
        lastWrite = Clock::now();
        requestBytes = size;
    }
    void OnEvent(std::int32_t code, void*, std::int32_t) {
        // Only frames in the live stage count, so frames during the connect procedure add no
        // trips.
        if (code != ceLiveFrame || model.GetLinkStage() != lsLive) return;
        roundTrips.push_back(std::chrono::duration<double, std::micro>(Clock::now() - lastWrite).count());
    }
    // Fails if the module does not start or 60 s pass, pumping every 1 ms, before kFrames trips.
    bool Run() {
        if (!module->start()) return false;
        port.Client()->SetTCPPort(module->tcpPort());
        conn.SetPortName(module->address());
        model.Connect();
        return test_common::PumpUntil(
            dispatcher, [&] { return roundTrips.size() >= std::size_t(kFrames); }, std::chrono::seconds(60), 1);
    }
};

void BM_LivePollThroughLanPort(benchmark::State& state) {
    double median = 0;
    for (auto _ : state) {
        LivePoll poll;
        if (!poll.Run()) {
            state.SkipWithError("no live data through the LAN port");
            return;
        }
        // The first frames come while the connect procedure still reads: leave them out.
        std::vector<double> steady(poll.roundTrips.begin() + 10, poll.roundTrips.end());
        // With 60 trips, 50 remain and the median is the one at index 25 once sorted.
        median = Median(steady);
    }
    state.counters["median_us"] = median;
}

// The peer of the reference: answers each datagram with `reply` bytes.
void BM_BareUdpEcho(benchmark::State& state) {
    // Both sockets are bound to loopback port 0; getsockname then reads back the ports the system
    // chose.
    const int a = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0), b = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(a, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::bind(b, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    sockaddr_in aAddr{}, bAddr{};
    socklen_t len = sizeof aAddr;
    ::getsockname(a, reinterpret_cast<sockaddr*>(&aAddr), &len);
    len = sizeof bAddr;
    ::getsockname(b, reinterpret_cast<sockaddr*>(&bAddr), &len);
    // The peer polls with a 50 ms time-out, so it sees stop within about that long after the
    // timing ends.
    std::atomic<bool> stop{false};
    std::thread peer([&] {
        std::vector<unsigned char> buf(2048), reply(563, 0xA5);  // about a live frame's answer
        while (!stop) {
            pollfd p{b, POLLIN, 0};
            // A time-out or error loops back to check stop rather than blocking in recvfrom.
            if (::poll(&p, 1, 50) <= 0) continue;
            sockaddr_in from{};
            socklen_t fl = sizeof from;
            if (::recvfrom(b, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &fl) > 0)
                ::sendto(b, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), fl);
        }
    });
    std::vector<double> trips;
    // Six bytes out against 563 back.
    const std::vector<unsigned char> request(6, 0x5A);
    std::vector<unsigned char> buf(2048);
    for (auto _ : state) {
        // Cleared every iteration, so the reported median comes from the last iteration's 2000
        // echoes.
        trips.clear();
        for (int i = 0; i < kEchoes; ++i) {
            const auto t0 = Clock::now();
            ::sendto(a, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&bAddr), sizeof bAddr);
            ::recv(a, buf.data(), buf.size(), 0);
            trips.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
    }
    // Set only after timing, so the peer answers every echo; join before closing the sockets it
    // uses.
    stop = true;
    peer.join();
    ::close(a);
    ::close(b);
    state.counters["median_us"] = Median(trips);
}

}  // namespace

BENCHMARK(BM_LivePollThroughLanPort)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_BareUdpEcho)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    bench::KeepingReporter reporter;
    bench::RunBenchmarks(argc, argv, reporter);
    // Either counter is 0 when its benchmark was skipped; the ratio then prints as 0 instead of
    // dividing by zero.
    const double lan = reporter.byFunction["BM_LivePollThroughLanPort"].counters["median_us"];
    const double udp = reporter.byFunction["BM_BareUdpEcho"].counters["median_us"];
    std::printf("\nlive-frame poll through the LAN port: median %.0f us; bare UDP echo: median %.1f us; ratio %.1f\n",
                lan, udp, udp > 0 ? lan / udp : 0.0);
    return 0;
}
