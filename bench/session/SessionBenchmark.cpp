// The session's figures against the simulated controller.
//
// 1. In process, on virtual time, replies delivered as they come off the line
//    (at most 5 ms of bytes at a time): model, transport and port-event time
//    per live frame in steady state, the simulator's work left out.
// 2. Over a pseudo-terminal at 19200 baud: the time from Connect to the first
//    live frame against the least time the same bytes and the fixed waits
//    (the controller's answer delay, the time-out of the absent slave's
//    identification) need on the line (target ratio at most 1.15).
// 3. Over the pseudo-terminal: live frames per second over 60 s (or
//    HALVANE_BENCH_SECONDS) against the most the 100 ms poll and the line
//    allow for the same bytes (target ratio at least 0.9), with the jitter of
//    the intervals between frames. In that steady state, the main thread's
//    CPU time per frame (model, transport and the port's events; the
//    simulator and the comm thread run on their own threads; the terminal
//    hands over each answer byte by itself, so the port's per-read work
//    dominates), and its heap allocations per frame (target: none). Both CPU
//    figures are set against a bare copy and byte sum of a frame measured in
//    the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "CpuTime.h"
#include "RatioReport.h"
#include "common/PumpUntil.h"
#include "common/SimLinePort.h"
#include "link/SerialPort.h"
#include "model/IxenConnectionLink.h"
#include "model/Sterownik.h"
#include "platform/Dispatcher.h"
#include "platform/VirtualTime.h"
#include "sim/Bus.h"
#include "sim/InProcessLink.h"
#include "sim/PtyServer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct FrameCounter {
    long frames = 0;
    void On(std::int32_t code, void*, std::int32_t) { frames += code == ceLiveFrame; }
};

void SteadyLiveFrameInProcess(benchmark::State& state) {
    platform::ScopedVirtualTime vt;
    sim::BusConfig config;
    config.bytePeriod = sim::kBytePeriod19200;
    sim::Bus bus(config);
    sim::InProcessLink line(bus);
    SimLinePort port(line);
    port.holdWrites = true;  // the simulator's work stays out of the timed sections
    TIxenConnection conn(nullptr);
    TSterownik model;
    model::IxenConnectionLink link(conn, model);
    FrameCounter counter;
    conn.SetCommPort(&port);
    conn.SetPortName("SIM");
    link.BindEvents();
    model.Transport = &link;
    model.SetEventHandler(TControllerEventHandler(&counter, &FrameCounter::On));
    const std::uint64_t origin = vt.time.monotonic100ns();
    double timed = 0;
    // Each step runs to the line's next byte (at most 5 ms).
    auto step = [&] {
        const sim::Micros now = sim::Micros((vt.time.monotonic100ns() - origin) / 10);
        port.Line(now);
        const auto next = line.nextEvent();
        const sim::Micros dt = std::clamp<sim::Micros>(next ? *next - now : 5000, 100, 5000);
        const auto t0 = Clock::now();
        vt.time.advance100ns(std::uint64_t(dt) * 10);
        port.Deliver();
        timed += std::chrono::duration<double>(Clock::now() - t0).count();
    };
    auto untilFrames = [&](long n) {
        for (int guard = 0; counter.frames < n && guard < 1000000; ++guard) step();
    };
    model.Connect();
    untilFrames(100);  // past the first reads
    for (auto _ : state) {
        const double before = timed;
        untilFrames(counter.frames + 1);
        state.SetIterationTime(timed - before);
    }
    model.Transport = nullptr;
    link.UnbindEvents();
    conn.SetCommPort(nullptr);
}
BENCHMARK(SteadyLiveFrameInProcess)->UseManualTime()->Iterations(2000);

void CopyAndSumFrame(benchmark::State& state) {
    std::vector<unsigned char> frame(80), record(512);
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = (unsigned char)(i * 7);
    for (auto _ : state) {
        std::copy(frame.begin(), frame.end(), record.begin());
        unsigned sum = 0;
        for (unsigned char b : record) sum += b;
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(CopyAndSumFrame);

// ---- over a pseudo-terminal ----

struct PtyRig {
    platform::InstalledDispatcher dispatcher;
    std::unique_ptr<sim::Bus> bus;
    std::unique_ptr<sim::PtyServer> server;
    std::unique_ptr<TSerialPort> port;
    std::unique_ptr<TIxenConnection> conn;
    std::unique_ptr<TSterownik> model;
    std::unique_ptr<model::IxenConnectionLink> link;
    std::vector<Clock::time_point> frameTimes;
    long bytesWritten = 0, bytesRead = 0, writes = 0;

    PtyRig() {
        sim::BusConfig config;
        config.bytePeriod = sim::kBytePeriod19200;
        bus = std::make_unique<sim::Bus>(config);
        server = std::make_unique<sim::PtyServer>(*bus);
    }
    ~PtyRig() {
        if (model) model->Transport = nullptr;
        if (link) link->UnbindEvents();
        if (conn) conn->Close();
        if (conn) conn->SetCommPort(nullptr);
        link.reset();
        model.reset();
        conn.reset();
        port.reset();
        server->stop();
    }
    bool Start() {
        if (!server->start()) return false;
        port = std::make_unique<TSerialPort>(nullptr, 19200, sParityOdd, 8, sStopBits1);
        port->SetPortName(server->path());
        port->OnWriteEvents.Add(TCommTransferEvent(this, &PtyRig::Written));
        port->OnReadEvents.Add(TCommTransferEvent(this, &PtyRig::Read));
        conn = std::make_unique<TIxenConnection>(nullptr);
        conn->SetCommPort(port.get());
        conn->SetPortName(server->path());
        model = std::make_unique<TSterownik>();
        link = std::make_unique<model::IxenConnectionLink>(*conn, *model);
        link->BindEvents();
        model->Transport = link.get();
        model->SetEventHandler(TControllerEventHandler(this, &PtyRig::Event));
        return true;
    }
    void Written(TComponent*, const void*, DWORD, DWORD n, TCommErrorFlags, DWORD) {
        bytesWritten += long(n);
        ++writes;
    }
    void Read(TComponent*, const void*, DWORD, DWORD n, TCommErrorFlags, DWORD) { bytesRead += long(n); }
    void Event(std::int32_t code, void*, std::int32_t) {
        if (code == ceLiveFrame) frameTimes.push_back(Clock::now());
    }
    template <class F>
    bool PumpUntil(F done, double limitSeconds) {
        // Every piece of main-thread work wakes the dispatcher; the loop itself stays idle.
        return test_common::PumpUntil(dispatcher, done, std::chrono::duration<double>(limitSeconds), 20);
    }
    double LineSeconds(long bytes) const { return double(bytes) * 11.0 / 19200.0; }
};

void ConnectToLiveOnPty(benchmark::State& state) {
    double measured = 0, least = 0;
    for (auto _ : state) {
        PtyRig rig;
        if (!rig.Start()) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        const auto start = Clock::now();
        rig.model->Connect();
        if (!rig.PumpUntil([&] { return !rig.frameTimes.empty(); }, 30)) {
            state.SkipWithError("no live frame");
            return;
        }
        measured = std::chrono::duration<double>(rig.frameTimes.front() - start).count();
        // The least: every byte both ways, the controller's answer delay per
        // answered request, and the time-out of each request nobody answers.
        int answered = 0;
        double timeOuts = 0;
        rig.server->withBus([&](sim::Bus& b) {
            for (const sim::LoggedRequest& r : b.log()) {
                // The absent slave's identification waits out its time-out.
                if (r.answered) ++answered;
                else if (r.text.rfind("identify", 0) == 0)
                    timeOuts += (rig.conn->CalculateTxTimeOut(unsigned(r.request.raw.size()) + 100) + 250) / 1000.0;
            }
            return 0;
        });
        least = rig.LineSeconds(rig.bytesWritten + rig.bytesRead) + answered * 0.002 + timeOuts;
    }
    state.counters["connect_s"] = measured;
    state.counters["least_s"] = least;
    state.counters["ratio"] = least > 0 ? measured / least : 0;
}
BENCHMARK(ConnectToLiveOnPty)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void LiveRateOnPty(benchmark::State& state) {
    const char* env = std::getenv("HALVANE_BENCH_SECONDS");
    const double window = env ? std::max(1.0, std::atof(env)) : 60.0;
    double rate = 0, limit = 0, jitterMs = 0, worstMs = 0, allocations = 0, frames = 0, cpu = 0;
    for (auto _ : state) {
        PtyRig rig;
        if (!rig.Start()) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        rig.model->Connect();
        // Past the first reads: the multiplier table is the last of them.
        if (!rig.PumpUntil([&] { return rig.frameTimes.size() >= 30; }, 60)) {
            state.SkipWithError("no live frames");
            return;
        }
        rig.frameTimes.clear();
        rig.frameTimes.reserve(std::size_t(window * 20) + 100);
        const long readBefore = rig.bytesRead, writtenBefore = rig.bytesWritten, writesBefore = rig.writes;
        const long allocationsBefore = bench::Allocations();
        const auto start = Clock::now();
        const double cpuStart = bench::ThreadCpuSeconds();
        rig.PumpUntil([&] { return false; }, window);
        cpu = bench::ThreadCpuSeconds() - cpuStart;
        allocations = double(bench::Allocations() - allocationsBefore);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        frames = double(rig.frameTimes.size());
        rate = frames / seconds;
        // Line time of one poll's exchange for the same bytes, with the answer delay.
        const double perExchange =
            rig.LineSeconds((rig.bytesRead - readBefore) + (rig.bytesWritten - writtenBefore)) / std::max(1.0, frames) +
            0.002 * double(rig.writes - writesBefore) / std::max(1.0, frames);
        limit = std::min(10.0, 1.0 / perExchange);
        std::vector<double> gaps;
        for (std::size_t i = 1; i < rig.frameTimes.size(); ++i)
            gaps.push_back(std::chrono::duration<double, std::milli>(rig.frameTimes[i] - rig.frameTimes[i - 1]).count());
        if (!gaps.empty()) {
            const double mean = std::accumulate(gaps.begin(), gaps.end(), 0.0) / double(gaps.size());
            double var = 0;
            for (double g : gaps) var += (g - mean) * (g - mean);
            jitterMs = std::sqrt(var / double(gaps.size()));
            worstMs = *std::max_element(gaps.begin(), gaps.end());
        }
    }
    state.counters["frames_per_s"] = rate;
    state.counters["limit_per_s"] = limit;
    state.counters["ratio"] = limit > 0 ? rate / limit : 0;
    state.counters["jitter_ms"] = jitterMs;
    state.counters["worst_gap_ms"] = worstMs;
    state.counters["allocs_per_frame"] = frames > 0 ? allocations / frames : 0;
    state.counters["cpu_ns_per_frame"] = frames > 0 ? cpu / frames * 1e9 : 0;
}
BENCHMARK(LiveRateOnPty)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::CountOnlyThisThread();  // the simulator, comm and timer threads are not counted
    bench::KeepingReporter reporter;
    bench::RunBenchmarks(argc, argv, reporter);
    std::printf("\n");
    auto& k = reporter.byName;
    const double copy = k.count("CopyAndSumFrame") ? k["CopyAndSumFrame"].cpuTime : 0;
    for (const auto& [name, kept] : k)
        if (name.rfind("SteadyLiveFrameInProcess", 0) == 0)
            std::printf("live frame in process              %8.0f ns  bare copy and sum %.1f ns  ratio %.0f\n", kept.realTime,
                        copy, copy > 0 ? kept.realTime / copy : 0);
    for (const auto& [name, kept] : k) {
        if (name.rfind("ConnectToLiveOnPty", 0) == 0)
            std::printf("connect to live                    %8.3f s  least %.3f s  ratio %.3f (target at most 1.15)\n",
                        kept.counters.at("connect_s"), kept.counters.at("least_s"), kept.counters.at("ratio"));
        if (name.rfind("LiveRateOnPty", 0) == 0)
            std::printf("live frames                        %8.2f /s  limit %.2f /s  ratio %.3f (target at least 0.9); "
                        "jitter %.1f ms, worst gap %.1f ms\n",
                        kept.counters.at("frames_per_s"), kept.counters.at("limit_per_s"), kept.counters.at("ratio"),
                        kept.counters.at("jitter_ms"), kept.counters.at("worst_gap_ms"));
        if (name.rfind("LiveRateOnPty", 0) == 0) {
            const double ns = kept.counters.at("cpu_ns_per_frame");
            std::printf("live frame, main-thread CPU        %8.0f ns  bare copy and sum %.1f ns  ratio %.0f\n", ns, copy,
                        copy > 0 ? ns / copy : 0);
            std::printf("live frame, heap allocations       %8.3f per frame on the main thread (target 0)\n",
                        kept.counters.at("allocs_per_frame"));
        }
    }
    return 0;
}
