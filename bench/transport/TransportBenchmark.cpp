// The transport's cost per request/reply exchange and its pace on a real line.
//
// 1. Over a fake port (no device; the benchmark plays the line): CPU per
//    exchange of a live-frame poll (request queued, written, reply recognised
//    and delivered, line quiet, scheduler run) and heap allocations per
//    exchange in steady state (target: none). Reference in the same run: the
//    recognition of the same reply bytes alone, which every exchange needs.
// 2. Over a pseudo-terminal, the simulated controller answering at 19200 baud
//    8-O-1: exchanges per second against the line's limit for the same bytes
//    (target ratio at least 0.9 for page reads; live polls wait for the line to
//    fall quiet, as the master's live reply announces follow-ups of the slave
//    and the OBD module, so their ratio is shown for information).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "AllocationCounter.h"
#include "RatioReport.h"
#include "common/FakeLinePort.h"
#include "common/PumpUntil.h"
#include "platform/Dispatcher.h"
#include "sim/PtyServer.h"
#include "protocol/IxenPacketHeader1.h"
#include "protocol/TIxenConnection.h"
#include "transport/TransportProbe.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Frame1(TDevType1 type, TDevContext1 context, std::uint8_t message, unsigned dataLength) {
    Bytes f(6 + dataLength, 0x5A);
    auto* h = reinterpret_cast<IxenPacketHeader1_t_*>(f.data());
    IxenPacketHeader1_t_::Initialize(h, type, 0, 0, context, message, std::uint16_t(dataLength), 0);
    h->PrepareSend(unsigned(f.size()), true);
    return f;
}

struct Counter {
    long packets = 0;
    void On(platform::TComponent*, const void*, std::size_t, std::size_t, IxenPacketType_t, TCommErrorFlags,
            const IxenPacketState_t&, const IxenPacketReplyMsg_t_&, bool&) {
        ++packets;
    }
};

void LivePollOverFakePort(benchmark::State& state) {
    FakeLinePort port;
    port.keepWrites = false;
    TIxenConnection conn(nullptr);
    Counter counter;
    conn.OnPacketReceived = TIxenPacketEvent(&counter, &Counter::On);
    conn.SetCommPort(&port);
    conn.Open("COM7", 19200, sParityOdd, 8, sStopBits1);
    TIxenConnectionProbe(conn).StopRxTimer();  // the receive check after opening has nothing to find
    const TTxBytes request(Frame1(0, 3, 0, 0));
    const Bytes reply = Frame1(1, 3, 0, 506);
    auto exchange = [&] {
        conn.SendPacketData(request, TTxQueItem::TimeOutFromLength, nullptr, 0, 11, 0, false);
        port.Arrive(reply);
        port.Quiet();
    };
    for (int i = 0; i < 64; ++i) exchange();  // the queue, buffers and lists reach their size
    const long before = bench::Allocations();
    for (auto _ : state) exchange();
    state.counters["allocs_per_exchange"] = bench::AllocationsPerIteration(before, state);
    if (counter.packets < state.iterations()) state.SkipWithError("replies were not delivered");
    state.SetBytesProcessed(state.iterations() * std::int64_t(reply.size()));
    conn.SetCommPort(nullptr);
}
BENCHMARK(LivePollOverFakePort);

void RecogniseReplyAlone(benchmark::State& state) {
    const Bytes reply = Frame1(1, 3, 0, 506);
    TIxenPacketsMsg awaited = TIxenPacketsMsg::None();
    for (auto _ : state) {
        unsigned pos = 0, length = 0, end = 0;
        TIxenPacketState st{};
        TIxenPacketsMsg msg = awaited;
        msg.Format = ptIxenPacket1;
        TIxenConnectionProbe::RetreivePacket(reply.data(), unsigned(reply.size()), TIxenConnection::AllPacketTypes,
                                             pos, length, end, st, msg, 0xFB);
        benchmark::DoNotOptimize(length);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(reply.size()));
}
BENCHMARK(RecogniseReplyAlone);

// ---- on a pseudo-terminal ----

using Clock = std::chrono::steady_clock;

struct LineRun {
    double exchangesPerSecond = 0;
    double lineLimitPerSecond = 0;
};

// Sends `count` requests at once and waits until every reply came; the line
// limit counts every byte that crossed the line both ways at 11 bits a byte.
LineRun RunOnPty(const Bytes& request, unsigned count) {
    platform::Dispatcher dispatcher;
    platform::SetMainDispatcher(&dispatcher);
    sim::BusConfig config;
    config.bytePeriod = sim::kBytePeriod19200;
    config.obdModule = false;
    config.panel.reset();
    sim::Bus bus(config);
    sim::PtyServer server(bus);
    LineRun run;
    {
        TIxenConnection conn(nullptr);
        struct Tally {
            long packets = 0, bytes = 0;
            void On(platform::TComponent*, const void*, std::size_t size, std::size_t, IxenPacketType_t,
                    TCommErrorFlags, const IxenPacketState_t&, const IxenPacketReplyMsg_t_&, bool&) {
                ++packets;
                bytes += long(size);
            }
        } tally;
        conn.OnPacketReceived = TIxenPacketEvent(&tally, &Tally::On);
        auto pumpUntil = [&](auto done) { return test_common::PumpUntil(dispatcher, done, std::chrono::seconds(60), 2); };
        if (server.start() && conn.Open(server.path(), 19200, sParityOdd, 8, sStopBits1) &&
            pumpUntil([&] { return !TIxenConnectionProbe(conn).GetRxBusy(); })) {
            const auto start = Clock::now();
            for (unsigned i = 0; i < count; ++i)
                conn.SendPacketData(TTxBytes(request), TTxQueItem::TimeOutFromLength, nullptr, 0, 3, 0, false);
            if (pumpUntil([&] { return tally.packets >= long(count); })) {
                const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
                const double lineSeconds = double(tally.bytes + long(count * request.size())) * 11.0 / 19200.0;
                run.exchangesPerSecond = count / seconds;
                run.lineLimitPerSecond = count / lineSeconds;
            }
        }
        conn.Close();
    }
    server.stop();
    platform::SetMainDispatcher(nullptr);
    return run;
}

void PaceOnPty(benchmark::State& state, Bytes request) {
    LineRun run;
    for (auto _ : state) run = RunOnPty(request, 12);
    if (run.exchangesPerSecond <= 0) state.SkipWithError("the exchange over the pseudo-terminal failed");
    state.counters["exchanges_per_s"] = run.exchangesPerSecond;
    state.counters["line_limit_per_s"] = run.lineLimitPerSecond;
    state.counters["ratio"] = run.lineLimitPerSecond > 0 ? run.exchangesPerSecond / run.lineLimitPerSecond : 0;
}
BENCHMARK_CAPTURE(PaceOnPty, PageRead518, Frame1(0, 1, 0x50, 0))->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaceOnPty, LivePoll, Frame1(0, 3, 0, 0))->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::KeepingReporter reporter;
    bench::RunBenchmarks(argc, argv, reporter);
    std::printf("\n");
    const auto& k = reporter.byName;
    if (k.count("LivePollOverFakePort") && k.count("RecogniseReplyAlone")) {
        const auto& ex = k.at("LivePollOverFakePort");
        const auto& ref = k.at("RecogniseReplyAlone");
        std::printf("%-44s %9.0f ns  reference (recognition alone) %7.0f ns  ratio %.2f\n",
                    "live-frame poll exchange over a fake port", ex.cpuTime, ref.cpuTime, ex.cpuTime / ref.cpuTime);
        std::printf("%-44s %9.2f (target 0)\n", "heap allocations per exchange", ex.counters.at("allocs_per_exchange"));
    }
    for (const char* name : {"PaceOnPty/PageRead518/iterations:1/real_time", "PaceOnPty/LivePoll/iterations:1/real_time"}) {
        if (!k.count(name)) continue;
        const auto& c = k.at(name).counters;
        std::printf("%-44s %7.2f exchanges/s  line limit %7.2f/s  ratio %.3f\n", name, c.at("exchanges_per_s"),
                    c.at("line_limit_per_s"), c.at("ratio"));
    }
    return 0;
}
